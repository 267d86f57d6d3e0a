// Writes a DLGTEMPLATE in memory, as a resource compiler lays it out.
#pragma once
#include <cstring>
#include <string>
#include <vector>

#include "windows.h"

namespace usertest {

class DialogBuilder {
public:
    // DS_SETFONT announces the point size and face name written last. The item count starts at
    // zero and is patched by item().
    DialogBuilder(DWORD style, short cx, short cy, const std::u16string& caption) {
        DLGTEMPLATE h{style | DS_SETFONT, 0, 0, 0, 0, cx, cy};
        put(&h, sizeof h);
        word(0); // no menu
        word(0); // the dialog class
        text(caption);
        word(8);
        text(u"Tahoma");
    }
    DialogBuilder& item(WORD atom, WORD id, const std::u16string& title, DWORD style, short x, short y,
                        short cx, short cy) {
        // Each item header starts on a DWORD boundary: a template 42 bytes long gets two zero
        // bytes first.
        while (bytes_.size() % 4)
            bytes_.push_back(0);
        DLGITEMTEMPLATE h{style | WS_CHILD | WS_VISIBLE, 0, x, y, cx, cy, id};
        put(&h, sizeof h);
        // 0xFFFF says that a class atom follows instead of a class name.
        word(0xFFFF);
        word(atom);
        text(title);
        word(0);
        ++count_;
        // The count sits at offset 8, behind the two DWORD styles.
        std::memcpy(bytes_.data() + 8, &count_, sizeof count_);
        return *this;
    }
    // Points into bytes_, so a later item() may invalidate it.
    const DLGTEMPLATE* get() const { return reinterpret_cast<const DLGTEMPLATE*>(bytes_.data()); }
    size_t size() const { return bytes_.size(); }

private:
    void put(const void* p, size_t n) {
        auto* b = static_cast<const BYTE*>(p);
        bytes_.insert(bytes_.end(), b, b + n);
    }
    void word(WORD w) { put(&w, 2); }
    void text(const std::u16string& s) {
        for (char16_t c : s)
            word(WORD(c));
        word(0);
    }
    std::vector<BYTE> bytes_;
    WORD count_ = 0;
};

} // namespace usertest
