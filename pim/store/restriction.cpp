/*
 * Parses a filter on an occurrence's start and end, such as [Start] >= '2024-03-10' AND [End] <
 * '2024-03-11', into a tree, then evaluates it or narrows it to a range of starts.
 * RestrictionParser descends from OR through AND to single comparisons and appends nodes to the
 * Restriction it fills; nodes refer to each other by index, and -1 marks a failed parse. parse
 * hands out only complete trees, which matches and bounds rely on as they recurse from root_.
 * Dates in the text become wall seconds, the scale that starts and ends are compared on.
 */
#include "store/restriction.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "store/civil_time.h"

namespace pim {

namespace {
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
constexpr int64_t kMax = std::numeric_limits<int64_t>::max();

bool isSpace(char16_t c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool isDigit(char16_t c) { return c >= '0' && c <= '9'; }
char16_t upper(char16_t c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }

// Reads digits into *value; false when there are none.
bool readNumber(std::u16string_view text, size_t& at, int* value, size_t maxDigits = 4) {
    size_t begin = at;
    int result = 0;
    // Digits past maxDigits stay in the text for the caller to trip over: 12345 read with a limit
    // of 4 gives 1234 and leaves the 5.
    while (at < text.size() && isDigit(text[at]) && at - begin < maxDigits)
        result = result * 10 + (text[at++] - '0');
    *value = result;
    return at > begin;
}

bool validDate(int year, int month, int day) {
    if (year < 100 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
    // A day past the month's end comes back in another month: 31 April returns as 1 May and is
    // refused.
    const CivilDate next = civilFromDays(daysFromCivil(year, month, day));
    return next.month == month && next.day == day;
}

// "YYYY-MM-DD[( |T)HH:MM[:SS]]" or "MM/DD/YYYY[ HH:MM[:SS][ AM|PM]]".
bool parseDateText(std::u16string_view text, int64_t* wall) {
    size_t at = 0;
    auto skipSpaces = [&] {
        while (at < text.size() && isSpace(text[at]))
            ++at;
    };
    skipSpaces();
    int first = 0, second = 0, third = 0, year = 0, month = 0, day = 0;
    if (!readNumber(text, at, &first) || at >= text.size()) return false;
    const char16_t separator = text[at];
    if (separator != '-' && separator != '/') return false;
    ++at;
    if (!readNumber(text, at, &second, 2) || at >= text.size() || text[at] != separator) return false;
    ++at;
    if (!readNumber(text, at, &third, separator == '-' ? 2 : 4)) return false;
    if (separator == '-') {
        year = first, month = second, day = third;
    } else {
        month = first, day = second, year = third;
    }
    if (!validDate(year, month, day)) return false;
    int hour = 0, minute = 0, seconds = 0;
    // A date followed only by spaces keeps the time at midnight. Once an hour is given, the
    // minutes are required.
    if (at < text.size() && (text[at] == 'T' || isSpace(text[at]))) {
        ++at;
        skipSpaces();
        if (at < text.size()) {
            if (!readNumber(text, at, &hour, 2) || at >= text.size() || text[at] != ':') return false;
            ++at;
            if (!readNumber(text, at, &minute, 2)) return false;
            if (at < text.size() && text[at] == ':') {
                ++at;
                if (!readNumber(text, at, &seconds, 2)) return false;
            }
            skipSpaces();
            if (at + 2 <= text.size() && upper(text[at + 1]) == 'M' &&
                (upper(text[at]) == 'A' || upper(text[at]) == 'P')) {
                if (hour < 1 || hour > 12) return false;
                const bool afternoon = upper(text[at]) == 'P';
                // hour % 12 makes 12 AM 0 and 12 PM 12, while 5 PM becomes 17.
                hour = hour % 12 + (afternoon ? 12 : 0);
                at += 2;
            }
        }
    }
    skipSpaces();
    // One check for both clock forms, after AM or PM is applied. Text left over fails here too,
    // and *wall is written only on success.
    if (at != text.size() || hour > 23 || minute > 59 || seconds > 59) return false;
    *wall = wallSeconds(year, month, day, hour, minute, seconds);
    return true;
}
} // namespace

class RestrictionParser {
public:
    RestrictionParser(std::u16string_view text, Restriction& into) : text_(text), into_(into) {}

    Restriction::Failure run() {
        int root = orExpression();
        skipSpaces();
        // A parse can stop early without failing, as at a stray closing parenthesis, so unread
        // text counts as a syntax error.
        if (failure_ == Restriction::Failure::None && (root < 0 || at_ != text_.size()))
            failure_ = Restriction::Failure::Syntax;
        into_.root_ = root;
        return failure_;
    }

private:
    using Node = Restriction::Node;

    void skipSpaces() {
        while (at_ < text_.size() && isSpace(text_[at_]))
            ++at_;
    }
    bool fail(Restriction::Failure failure = Restriction::Failure::Syntax) {
        // The first failure wins: comparison reports a syntax error after date has recorded
        // BadDate, and the caller still gets BadDate.
        if (failure_ == Restriction::Failure::None) failure_ = failure;
        return false;
    }
    // Case does not matter. A keyword stands alone ("ORDER" is not "OR"
    // followed by text); a bracketed field name needs no such boundary.
    bool word(std::u16string_view expected, bool standsAlone) {
        skipSpaces();
        if (text_.size() - at_ < expected.size()) return false;
        for (size_t i = 0; i < expected.size(); ++i)
            if (upper(text_[at_ + i]) != expected[i]) return false;
        size_t after = at_ + expected.size();
        if (standsAlone && after < text_.size() && !isSpace(text_[after]) && text_[after] != '(' &&
            text_[after] != '[')
            return false;
        at_ = after;
        return true;
    }
    bool keyword(std::u16string_view expected) { return word(expected, true); }
    int add(const Node& node) {
        into_.nodes_.push_back(node);
        return static_cast<int>(into_.nodes_.size()) - 1;
    }

    // AND is read one level down and so binds tighter: A OR B AND C becomes Or(A, And(B, C)).
    // Repeated operators lean left, A OR B OR C becoming Or(Or(A, B), C).
    int orExpression() {
        int left = andExpression();
        while (left >= 0 && keyword(u"OR")) {
            int right = andExpression();
            if (right < 0) return -1;
            left = add({Node::Kind::Or, left, right});
        }
        return left;
    }
    int andExpression() {
        int left = primary();
        while (left >= 0 && keyword(u"AND")) {
            int right = primary();
            if (right < 0) return -1;
            left = add({Node::Kind::And, left, right});
        }
        return left;
    }
    int primary() {
        // Bounds the recursion that parentheses cause. The innermost comparison takes a level too,
        // so 199 nested parentheses pass and 200 fail. Neighbours add nothing, as depth_ falls
        // again on the way out.
        if (++depth_ > 200) return fail(), -1;
        skipSpaces();
        int result = -1;
        if (at_ < text_.size() && text_[at_] == '(') {
            ++at_;
            result = orExpression();
            skipSpaces();
            if (result >= 0 && (at_ >= text_.size() || text_[at_++] != ')')) result = (fail(), -1);
        } else {
            result = comparison();
        }
        --depth_;
        return result;
    }
    int comparison() {
        Node node{Node::Kind::Compare};
        if (word(u"[START]", false)) {
            node.onEnd = false;
        } else if (word(u"[END]", false)) {
            node.onEnd = true;
        } else {
            return fail(), -1;
        }
        if (!comparisonOperator(&node.op) || !date(&node.value)) return fail(), -1;
        return add(node);
    }
    // Longest spelling first, and no more: "[Start]<<39753" is "<" with the
    // "<"-marked number.
    bool comparisonOperator(Node::Op* op) {
        skipSpaces();
        // Past the end it gives 0, which no operator contains, so a text cut short fails to match
        // instead of being read out of bounds.
        auto next = [&](size_t offset) -> char16_t {
            return at_ + offset < text_.size() ? text_[at_ + offset] : 0;
        };
        struct Spelling {
            const char16_t* text;
            Node::Op op;
        } spellings[] = {{u"<>", Node::Op::NotEqual},     {u"<=", Node::Op::LessEqual},
                         {u">=", Node::Op::GreaterEqual}, {u"<", Node::Op::Less},
                         {u">", Node::Op::Greater},       {u"=", Node::Op::Equal}};
        for (const Spelling& spelling : spellings) {
            std::u16string_view word(spelling.text);
            bool same = true;
            for (size_t i = 0; i < word.size(); ++i)
                same = same && next(i) == word[i];
            if (same) {
                at_ += word.size();
                *op = spelling.op;
                return true;
            }
        }
        return fail();
    }
    bool date(int64_t* value) {
        skipSpaces();
        if (at_ >= text_.size()) return fail();
        const char16_t first = text_[at_];
        if (first == '"' || first == '\'') {
            // The closing quote must be of the kind that opened. Leaving it out is a syntax error,
            // while unreadable text between the quotes is BadDate.
            size_t close = text_.find(first, at_ + 1);
            if (close == std::u16string_view::npos) return fail();
            std::u16string_view inside = text_.substr(at_ + 1, close - at_ - 1);
            at_ = close + 1;
            return parseDateText(inside, value) || fail(Restriction::Failure::BadDate);
        }
        if (first == '<') ++at_;
        return dayNumber(value);
    }
    bool dayNumber(int64_t* value) {
        skipSpaces();
        std::string digits;
        if (at_ < text_.size() && (text_[at_] == '-' || text_[at_] == '+')) digits += char(text_[at_++]);
        bool point = false, anyDigit = false;
        // Takes at most one point and no exponent. From 1.2.3 it reads 1.2, and the .3 left over
        // makes run report a syntax error.
        while (at_ < text_.size() && (isDigit(text_[at_]) || (text_[at_] == '.' && !point))) {
            point = point || text_[at_] == '.';
            anyDigit = anyDigit || isDigit(text_[at_]);
            digits += char(text_[at_++]);
        }
        if (!anyDigit) return fail(Restriction::Failure::BadDate);
        char* end = nullptr;
        const double number = std::strtod(digits.c_str(), &end);
        if (!end || *end) return fail(Restriction::Failure::BadDate);
        auto wall = wallFromOleDate(number);
        if (!wall) return fail(Restriction::Failure::BadDate);
        *value = *wall;
        return true;
    }

    std::u16string_view text_;
    Restriction& into_;
    size_t at_ = 0;
    int depth_ = 0;
    Restriction::Failure failure_ = Restriction::Failure::None;
};

// Null on failure, with the reason in *failure. Empty text holds no comparison and is a syntax
// error, not a filter that lets everything through.
std::shared_ptr<const Restriction> Restriction::parse(std::u16string_view text, Failure* failure) {
    auto restriction = std::make_shared<Restriction>();
    *failure = RestrictionParser(text, *restriction).run();
    if (*failure != Failure::None) return nullptr;
    return restriction;
}

bool Restriction::matches(int64_t start, int64_t end) const { return matches(root_, start, end); }

bool Restriction::matches(int index, int64_t start, int64_t end) const {
    const Node& node = nodes_[index];
    switch (node.kind) {
    case Node::Kind::And:
        return matches(node.left, start, end) && matches(node.right, start, end);
    case Node::Kind::Or:
        return matches(node.left, start, end) || matches(node.right, start, end);
    case Node::Kind::Compare:
        break;
    }
    const int64_t value = node.onEnd ? end : start;
    switch (node.op) {
    case Node::Op::Less:
        return value < node.value;
    case Node::Op::LessEqual:
        return value <= node.value;
    case Node::Op::Greater:
        return value > node.value;
    case Node::Op::GreaterEqual:
        return value >= node.value;
    case Node::Op::Equal:
        return value == node.value;
    case Node::Op::NotEqual:
        return value != node.value;
    }
    return false;
}

// Gives a half-open range, *to excluded, that holds the start of each match but may hold others,
// so matches still has to decide. longest must be no shorter than the longest occurrence, or
// matches on [End] are lost.
void Restriction::startBounds(int64_t longest, int64_t* from, int64_t* to) const {
    bounds(root_, longest, from, to);
}

// True when the range alone decides, without asking matches. Only one comparison or a single AND
// of two is recognised; a third condition makes the left side an AND and gives false. *from and
// *to are written only when true.
bool Restriction::isStartRange(int64_t* from, int64_t* to) const {
    auto onStartOnly = [this](int index) {
        const Node& node = nodes_[index];
        return node.kind == Node::Kind::Compare && !node.onEnd && node.op != Node::Op::NotEqual;
    };
    const Node& root = nodes_[root_];
    const bool plain = root.kind == Node::Kind::Compare ? onStartOnly(root_)
                       : root.kind == Node::Kind::And   ? onStartOnly(root.left) && onStartOnly(root.right)
                                                        : false;
    if (!plain) return false;
    // Bounds of start comparisons do not depend on the longest occurrence.
    bounds(root_, 0, from, to);
    return true;
}

void Restriction::bounds(int index, int64_t longest, int64_t* from, int64_t* to) const {
    const Node& node = nodes_[index];
    // AND overlaps the two ranges and can leave *from past *to, meaning no start fits: above 200
    // and below 100 gives 201 and 100. OR spans both, gaps included: below 100 or above 200 is
    // unbounded.
    if (node.kind != Node::Kind::Compare) {
        int64_t leftFrom, leftTo, rightFrom, rightTo;
        bounds(node.left, longest, &leftFrom, &leftTo);
        bounds(node.right, longest, &rightFrom, &rightTo);
        if (node.kind == Node::Kind::And) {
            *from = std::max(leftFrom, rightFrom);
            *to = std::min(leftTo, rightTo);
        } else {
            *from = std::min(leftFrom, rightFrom);
            *to = std::max(leftTo, rightTo);
        }
        return;
    }
    *from = kMin;
    *to = kMax;
    const int64_t value = node.value;
    // Every occurrence ends at or after its start and within longest of it.
    switch (node.op) {
    // An end before value puts the start before it as well, so the upper bound is the same for
    // either field. Below, value + 1 lets value itself in, since *to is excluded.
    case Node::Op::Less:
        *to = value;
        break;
    case Node::Op::LessEqual:
    case Node::Op::Equal:
        *to = value + 1;
        break;
    case Node::Op::NotEqual:
        return;
    case Node::Op::Greater:
    case Node::Op::GreaterEqual:
        *from = node.onEnd ? value - longest : value;
        break;
    }
    // Equal is bounded on both sides: a start of 1000 gives 1000 to 1001, and an end of 1000 with
    // longest 300 gives 700 to 1001.
    if (node.op == Node::Op::Equal) *from = node.onEnd ? value - longest : value;
    // Whole seconds make value + 1 exact for a start, which isStartRange needs. For an end the
    // range is left a second wider than it must be, which loses no match.
    if (node.op == Node::Op::Greater && !node.onEnd) *from = value + 1;
}

} // namespace pim
