// The .rc files include the ordinary Windows headers for their constants
// (WS_CHILD, IDOK, ...). The C preprocessor expands those; this filter then
// keeps only the lines that came from resource scripts themselves, dropping
// the headers' declarations that a resource compiler cannot read.
#pragma once
#include <string>

namespace wce::tools {

// Input: preprocessor output with line markers. Output: resource statements only.
std::string filterPreprocessedScript(const std::string& preprocessed);

} // namespace wce::tools
