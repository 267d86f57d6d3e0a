// Restriction text of the item collections: comparisons of [Start] and [End]
// with a date, joined by AND and OR, with parentheses. A date is a day
// number behind "<" as in "[Start]>= <39753.000000", a plain day number, or
// quoted text such as "11/05/2008 10:00" or "2008-11-05 10:00" (month first
// when written with slashes). Dates are wall times of the device's zone.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pim {

class Restriction {
public:
    enum class Failure { None, Syntax, BadDate };

    // Null with the failure set when the text cannot be parsed.
    static std::shared_ptr<const Restriction> parse(std::u16string_view text, Failure* failure);

    bool matches(int64_t start, int64_t end) const;
    // A range [from, to) outside which no start can match, given that no
    // occurrence lasts longer than longest seconds.
    void startBounds(int64_t longest, int64_t* from, int64_t* to) const;
    // Whether the restriction asks for nothing but a start in [from, to): a
    // comparison of [Start], or two joined by AND. The range is then the
    // whole answer, and no item needs to be matched against it.
    bool isStartRange(int64_t* from, int64_t* to) const;

    struct Node {
        enum class Kind { And, Or, Compare } kind;
        int left = -1, right = -1; // And, Or
        bool onEnd = false;        // Compare: [End] rather than [Start]
        enum class Op { Less, LessEqual, Greater, GreaterEqual, Equal, NotEqual } op{};
        int64_t value = 0;
    };

private:
    bool matches(int node, int64_t start, int64_t end) const;
    void bounds(int node, int64_t longest, int64_t* from, int64_t* to) const;

    std::vector<Node> nodes_;
    int root_ = -1;
    friend class RestrictionParser;
};

} // namespace pim
