// wce-modtool: build-time helper of wce_add_module.
//   wce-modtool descriptor --def FILE.def [--res FILE.res] [--entry SYMBOL] --out FILE.S
//   wce-modtool rc-filter IN.i OUT.rc
#include <fstream>
#include <iostream>
#include <sstream>

#include "def_file.h"
#include "descriptor_writer.h"
#include "rc_filter.h"

namespace {
// Binary mode keeps line ends as they are, which the comparison in writeFile relies on. An empty
// file gives empty text and still counts as read.
bool readFile(const std::string& path, std::string* text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    *text = buffer.str();
    return true;
}

// Writes only when the content changed, so dependants are not rebuilt needlessly.
bool writeFile(const std::string& path, const std::string& text) {
    std::string old;
    // A file that cannot be read, as on a first build, falls through to the write.
    if (readFile(path, &old) && old == text) return true;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // Flushing here brings a failed write, such as on a full disk, into the result; the destructor
    // would swallow it.
    return static_cast<bool>(out.flush());
}

// Returns 2 so that callers can return it directly and a wrong command line differs from the 1 of
// a file that failed.
int usage() {
    std::cerr
        << "usage: wce-modtool descriptor --def FILE.def [--res FILE.res] [--entry SYMBOL] --out FILE.S\n"
           "       wce-modtool rc-filter IN.i OUT.rc\n";
    return 2;
}

int descriptor(int argc, char** argv) {
    std::string def, out;
    wce::tools::DescriptorInput input;
    // Starts after the program and command names and takes options in pairs; a repeated option
    // keeps its last value.
    for (int i = 2; i < argc; ++i) {
        std::string option = argv[i];
        if (i + 1 >= argc) return usage();
        std::string value = argv[++i];
        if (option == "--def")
            def = value;
        else if (option == "--res")
            input.resourceFile = value;
        else if (option == "--entry")
            input.entry = value;
        else if (option == "--out")
            out = value;
        else
            return usage();
    }
    // Only these two are required. An empty resourceFile means no resources, and an empty entry a
    // weak DllMain.
    if (def.empty() || out.empty()) return usage();
    std::string text, error;
    if (!readFile(def, &text)) {
        std::cerr << def << ": cannot read\n";
        return 1;
    }
    // The output is written only after a successful parse, so a bad .def file leaves the previous
    // output as it was.
    if (!wce::tools::parseDefFile(text, &input.exports, &error)) {
        std::cerr << def << ": " << error << "\n";
        return 1;
    }
    if (!writeFile(out, wce::tools::writeDescriptorAssembly(input))) {
        std::cerr << out << ": cannot write\n";
        return 1;
    }
    return 0;
}

int rcFilter(int argc, char** argv) {
    // The program, the command, IN and OUT make four.
    if (argc != 4) return usage();
    std::string text;
    if (!readFile(argv[2], &text)) {
        std::cerr << argv[2] << ": cannot read\n";
        return 1;
    }
    if (!writeFile(argv[3], wce::tools::filterPreprocessedScript(text))) {
        std::cerr << argv[3] << ": cannot write\n";
        return 1;
    }
    return 0;
}
} // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    std::string command = argv[1];
    if (command == "descriptor") return descriptor(argc, argv);
    if (command == "rc-filter") return rcFilter(argc, argv);
    return usage();
}
