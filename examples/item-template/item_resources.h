// The item's resource numbers, shared by item.rc and item.cpp.
#pragma once

#define IDD_ABOUT 100
