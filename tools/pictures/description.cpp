/*
 * Interprets the line-based picture language and appends the pictures it describes to the caller's
 * list. Parser receives one line at a time: "bitmap" and "icon" open a picture, and the commands
 * after it work on the last one in the list until the next opens. Lines take effect at once and in
 * order, so later shapes paint over earlier ones. The first bad line stops the parse with a
 * message, and finish must run after the last line to check the picture still open.
 */
#include "description.h"

#include <map>
#include <optional>
#include <sstream>

namespace wce::tools {

namespace {
std::optional<Rgb> parseColour(const std::string& text) {
    if (text.size() != 6) return std::nullopt;
    char* end = nullptr;
    unsigned long value = std::strtoul(text.c_str(), &end, 16);
    // *end is non-zero when strtoul met a character that is no hex digit, as in "12345G".
    if (*end) return std::nullopt;
    // The casts keep the low 8 bits: 123456 shifted by 8 is 1234, which leaves 34 for green.
    return Rgb{static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 8),
               static_cast<uint8_t>(value)};
}

std::optional<Canvas::Direction> parseDirection(const std::string& text) {
    if (text == "right") return Canvas::Direction::Right;
    if (text == "down") return Canvas::Direction::Down;
    if (text == "down-right") return Canvas::Direction::DownRight;
    return std::nullopt;
}

// The limit of 4096 either way keeps the sums and products of the drawing code well inside int.
// Negative numbers are allowed, so a shape can start left of or above the picture.
std::optional<int> parseNumber(const std::string& text) {
    char* end = nullptr;
    long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end || value < -4096 || value > 4096) return std::nullopt;
    return static_cast<int>(value);
}

// Holds the state that lasts from one line to the next: the line number for messages, and the
// legend and row count of the open picture.
class Parser {
public:
    Parser(std::vector<Canvas>* pictures, std::string* error) : pictures_(pictures), error_(error) {}

    bool line(int number, const std::string& text) {
        number_ = number;
        std::istringstream in(text);
        std::vector<std::string> words;
        for (std::string word; in >> word;)
            words.push_back(word);
        // Only whole lines are comments: '#' is a fine legend character.
        if (words.empty() || words[0][0] == '#') return true;
        const std::string& command = words[0];
        // These two come before the check for an open picture because they alone may be used
        // without one. The check then lets legend, row and draw use current() without testing for
        // null.
        if (command == "bitmap" || command == "icon") return start(words);
        if (!current()) return fail("'" + command + "' before any bitmap or icon");
        if (command == "legend") return legend(words);
        if (command == "row") return row(words);
        return draw(words);
    }

    // An icon drawn only with shapes needs no rows, but one that has any must have all 16. Bitmaps
    // may stop short. The message carries the line where the shortage was noticed: the next
    // picture's first line, or the last line of the text.
    bool finish() {
        if (current() && current()->kind == Canvas::Kind::Icon && !rows_.empty() &&
            nextRow_ != current()->height)
            return fail("icon " + current()->file + " has " + std::to_string(nextRow_) + " rows, not " +
                        std::to_string(current()->height));
        return true;
    }

private:
    // Looked up anew for each use, since adding a picture can move the others in memory and leave
    // a kept pointer dangling.
    Canvas* current() { return pictures_->empty() ? nullptr : &pictures_->back(); }

    // Returns false so that a caller can report and leave in one statement.
    bool fail(const std::string& why) {
        *error_ = "line " + std::to_string(number_) + ": " + why;
        return false;
    }

    bool start(const std::vector<std::string>& words) {
        // Must run before the new picture is added, while current() is still the previous one.
        if (!finish()) return false;
        bool icon = words[0] == "icon";
        if (words.size() < 2) return fail(words[0] + " needs a file name");
        int width = 16, height = 16;
        if (!icon) {
            // A wrong word count gives the same empty result as a bad number, so one message
            // covers both.
            auto w = words.size() == 4 ? parseNumber(words[2]) : std::nullopt;
            auto h = words.size() == 4 ? parseNumber(words[3]) : std::nullopt;
            if (!w || !h || *w < 1 || *h < 1) return fail("bitmap needs: bitmap FILE WIDTH HEIGHT");
            width = *w;
            height = *h;
        } else if (words.size() != 2) {
            return fail("icon needs: icon FILE (icons are 16x16)");
        }
        if (words[1].find('/') != std::string::npos) return fail("file names have no folder: " + words[1]);
        pictures_->emplace_back(icon ? Canvas::Kind::Icon : Canvas::Kind::Bitmap, words[1], width, height);
        // Legends are per picture: characters defined for one are unknown in the next.
        legend_.clear();
        rows_.clear();
        nextRow_ = 0;
        // A new canvas is opaque black. Icons start fully transparent instead, so only what is
        // drawn shows; bitmaps keep the black.
        if (icon)
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    current()->setTransparent(x, y);
        return true;
    }

    bool legend(const std::vector<std::string>& words) {
        if (words.size() != 3 || words[1].size() != 1 || words[1] == ".")
            return fail("legend needs: legend CHARACTER RRGGBB ('.' is transparent)");
        auto colour = parseColour(words[2]);
        if (!colour) return fail("bad colour '" + words[2] + "'");
        // Defining a character again changes it for later rows only, because rows already read
        // were painted at once.
        legend_[words[1][0]] = *colour;
        return true;
    }

    bool row(const std::vector<std::string>& words) {
        Canvas& canvas = *current();
        // Rows have no spaces, since a space would split the row into more than two words.
        if (words.size() != 2 || static_cast<int>(words[1].size()) != canvas.width)
            return fail("row needs " + std::to_string(canvas.width) + " characters");
        // Checked before painting; set would silently drop a row below the picture.
        if (nextRow_ >= canvas.height) return fail("more rows than the picture's height");
        for (int x = 0; x < canvas.width; ++x) {
            char c = words[1][x];
            if (c == '.') {
                if (canvas.kind == Canvas::Kind::Bitmap) return fail("a bitmap has no transparency");
                canvas.setTransparent(x, nextRow_);
                continue;
            }
            auto found = legend_.find(c);
            if (found == legend_.end()) return fail(std::string("character '") + c + "' not in the legend");
            canvas.set(x, nextRow_, found->second);
        }
        rows_.push_back(words[1]);
        // Only row commands count, so shapes may stand between rows without shifting them.
        ++nextRow_;
        return true;
    }

    // The table gives each command's word count, so counting, number and colour checks are shared,
    // and nothing is painted until every word has been accepted.
    bool draw(const std::vector<std::string>& words) {
        struct Shape {
            int numbers;
            int colours;
            bool direction; // an optional last word: right, down or down-right
        };
        static const std::map<std::string, Shape> shapes = {
            {"fill", {4, 1, false}},  {"gradient", {4, 2, true}},
            {"border", {4, 2, true}}, {"recolour-below-diagonal", {4, 2, false}},
            {"hline", {3, 1, false}}, {"vline", {3, 1, false}},
            {"pixel", {2, 1, false}},
        };
        auto shape = shapes.find(words[0]);
        if (shape == shapes.end()) return fail("unknown command '" + words[0] + "'");
        // A gradient has 1 + 4 + 2 = 7 words, or 8 with a direction.
        size_t expected = 1 + shape->second.numbers + shape->second.colours;
        Canvas::Direction direction = Canvas::Direction::DownRight;
        // Exactly one extra word is taken as the direction, so a misspelt one is named in the
        // message; two extra words fail on the count instead.
        if (shape->second.direction && words.size() == expected + 1) {
            auto parsed = parseDirection(words.back());
            if (!parsed) return fail("bad direction '" + words.back() + "' (right, down or down-right)");
            direction = *parsed;
        } else if (words.size() != expected) {
            return fail(words[0] + " needs " + std::to_string(shape->second.numbers) + " numbers and " +
                        std::to_string(shape->second.colours) + " colour(s)" +
                        (shape->second.direction ? ", then optionally a direction" : ""));
        }
        // Four is the largest number count in the table; commands with fewer leave the rest at 0.
        int n[4] = {};
        for (int i = 0; i < shape->second.numbers; ++i) {
            auto value = parseNumber(words[1 + i]);
            if (!value) return fail("bad number '" + words[1 + i] + "'");
            n[i] = *value;
        }
        Rgb c[2];
        for (int i = 0; i < shape->second.colours; ++i) {
            // Colours follow the numbers: hline has three numbers, so its colour is word 4.
            auto value = parseColour(words[1 + shape->second.numbers + i]);
            if (!value) return fail("bad colour '" + words[1 + shape->second.numbers + i] + "'");
            c[i] = *value;
        }
        Canvas& canvas = *current();
        const std::string& command = words[0];
        if (command == "fill") canvas.fill(n[0], n[1], n[2], n[3], c[0]);
        if (command == "gradient") canvas.gradient(n[0], n[1], n[2], n[3], c[0], c[1], direction);
        if (command == "border") canvas.border(n[0], n[1], n[2], n[3], c[0], c[1], direction);
        if (command == "recolour-below-diagonal")
            canvas.recolourBelowDiagonal(n[0], n[1], n[2], n[3], c[0], c[1]);
        // The third number is the length: a horizontal line is a rectangle one pixel high, a
        // vertical one a rectangle one pixel wide.
        if (command == "hline") canvas.fill(n[0], n[1], n[2], 1, c[0]);
        if (command == "vline") canvas.fill(n[0], n[1], 1, n[2], c[0]);
        if (command == "pixel") canvas.set(n[0], n[1], c[0]);
        return true;
    }

    // Both pointers belong to the caller and must outlive the parser.
    std::vector<Canvas>* pictures_;
    std::string* error_;
    int number_ = 0;
    std::map<char, Rgb> legend_;
    // Only whether it is empty matters: that tells finish if the icon was given by rows at all.
    std::vector<std::string> rows_;
    // The row the next "row" command paints, which is also the number of rows read so far.
    int nextRow_ = 0;
};
} // namespace

// Text without commands succeeds and adds no picture. After a failure the pictures read so far,
// including the unfinished one, remain in the list.
bool parseDescription(const std::string& text, std::vector<Canvas>* pictures, std::string* error) {
    Parser parser(pictures, error);
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line))
        if (!parser.line(++number, line)) return false;
    return parser.finish();
}

} // namespace wce::tools
