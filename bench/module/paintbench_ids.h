/*
 * Resource numbers by which the paint benchmark loads its mark bitmaps.
 */
#pragma once
#define IDB_MARK_LOW 106
#define IDB_MARK_MID 107
#define IDB_MARK_HIGH 108
