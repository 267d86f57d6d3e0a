// Where a face name's font files are: Tahoma from the fonts-wine package
// (asking fontconfig only when they are not where that package puts them),
// any other face through fontconfig's best match, Tahoma when nothing else
// can be found.
#pragma once
#include <string>

namespace wce::text {

struct FontFile {
    std::string path;       // empty when no font file could be found at all
    int index = 0;          // face index within the file
    bool boldStyle = false; // the file holds a bold face: no emboldening needed
};

// face is UTF-8; bold asks for the face's bold style.
FontFile locateFontFile(const std::string& face, bool bold);

} // namespace wce::text
