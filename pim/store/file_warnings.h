// The warnings of one calendar file: each names the file and the line of the
// component it is about. A hostile file can hold any number of broken
// components, so after a while they are only counted.
#pragma once
#include <cstddef>
#include <ostream>
#include <string>

namespace pim {

class FileWarnings {
public:
    static constexpr size_t kShown = 100;

    FileWarnings(const std::string& fileName, std::ostream& out) : fileName_(fileName), out_(out) {}
    FileWarnings(const FileWarnings&) = delete;
    FileWarnings& operator=(const FileWarnings&) = delete;

    void at(int line, const std::string& text) {
        if (++count_ <= kShown) out_ << fileName_ << ":" << line << ": " << text << "\n";
    }
    // About the file as a whole.
    void aboutFile(const std::string& text) { out_ << fileName_ << ": " << text << "\n"; }
    // Says how many were not shown, once the file has been read.
    void finish() {
        if (count_ > kShown)
            out_ << fileName_ << ": " << (count_ - kShown) << " more components skipped, not listed\n";
        count_ = 0;
    }
    const std::string& fileName() const { return fileName_; }
    // How many have been given since the file's reading began.
    size_t count() const { return count_; }

private:
    std::string fileName_;
    std::ostream& out_;
    size_t count_ = 0;
};

} // namespace pim
