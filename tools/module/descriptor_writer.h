// Writes the module descriptor (see platform/src/loader/module_descriptor.h)
// as GNU assembly: the exported functions are referenced by symbol, so no
// C++ declaration of them is needed and none can disagree with the sources.
#pragma once
#include <string>
#include <vector>

#include "def_file.h"

namespace wce::tools {

struct DescriptorInput {
    std::vector<DefExport> exports;
    std::string entry;        // entry-point symbol; "" for a weak DllMain
    std::string resourceFile; // "" when the module has no resources
};

std::string writeDescriptorAssembly(const DescriptorInput& input);

} // namespace wce::tools
