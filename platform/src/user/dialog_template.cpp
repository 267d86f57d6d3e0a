#include "dialog_template.h"

#include <cstring>

namespace wce::user {
namespace {
// Reads a template in place. With an end, a read past it yields zeros and
// marks the template as cut short; without one the memory is the caller's
// word, as on Windows.
class Reader {
public:
    Reader(const BYTE* start, const BYTE* end) : start_(start), at_(start), end_(end) {}
    WORD word() {
        WORD value = 0;
        copy(&value, sizeof value);
        return value;
    }
    std::u16string string() {
        std::u16string text;
        for (WORD ch = word(); ch && !short_; ch = word())
            text.push_back(char16_t(ch));
        return text;
    }
    // A name or an ordinal: 0 none, 0xFFFF followed by the ordinal, else a string.
    void nameOrOrdinal(std::u16string* name, WORD* ordinal) {
        WORD first = word();
        if (first == 0 || short_) return;
        if (first == 0xFFFF) {
            WORD value = word();
            if (ordinal) *ordinal = value;
            return;
        }
        at_ -= sizeof(WORD);
        *name = string();
    }
    template <class T> void record(T* out) { copy(out, sizeof *out); }
    void alignDword() {
        size_t offset = size_t(at_ - start_);
        skip(((offset + 3) & ~size_t(3)) - offset);
    }
    const BYTE* position() const { return at_; }
    void skip(size_t bytes) {
        if (!fits(bytes)) return;
        at_ += bytes;
    }
    bool cutShort() const { return short_; }

private:
    bool fits(size_t bytes) {
        if (end_ && (short_ || size_t(end_ - at_) < bytes)) short_ = true;
        return !short_;
    }
    void copy(void* out, size_t bytes) {
        if (!fits(bytes)) {
            std::memset(out, 0, bytes);
            return;
        }
        std::memcpy(out, at_, bytes);
        at_ += bytes;
    }

    const BYTE* start_;
    const BYTE* at_;
    const BYTE* end_;
    bool short_ = false;
};

bool parse(Reader& in, DialogTemplate* out) {
    in.record(&out->header);
    // DLGTEMPLATEEX starts with the words 1 and 0xFFFF where the style would be.
    if ((out->header.style & 0xFFFF0000u) == 0xFFFF0000u && LOWORD(out->header.style) == 1) return false;
    std::u16string menu;
    WORD ignored = 0;
    in.nameOrOrdinal(&menu, &ignored);
    WORD classAtom = 0;
    in.nameOrOrdinal(&out->className, &classAtom);
    out->title = in.string();
    out->hasFont = (out->header.style & DS_SETFONT) != 0;
    if (out->hasFont) {
        out->pointSize = in.word();
        out->face = in.string();
    }
    for (WORD i = 0; i < out->header.cdit && !in.cutShort(); ++i) {
        in.alignDword();
        TemplateItem item;
        in.record(&item.header);
        in.nameOrOrdinal(&item.className, &item.classAtom);
        WORD titleOrdinal = 0;
        in.nameOrOrdinal(&item.title, &titleOrdinal);
        WORD extra = in.word();
        if (extra) {
            item.creationData = in.position();
            in.skip(extra);
        }
        out->items.push_back(std::move(item));
    }
    return !in.cutShort();
}
} // namespace

bool parseDialogTemplate(const DLGTEMPLATE* data, DialogTemplate* out) {
    if (!data || !out) return false;
    Reader in(reinterpret_cast<const BYTE*>(data), nullptr);
    return parse(in, out);
}

bool parseDialogTemplate(const BYTE* data, size_t size, DialogTemplate* out) {
    if (!data || !out) return false;
    Reader in(data, data + size);
    return parse(in, out);
}

SIZE dialogBaseUnits(HFONT font) {
    // A Tahoma 8-point font at 96 dpi measures about this; used when the
    // font cannot be measured.
    SIZE units{5, 13};
    HDC dc = GetDC(nullptr);
    if (!dc) return units;
    HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
    TEXTMETRICW metrics{};
    SIZE extent{};
    static const WCHAR kLetters[] = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    if (GetTextMetricsW(dc, &metrics) && metrics.tmHeight > 0) units.cy = metrics.tmHeight;
    if (GetTextExtentPoint32W(dc, kLetters, 52, &extent) && extent.cx > 0)
        units.cx = (extent.cx / 26 + 1) / 2;
    if (old) SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return units;
}

} // namespace wce::user
