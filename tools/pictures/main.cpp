// wce-pictures DESCRIPTION OUTPUT_DIR: draws the .bmp and .ico files of a
// picture description (tools/README.md) into OUTPUT_DIR.
#include <fstream>
#include <iostream>
#include <sstream>

#include "description.h"
#include "picture_files.h"

// Pictures are encoded and written one after another, so when the third fails, the first two files
// are already in OUTPUT_DIR. A wrong argument count exits with 2, the other failures with 1.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: wce-pictures DESCRIPTION OUTPUT_DIR\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << argv[1] << ": cannot read\n";
        return 1;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::vector<wce::tools::Canvas> pictures;
    std::string error;
    if (!wce::tools::parseDescription(text.str(), &pictures, &error)) {
        std::cerr << argv[1] << ": " << error << "\n";
        return 1;
    }
    for (const auto& picture : pictures) {
        std::vector<uint8_t> bytes;
        bool encoded = picture.kind == wce::tools::Canvas::Kind::Icon
                           ? wce::tools::encodeIco(picture, &bytes, &error)
                           : wce::tools::encodeBmp(picture, &bytes, &error);
        if (!encoded) {
            std::cerr << argv[1] << ": " << error << "\n";
            return 1;
        }
        // The stream creates or replaces the file but not a missing folder, so OUTPUT_DIR has to
        // exist.
        std::string path = std::string(argv[2]) + "/" + picture.file;
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // A stream that failed to open or write stays failed, so this one test covers both; the
        // flush brings out errors on bytes that were still buffered.
        if (!out.flush()) {
            std::cerr << path << ": cannot write\n";
            return 1;
        }
    }
    return 0;
}
