// The lines of a descriptor (standard input, a named pipe) taken as they
// come: each call reads what has arrived without waiting for more, and
// gives a line once it is whole.
#pragma once
#include <memory>
#include <string>

#include "line_source.h"

namespace today {

class DescriptorLines final : public LineSource {
public:
    // "-" is standard input, anything else a named pipe opened here (which
    // waits, as opening one does, until a writer has it open). Null with why
    // when it cannot be opened.
    static std::unique_ptr<DescriptorLines> open(const std::string& script, std::string* error);
    DescriptorLines(int descriptor, bool owned) : descriptor_(descriptor), owned_(owned) {}
    DescriptorLines(const DescriptorLines&) = delete;
    DescriptorLines& operator=(const DescriptorLines&) = delete;
    ~DescriptorLines() override;

    Read next(std::string* line) override;

private:
    int descriptor_;
    bool owned_; // closed with this object; standard input is not
    bool ended_ = false;
    std::string pending_; // what has come after the last whole line
    size_t searched_ = 0; // how much of pending_ holds no line end
};

} // namespace today
