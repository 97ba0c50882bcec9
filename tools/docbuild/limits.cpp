// What the viewer can show: size, lines, widths, title and menu markers.
#include <string>

#include "tools/docbuild/builder.h"

namespace docbuild {

namespace {

// Decides whether document bytes fit the viewer, stopping at the first fault and collecting
// warnings for what is allowed but doubtful. check_document_text wraps its arguments in a Checker,
// whose run tests the total size, then the title line if the first byte announces one, then the
// body. The title and the body count columns by different rules, because style bytes and menu
// markers are visible characters only in the title. Menu targets are judged last, once the number
// of lines is known.
constexpr size_t max_text_bytes = 29999;
constexpr unsigned max_body_lines = 6999;
constexpr int screen_columns = 80;
constexpr int tab_columns = 8;
constexpr uint8_t line_end = 13;
constexpr uint8_t tab = 9;
constexpr uint8_t menu_marker = 15;

// In the body these bytes switch the style and take no column; in the title each one takes a
// column like any other character.
bool is_style_byte(uint8_t b) {
    return b == 3 || b == 4 || b == 5 || b == 6 || b == 16 || b == 17;
}
bool is_digit(uint8_t b) {
    return b >= '0' && b <= '9';
}

// The viewer reads at most this many digits of a menu target and drops the rest.
constexpr size_t target_digits_read = 28;

struct Target {
    size_t marker;       // index of the marker byte
    std::string digits;  // as written
};

// Whether the viewer takes `digits` for a line from 1 to `last_line`.
bool is_line(const std::string& digits, unsigned last_line) {
    // The number stops growing once it passes last_line, so a long run of digits cannot overflow
    // it. With 120 lines, "1205" goes 1, 12, 120, 1205 and is refused, "0012" gives 12 and is
    // taken, and "0" is refused.
    unsigned long number = 0;
    for (char ch : digits.substr(0, target_digits_read)) {
        if (number <= last_line) number = number * 10 + unsigned(ch - '0');
    }
    return number >= 1 && number <= last_line;
}

// Holds references to the caller's objects, so it must not outlive the call. problem is set only
// on failure, while warnings may already have entries when a later test fails.
struct Checker {
    const DocumentText& text;
    Problem& problem;
    std::vector<Problem>& warnings;

    uint8_t at(size_t i) const { return uint8_t(text.bytes[i]); }
    // An index past the last byte maps to the end of the input, so a fault found at the end of the
    // text still has a place.
    Position where(size_t i) const { return i < text.source.size() ? text.source[i] : text.end; }

    bool fail(size_t i, std::string message) {
        problem = {where(i), std::move(message)};
        return false;
    }

    std::string too_wide(const char* what, int columns) {
        return std::string(what) + " is " + std::to_string(columns) + " columns wide; at most " +
               std::to_string(screen_columns) + " fit (a tab takes 8)";
    }

    // The title bar shows every byte of the title as a glyph, so each one takes a column.
    bool check_title(size_t end) {
        int columns = 0;
        size_t first_over = end;
        bool first_glyph_warning = true;
        // Byte 0 is the flag letter and takes no column, so counting starts at 1. A tab adds 8
        // wherever it stands: 72 characters and a tab make 80 and fit, one more character makes
        // 81. The loop runs on past the limit because the message gives the full width.
        for (size_t i = 1; i < end; ++i) {
            if ((is_style_byte(at(i)) || at(i) == menu_marker) && first_glyph_warning) {
                warnings.push_back({where(i),
                                    "the title bar shows style bytes and menu markers "
                                    "as characters"});
                first_glyph_warning = false;
            }
            columns += at(i) == tab ? tab_columns : 1;
            if (columns > screen_columns && first_over == end) first_over = i;
        }
        if (columns > screen_columns) return fail(first_over, too_wide("the title line", columns));
        return true;
    }

    bool check_body(size_t body_start) {
        unsigned line = 1;
        int columns = 0;
        size_t first_over = std::string::npos;
        std::vector<Target> targets;
        // The index goes one past the last byte so that a last line without a line end has its
        // width checked too.
        for (size_t i = body_start; i <= text.bytes.size(); ++i) {
            bool end_of_line = i == text.bytes.size() || at(i) == line_end;
            if (end_of_line) {
                if (columns > screen_columns)
                    return fail(first_over, too_wide("the line", columns));
                if (i == text.bytes.size()) break;
                if (i + 1 < text.bytes.size() && ++line > max_body_lines) {
                    return fail(i + 1, "the document has more than " +
                                           std::to_string(max_body_lines) + " lines");
                }
                columns = 0;
                first_over = std::string::npos;
                continue;
            }
            uint8_t b = at(i);
            if (b == menu_marker) {
                size_t digits = i + 1;
                while (digits < text.bytes.size() && is_digit(at(digits)))
                    ++digits;
                if (digits == i + 1) {
                    return fail(i,
                                "a menu marker (byte 15) must be followed by the number of the "
                                "line to jump to");
                }
                targets.push_back({i, text.bytes.substr(i + 1, digits - i - 1)});
                // The digits belong to the marker and take no columns; the loop's own increment
                // then moves to the byte after them.
                i = digits - 1;
                continue;
            }
            if (is_style_byte(b)) continue;
            columns += b == tab ? tab_columns : 1;
            if (columns > screen_columns && first_over == std::string::npos) first_over = i;
        }
        // The counter starts at 1 even when there is no body, so that case is set to 0 by hand.
        // Targets may point forward, which is why they wait until the whole body has been counted.
        unsigned last_line = body_start >= text.bytes.size() ? 0 : line;
        for (const Target& target : targets) {
            if (!is_line(target.digits, last_line)) {
                warnings.push_back(
                    {where(target.marker), "menu target " + target.digits +
                                               " is not a line of the document (it has " +
                                               std::to_string(last_line) + " lines)"});
            }
        }
        return true;
    }

    bool run() {
        if (text.bytes.size() > max_text_bytes) {
            // As indexes start at 0, this one is the first byte that does not fit.
            return fail(max_text_bytes, "the document is " + std::to_string(text.bytes.size()) +
                                            " bytes long; at most " +
                                            std::to_string(max_text_bytes) + " fit");
        }
        size_t body_start = 0;
        if (!text.bytes.empty() && is_flag_letter(at(0))) {
            size_t end = text.bytes.find(char(line_end));
            if (end == std::string::npos) {
                return fail(0, std::string("a text that starts with '") + char(at(0)) +
                                   "' takes its first line as the title and needs a line end "
                                   "after it");
            }
            if (!check_title(end)) return false;
            // The body begins after the title's line end and its lines are counted from 1 there,
            // so menu target 1 is the line below the title.
            body_start = end + 1;
        }
        return check_body(body_start);
    }
};

}  // namespace

// The reader, this checker and the writer all ask here whether the first line is a title, so they
// agree on it. Case matters: a text starting with 'P' has no title.
bool is_flag_letter(uint8_t b) {
    return b == '#' || b == 'p' || b == 'f';
}

bool check_document_text(const DocumentText& text, Problem& problem,
                         std::vector<Problem>& warnings) {
    Checker checker{text, problem, warnings};
    return checker.run();
}

}  // namespace docbuild
