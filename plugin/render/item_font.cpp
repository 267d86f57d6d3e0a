/*
 * Describes the font without creating it; callers create and delete their own.
 */
#include "item_font.h"

LOGFONTW itemFontDescription(HDC dc, LONG weight) {
    LOGFONTW description = {};
    // Negative means character height without internal leading: 96 dots per inch give -9.
    description.lfHeight = -MulDiv(7, GetDeviceCaps(dc, LOGPIXELSY), 72);
    description.lfWeight = weight;
    lstrcpyW(description.lfFaceName, TEXT("Tahoma"));
    return description;
}
