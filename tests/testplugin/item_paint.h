// The test item's picture: icon, bitmap, a label and a dashed rule.
#pragma once
#include <windows.h>

void paintTestItem(HINSTANCE module, HWND window, HDC dc, COLORREF textColour, LPCWSTR label);
