// The picture description language (tools/README.md): a sequence of
// pictures, each a canvas and the drawing commands that fill it.
#pragma once
#include <string>
#include <vector>

#include "canvas.h"

namespace wce::tools {

// False with "line N: ..." in *error on the first bad line.
bool parseDescription(const std::string& text, std::vector<Canvas>* pictures, std::string* error);

} // namespace wce::tools
