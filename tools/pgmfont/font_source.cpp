// Reading a font source: its settings and glyphs drawn a pixel a character, checked line by line
// and packed into the header and glyphs of the font data.
#include "tools/pgmfont/font_source.h"

#include <algorithm>
#include <map>
#include <sstream>
#include <vector>

namespace pgmfont {

namespace {

// The font data's limits: 5 bits for the rows and pitches, 3 for the bytes of a glyph row (4
// pixels a byte), one byte for an advance.
constexpr int max_rows = 31;
constexpr int max_pitch = 31;
// Seven is the most that 3 bits hold, so a row has at most 28 pixels, counted after scaling and
// with the shadow's extra column.
constexpr int max_row_pixels = 7 * 4;
constexpr int max_advance = 255;
constexpr int header_bytes = 32;
constexpr size_t loadable_bytes = 32767;  // the longest file F: loads into a variable

// The defaults stand for settings the source leaves out. A height of 0 means not yet set, as
// read_number takes no height below 1.
struct Settings {
    int height = 0;
    int line = -1;  // -1: the glyph rows and one blank row
    int column = 8;
    int gap = 1;
    int space = 4;
    int scale = 1;
    bool shadow = false;
    bool extended = false;
    int first_code() const { return extended ? 0 : 32; }
    int last_code() const { return extended ? 255 : 127; }
    // Rows in the finished glyph, not in the drawing: height 8 at scale 2 with a shadow gives 17.
    // read_source holds the result to max_rows.
    int glyph_rows() const { return height * scale + (shadow ? 1 : 0); }
};

// Rows stay as typed, unscaled and of uneven length; there may be fewer than the height, and
// render() leaves the rest blank.
struct Drawing {
    int source_line = 0;
    std::vector<std::string> rows;
    int advance = -1;  // -1: its width and the gap
};

// The map must keep its elements in place as it grows, because read_source holds a pointer to the
// open drawing across lines.
struct Source {
    Settings settings;
    std::map<int, Drawing> drawings;
};

using Pixels = std::vector<std::vector<int>>;  // [row][column]

// The first fault found, as "line N: what is wrong"; set() returns false for the caller to pass
// on.
struct Fault {
    std::string message;
    bool set(int line, const std::string& what) {
        if (message.empty()) message = "line " + std::to_string(line) + ": " + what;
        return false;
    }
};

// Keywords contain letters, so none can pass for a drawing. A row with a blank inside it fails
// here and is then read as a keyword line.
bool is_drawing(const std::string& text) {
    return !text.empty() && text.find_first_not_of(".#123") == std::string::npos;
}

int pixel_value(char c) {
    switch (c) {
        case '#':
        case '1':
            return 1;
        case '2':
            return 2;
        case '3':
            return 3;
        default:
            return 0;
    }
}

// Takes digits only, so a sign is refused. On a range fault `value` has already been overwritten;
// callers must stop, as the false result makes them do.
bool read_number(std::istringstream& words, int line, const std::string& name, int low, int high,
                 int& value, Fault& fault) {
    std::string word;
    if (!(words >> word) || word.find_first_not_of("0123456789") != std::string::npos)
        return fault.set(line, name + " needs a number");
    // Longer words never reach std::stoi, which would throw on a number too big for int. They
    // become high + 1 and so get the range message; every limit used here has at most three
    // digits. Leading zeros count as digits: 0008 is 8, but 00008 is refused.
    value = word.size() > 4 ? high + 1 : std::stoi(word);
    if (value < low || value > high) {
        return fault.set(line,
                         name + " must be " + std::to_string(low) + " to " + std::to_string(high));
    }
    return true;
}

// glyph C | code N - the code a drawing is for, inside the font and not drawn before.
bool read_code(std::istringstream& words, int line, const std::string& keyword,
               const Source& source, int& code, Fault& fault) {
    if (keyword == "glyph") {
        std::string character;
        if (!(words >> character) || character.size() != 1 || character[0] < 33 ||
            character[0] > 126)
            return fault.set(line, "glyph needs one printable ASCII character (code N for others)");
        code = character[0];
    } else if (!read_number(words, line, keyword, 0, 255, code, fault)) {
        return false;
    }
    const Settings& s = source.settings;
    // Once a drawing exists, settings are refused, so a height missing here could no longer be
    // given.
    if (s.height == 0) return fault.set(line, "height must come before the glyphs");
    if (code < s.first_code() || code > s.last_code()) {
        return fault.set(line, "code " + std::to_string(code) + " is outside this font (" +
                                   std::to_string(s.first_code()) + " to " +
                                   std::to_string(s.last_code()) +
                                   (s.extended ? ")" : "; 'extended' gives 0 to 255)"));
    }
    // find() is used because operator[] would add an empty drawing for the code.
    if (auto drawn = source.drawings.find(code); drawn != source.drawings.end()) {
        return fault.set(line, "code " + std::to_string(code) + " is drawn twice (first on line " +
                                   std::to_string(drawn->second.source_line) + ")");
    }
    return true;
}

// One line of settings or a glyph's heading; `open` is the drawing that rows now go to.
bool read_keyword_line(const std::string& line, int number, Source& source, Drawing*& open,
                       Fault& fault) {
    std::istringstream words(line);
    std::string keyword;
    words >> keyword;
    Settings& s = source.settings;
    // An unknown word counts as a setting here, so after the first glyph it gets the message about
    // order and not the one about unknown words.
    const bool setting = keyword != "glyph" && keyword != "code" && keyword != "advance";
    // Stored drawings were checked against the height and the code range in force at the time; a
    // later change would invalidate those checks.
    if (setting && !source.drawings.empty())
        return fault.set(number, "'" + keyword + "' after the first glyph: settings come first");
    bool ok = true;
    if (keyword == "height") {
        ok = read_number(words, number, keyword, 1, max_rows, s.height, fault);
    } else if (keyword == "line") {
        ok = read_number(words, number, keyword, 0, max_pitch, s.line, fault);
    } else if (keyword == "column") {
        ok = read_number(words, number, keyword, 0, max_pitch, s.column, fault);
    } else if (keyword == "gap") {
        ok = read_number(words, number, keyword, 0, max_advance, s.gap, fault);
    } else if (keyword == "space") {
        ok = read_number(words, number, keyword, 0, max_advance, s.space, fault);
    } else if (keyword == "scale") {
        ok = read_number(words, number, keyword, 1, max_rows, s.scale, fault);
    } else if (keyword == "shadow") {
        s.shadow = true;
    } else if (keyword == "extended") {
        s.extended = true;
    } else if (keyword == "glyph" || keyword == "code") {
        int code = 0;
        ok = read_code(words, number, keyword, source, code, fault);
        if (ok) {
            // Adds the drawing, which closes the settings, and directs the following rows and any
            // advance to it until the next heading.
            open = &source.drawings[code];
            open->source_line = number;
        }
    } else if (keyword == "advance") {
        if (open == nullptr) return fault.set(number, "advance before any glyph");
        ok = read_number(words, number, keyword, 0, max_advance, open->advance, fault);
    } else {
        return fault.set(number, "unknown word '" + keyword + "'");
    }
    std::string extra;
    if (ok && words >> extra) return fault.set(number, "unexpected '" + extra + "'");
    return ok;
}

// Keyword lines change the settings or choose the open drawing, and drawing rows are added to it.
// Limits that depend on several settings are checked after the last line.
bool read_source(const std::string& text, Source& source, Fault& fault) {
    Drawing* open = nullptr;
    std::istringstream lines(text);
    std::string raw;
    for (int number = 1; std::getline(lines, raw); ++number) {
        // For a blank line find_last_not_of gives npos, and npos + 1 wraps to 0, which leaves an
        // empty string. Leading blanks stay, so an indented row is not taken for a drawing.
        const std::string line = raw.substr(0, raw.find_last_not_of(" \t\r") + 1);
        if (line.empty() || line[0] == ';') continue;
        if (!is_drawing(line)) {
            if (!read_keyword_line(line, number, source, open, fault)) return false;
            continue;
        }
        if (open == nullptr) return fault.set(number, "a drawing row before any glyph");
        if (int(open->rows.size()) == source.settings.height) {
            return fault.set(number, "more drawing rows than the height (" +
                                         std::to_string(source.settings.height) + ")");
        }
        open->rows.push_back(line);
    }
    if (source.settings.height == 0)
        return fault.set(1, "no height: the source sets no glyph size");
    const Settings& s = source.settings;
    // Height and scale are each within 31, but together they may not be: 16 at scale 2 makes 32
    // rows, while 15 at scale 2 with a shadow just fits.
    if (s.glyph_rows() > max_rows) {
        return fault.set(1, "height " + std::to_string(s.height) + " at scale " +
                                std::to_string(s.scale) + (s.shadow ? " with its shadow" : "") +
                                " makes " + std::to_string(s.glyph_rows()) + " rows; at most " +
                                std::to_string(max_rows));
    }
    return true;
}

// The drawing scaled and with its shadow.
bool render(const Drawing& drawing, const Settings& s, Pixels& pixels, Fault& fault) {
    size_t widest = 0;
    for (const std::string& row : drawing.rows)
        widest = std::max(widest, row.size());
    // The shadow adds one column whatever the scale: 9 drawn pixels at scale 3 with a shadow make
    // 28, the most allowed.
    const int columns = int(widest) * s.scale + (s.shadow ? 1 : 0);
    if (columns > max_row_pixels) {
        return fault.set(drawing.source_line, "the glyph is " + std::to_string(columns) +
                                                  " pixels wide; at most " +
                                                  std::to_string(max_row_pixels));
    }
    const int rows = s.glyph_rows();
    // Starting from 0 leaves short rows, missing rows and the shadow's extra row and column blank.
    pixels.assign(size_t(rows), std::vector<int>(size_t(columns), 0));
    for (size_t r = 0; r < drawing.rows.size(); ++r) {
        for (size_t c = 0; c < drawing.rows[r].size(); ++c) {
            const int value = pixel_value(drawing.rows[r][c]);
            for (int dy = 0; dy < s.scale; ++dy) {
                for (int dx = 0; dx < s.scale; ++dx)
                    pixels[r * s.scale + dy][c * s.scale + dx] = value;
            }
        }
    }
    if (s.shadow) {
        // From the bottom right, so a shadow pixel never casts one of its own.
        for (int r = rows - 1; r >= 1; --r) {
            for (int c = columns - 1; c >= 1; --c) {
                // Only value 1 casts a shadow, and only onto blank pixels, so drawn pixels of
                // value 2 or 3 are kept.
                if (pixels[r][c] == 0 && pixels[r - 1][c - 1] == 1) pixels[r][c] = 2;
            }
        }
    }
    return true;
}

// Renders every drawing first, because the widest one fixes the size of all glyphs, then writes
// the header and one glyph for each code.
bool build(const Source& source, std::string& font, Fault& fault) {
    const Settings& s = source.settings;
    const int rows = s.glyph_rows();
    std::map<int, Pixels> glyphs;
    // Starting at 1 gives each row at least one byte, even when nothing is drawn or the drawings
    // have no rows.
    size_t widest = 1;
    int widest_line = 1;
    for (const auto& [code, drawing] : source.drawings) {
        if (!render(drawing, s, glyphs[code], fault)) return false;
        if (glyphs[code].front().size() > widest) {
            widest = glyphs[code].front().size();
            widest_line = drawing.source_line;
        }
    }
    // Rounds up to whole bytes: 8 pixels take 2 bytes, 9 take 3.
    const int row_bytes = int((widest + 3) / 4);
    const size_t glyph_bytes = size_t(1 + rows * row_bytes);
    const size_t font_bytes =
        header_bytes + size_t(s.last_code() - s.first_code() + 1) * glyph_bytes;
    // Only an extended font can get this far: with 31 rows its 256 glyphs fit at 4 bytes a row
    // (32032 bytes) but not at 5 (39968).
    if (font_bytes > loadable_bytes) {
        return fault.set(widest_line, "the widest glyph makes every glyph " +
                                          std::to_string(glyph_bytes) + " bytes and the font " +
                                          std::to_string(font_bytes) + "; F: loads at most " +
                                          std::to_string(loadable_bytes));
    }
    font.assign(header_bytes, '\0');
    font[0] = 'f';
    font[2] = char(s.column);
    // The default is held to the pitch limit: 31 rows give 31, not 32.
    font[3] = char(s.line >= 0 ? s.line : std::min(rows + 1, max_pitch));
    font[4] = char(row_bytes);
    font[5] = char(rows);
    font[6] = s.extended ? 'E' : '\0';
    // Codes without a drawing are written too, so a glyph's place follows from its code: in a font
    // that starts at 32, code 65 begins at 32 + 33 * glyph_bytes.
    for (int code = s.first_code(); code <= s.last_code(); ++code) {
        std::string glyph(glyph_bytes, '\0');
        glyph[0] = char(s.space);
        if (auto found = glyphs.find(code); found != glyphs.end()) {
            const Pixels& pixels = found->second;
            const Drawing& drawing = source.drawings.at(code);
            const int width = int(pixels.front().size());
            // An advance of 0 is a real setting, so only a negative one means none was given. The
            // width used here includes scaling and shadow.
            const int advance = drawing.advance >= 0 ? drawing.advance : width + s.gap;
            // Only the computed advance can fail: 28 pixels and a gap of 255 make 283, too much
            // for its byte.
            if (advance > max_advance)
                return fault.set(drawing.source_line, "the advance passes 255");
            glyph[0] = char(advance);
            for (int r = 0; r < rows; ++r) {
                for (int c = 0; c < width; ++c) {
                    // Byte 0 is the advance, and the leftmost of four pixels goes in the top two
                    // bits. With 2 bytes a row, row 3, column 5 is in byte 1 + 6 + 1 = 8, shifted
                    // by 4, so value 3 sets 0x30.
                    const size_t at = size_t(1 + r * row_bytes + c / 4);
                    glyph[at] = char(uint8_t(glyph[at]) | pixels[r][c] << (6 - 2 * (c % 4)));
                }
            }
        }
        font += glyph;
    }
    return true;
}

}  // namespace

// build() can fail after it has begun to fill `font`, so a failure clears it and no partial font
// reaches the caller. `error` is left alone on success.
bool compile_font(const std::string& text, std::string& font, std::string& error) {
    Fault fault;
    Source source;
    if (read_source(text, source, fault) && build(source, font, fault)) return true;
    font.clear();
    error = fault.message;
    return false;
}

}  // namespace pgmfont
