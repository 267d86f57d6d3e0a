// Encodes a canvas as the files a resource script names: an 8-bit .bmp with
// its palette, or a 256-colour 16x16 .ico with an AND mask.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "canvas.h"

namespace wce::tools {

// False with a message when the picture has more than 256 colours.
bool encodeBmp(const Canvas& canvas, std::vector<uint8_t>* file, std::string* error);
bool encodeIco(const Canvas& canvas, std::vector<uint8_t>* file, std::string* error);

} // namespace wce::tools
