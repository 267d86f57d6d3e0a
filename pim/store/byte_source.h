// Where the bytes of a calendar come from when it is read a piece at a
// time: an open file, or text already in memory.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace pim {

class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Copies up to room bytes from offset on to out and says how many in
    // *got, fewer than room only when it has no more to give now, 0 at the
    // end. Empty, or what went wrong (naming the file).
    virtual std::string read(uint64_t offset, char* out, size_t room, size_t* got) = 0;
    // No more than this is ever read.
    virtual uint64_t size() const = 0;
};

// Text in memory, given at most limit bytes at a time.
class TextSource : public ByteSource {
public:
    explicit TextSource(std::string_view text, size_t limit = SIZE_MAX) : text_(text), limit_(limit) {}

    std::string read(uint64_t offset, char* out, size_t room, size_t* got) override {
        *got = offset < text_.size() ? std::min({room, limit_, size_t(text_.size() - offset)}) : 0;
        if (*got) std::memcpy(out, text_.data() + offset, *got);
        return {};
    }
    uint64_t size() const override { return text_.size(); }

private:
    std::string_view text_;
    size_t limit_;
};

} // namespace pim
