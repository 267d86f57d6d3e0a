// Identifiers of the store's class and of the interfaces it hands out.
#pragma once
#include "pimstore.h"

namespace pim {

// {7D3A9E51-2C64-4B8F-A1D7-5E0C93B46F21}
inline constexpr CLSID CLSID_PimStore = {
    0x7D3A9E51, 0x2C64, 0x4B8F, {0xA1, 0xD7, 0x5E, 0x0C, 0x93, 0xB4, 0x6F, 0x21}};
// Interfaces the object-model header leaves without identifiers.
// {7D3A9E52-2C64-4B8F-A1D7-5E0C93B46F21}
inline constexpr IID IID_StoreFolder = {
    0x7D3A9E52, 0x2C64, 0x4B8F, {0xA1, 0xD7, 0x5E, 0x0C, 0x93, 0xB4, 0x6F, 0x21}};
// {7D3A9E53-2C64-4B8F-A1D7-5E0C93B46F21}
inline constexpr IID IID_StoreItems = {
    0x7D3A9E53, 0x2C64, 0x4B8F, {0xA1, 0xD7, 0x5E, 0x0C, 0x93, 0xB4, 0x6F, 0x21}};

inline constexpr const char16_t* kProgId = u"PocketOutlook.Application";

} // namespace pim
