#include "draw_text_layout.h"

#include "winuser.h"

namespace wce::text {

namespace {

constexpr int kTabColumns = 8; // default tab stops: eight average characters

struct Paragraph {
    std::u16string text;
    int mnemonic = -1; // index of the underlined character
};

// "&x" underlines x, "&&" is a plain "&", a single "&" at the end is
// dropped. Only the first mnemonic of a paragraph is underlined.
Paragraph resolvePrefixes(std::u16string_view raw, bool prefixes) {
    Paragraph p;
    if (!prefixes) {
        p.text.assign(raw);
        return p;
    }
    p.text.reserve(raw.size());
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != u'&') {
            p.text += raw[i];
            continue;
        }
        if (++i >= raw.size()) break;
        if (raw[i] != u'&' && p.mnemonic < 0) p.mnemonic = int(p.text.size());
        p.text += raw[i];
    }
    return p;
}

class LineMeasure {
public:
    LineMeasure(SizedFont& font, bool expandTabs)
        : font_(font), tabWidth_(expandTabs ? kTabColumns * std::max(1, font.metrics().aveCharWidth) : 0) {}

    // Pen position after each character of text[from, to), starting at 0.
    int advance(int pen, char16_t c) const {
        if (c == u'\t' && tabWidth_ > 0) return (pen / tabWidth_ + 1) * tabWidth_;
        return pen + font_.advance(c);
    }
    int width(std::u16string_view text) const {
        int pen = 0;
        for (char16_t c : text)
            pen = advance(pen, c);
        return pen;
    }
    bool expandsTabs() const { return tabWidth_ > 0; }

private:
    SizedFont& font_;
    int tabWidth_;
};

bool isBlank(char16_t c) { return c == u' ' || c == u'\t'; }

LaidOutLine makeLine(const LineMeasure& measure, std::u16string_view text, int mnemonic) {
    LaidOutLine line;
    int pen = 0;
    TextSegment segment;
    segment.text.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char16_t c = text[i];
        int next = measure.advance(pen, c);
        if (int(i) == mnemonic) {
            // The underline stops one pixel short of the next character.
            line.underlineFrom = pen;
            line.underlineTo = next - 1;
        }
        if (c == u'\t' && measure.expandsTabs()) {
            if (!segment.text.empty()) line.segments.push_back(std::move(segment));
            segment = TextSegment{next, {}};
        } else {
            segment.text += c;
        }
        pen = next;
    }
    if (!segment.text.empty() || line.segments.empty()) line.segments.push_back(std::move(segment));
    line.width = pen;
    return line;
}

// Splits a paragraph at blanks so that each line fits the width where it can;
// a word wider than the width stays whole and overflows.
void wrapParagraph(const LineMeasure& measure, const Paragraph& p, int wrapWidth,
                   std::vector<LaidOutLine>* lines) {
    std::u16string_view text = p.text;
    size_t start = 0;
    do {
        size_t end = start;
        int pen = 0;
        while (end < text.size()) {
            int next = measure.advance(pen, text[end]);
            if (next > wrapWidth && !isBlank(text[end])) break;
            pen = next;
            ++end;
        }
        size_t lineEnd = end;
        size_t resume = end;
        if (end < text.size()) {
            size_t blank = text.find_last_of(u" \t", end);
            if (blank != std::u16string_view::npos && blank >= start && blank > start) {
                lineEnd = blank;
            } else {
                size_t after = text.find_first_of(u" \t", end);
                lineEnd = after == std::u16string_view::npos ? text.size() : after;
            }
            resume = lineEnd;
        }
        while (lineEnd > start && isBlank(text[lineEnd - 1]))
            --lineEnd;
        while (resume < text.size() && isBlank(text[resume]))
            ++resume;
        int mnemonic = p.mnemonic >= int(start) && p.mnemonic < int(lineEnd) ? p.mnemonic - int(start) : -1;
        lines->push_back(makeLine(measure, text.substr(start, lineEnd - start), mnemonic));
        start = resume;
    } while (start < text.size());
}

} // namespace

std::vector<LaidOutLine> layOutText(SizedFont& font, std::u16string_view text, UINT format, int wrapWidth) {
    LineMeasure measure(font, (format & DT_EXPANDTABS) != 0);
    bool prefixes = (format & DT_NOPREFIX) == 0;
    std::vector<LaidOutLine> lines;
    if (format & DT_SINGLELINE) {
        // Line breaks are ordinary characters on a single line.
        Paragraph p = resolvePrefixes(text, prefixes);
        lines.push_back(makeLine(measure, p.text, p.mnemonic));
        return lines;
    }
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of(u"\r\n", start);
        if (end == std::u16string_view::npos) end = text.size();
        Paragraph p = resolvePrefixes(text.substr(start, end - start), prefixes);
        if (format & DT_WORDBREAK)
            wrapParagraph(measure, p, wrapWidth, &lines);
        else
            lines.push_back(makeLine(measure, p.text, p.mnemonic));
        // CR LF is one break; a lone CR or LF is one each.
        if (end < text.size() && text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n') ++end;
        start = end + 1;
    }
    return lines;
}

} // namespace wce::text
