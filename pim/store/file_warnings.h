// The warnings of one calendar file: each names the file and the line of the
// component it is about. A hostile file can hold any number of broken
// components, so after a while they are only counted.
#pragma once
#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

namespace pim {

class FileWarnings {
public:
    static constexpr size_t kShown = 100;

    FileWarnings(const std::string& fileName, std::ostream& out) : fileName_(fileName), out_(&out) {}
    // Held until they are added to another's, in the order they came; such
    // warnings say nothing about the file as a whole.
    explicit FileWarnings(const std::string& fileName) : fileName_(fileName) {}
    FileWarnings(const FileWarnings&) = delete;
    FileWarnings& operator=(const FileWarnings&) = delete;

    void at(int line, const std::string& text) {
        if (++count_ > kShown) return;
        std::string shown = fileName_ + ":" + std::to_string(line) + ": " + text + "\n";
        if (out_)
            *out_ << shown;
        else
            held_.push_back(std::move(shown));
    }
    // About the file as a whole.
    void aboutFile(const std::string& text) { *out_ << fileName_ << ": " << text << "\n"; }
    // The warnings held by another, as if they came here now.
    void add(const FileWarnings& held) {
        for (const std::string& shown : held.held_)
            if (++count_ <= kShown) *out_ << shown;
        count_ += held.count_ - held.held_.size();
    }
    // Says how many were not shown, once the file has been read.
    void finish() {
        if (count_ > kShown)
            *out_ << fileName_ << ": " << (count_ - kShown) << " more components skipped, not listed\n";
        count_ = 0;
    }
    const std::string& fileName() const { return fileName_; }
    // How many have been given since the file's reading began.
    size_t count() const { return count_; }

private:
    std::string fileName_;
    std::ostream* out_ = nullptr;
    std::vector<std::string> held_;
    size_t count_ = 0;
};

} // namespace pim
