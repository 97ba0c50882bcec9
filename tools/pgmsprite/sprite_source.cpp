// Reading the text form of a sprite set and laying its image out for the modes it is drawn in.
#include "tools/pgmsprite/sprite_source.h"

#include <cstdint>
#include <sstream>
#include <vector>

namespace pgmsprite {

namespace {

constexpr size_t set_bytes = 2218;
constexpr size_t records_before = 2038;  // record n starts 10 x n bytes after this
constexpr size_t record_bytes = 10;
constexpr int last_sprite = 17;
constexpr int frac_half_pixel = 2000;

using Pixels = std::vector<std::vector<int>>;  // [row][column]

int colour_of(char c) {
    if (c == '.') return 0;
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

void put_word(std::string& bytes, size_t at, int value) {
    bytes[at] = char(value & 0xFF);
    bytes[at + 1] = char((value >> 8) & 0xFF);
}

// Eight cells of 16 row pairs: 8 bytes of the even row, then 8 of the odd row, 4 pixels a byte
// with the leftmost in the top bits.
void lay_out_cga(const Pixels& pixels, std::string& bytes) {
    size_t at = 0;
    for (int cell = 0; cell < 8; ++cell) {
        const int left = cell % 4 * 32, top = cell / 4 * 32;
        for (int row = top; row < top + 32; ++row) {
            for (int byte = 0; byte < 8; ++byte) {
                int value = 0;
                for (int i = 0; i < 4; ++i)
                    value = value << 2 | pixels[row][left + byte * 4 + i];
                bytes[at++] = char(value);
            }
        }
    }
}

// Each plane is 64 rows of 8 bytes with the leftmost pixel in bit 7; `planes` of them.
void lay_out_planes(const Pixels& pixels, int planes, std::string& bytes) {
    size_t at = 0;
    for (int plane = 0; plane < planes; ++plane) {
        for (int row = 0; row < 64; ++row) {
            for (int byte = 0; byte < 8; ++byte) {
                int value = 0;
                for (int i = 0; i < 8; ++i)
                    value = value << 1 | (pixels[row][byte * 8 + i] >> plane & 1);
                bytes[at++] = char(value);
            }
        }
    }
}

void lay_out_four_planes(const Pixels& pixels, std::string& bytes) {
    lay_out_planes(pixels, 4, bytes);
}
void lay_out_one_plane(const Pixels& pixels, std::string& bytes) {
    lay_out_planes(pixels, 1, bytes);
}

// 32 rows of 32 bytes, a colour number a pixel.
void lay_out_bytes(const Pixels& pixels, std::string& bytes) {
    size_t at = 0;
    for (const auto& row : pixels) {
        for (int colour : row)
            bytes[at++] = char(colour);
    }
}

struct Layout {
    const char* name;
    int width, height;  // of the drawing
    int max_colour;
    void (*lay_out)(const Pixels&, std::string&);
};

// The CGA's drawing is the sheet of its eight cells, 1 to 4 above 5 to 8, so that the cells of
// an arrangement stand in the drawing as the sprite shows them.
constexpr Layout layouts[] = {
    {"cga", 128, 64, 3, lay_out_cga},
    {"planar", 64, 64, 15, lay_out_four_planes},
    {"mode17", 64, 64, 1, lay_out_one_plane},
    {"mode19", 32, 32, 15, lay_out_bytes},
};

struct Reader {
    const Layout* layout = nullptr;
    Pixels pixels;
    int rows = 0;
    bool in_image = false;
    std::string bytes = std::string(set_bytes, '\0');
    std::string error;

    bool fail(int line, const std::string& what) {
        error = "line " + std::to_string(line) + ": " + what;
        return false;
    }

    // A setting's line holds nothing after its words: a word too many is most likely a typing
    // fault that would otherwise pass unseen.
    bool line_ends(int line, std::istringstream& words) {
        std::string extra;
        if (words >> extra) return fail(line, "unexpected '" + extra + "'");
        return true;
    }

    bool layout_line(int line, std::istringstream& words) {
        std::string name;
        words >> name;
        for (const Layout& l : layouts) {
            if (name == l.name) layout = &l;
        }
        if (layout == nullptr)
            return fail(line, "no layout '" + name + "' (cga, planar, mode17, mode19)");
        pixels.assign(size_t(layout->height), std::vector<int>(size_t(layout->width), 0));
        return line_ends(line, words);
    }

    bool record_line(int line, std::istringstream& words) {
        int n = 0, x = 0, y = 0, heading = 0;
        if (!(words >> n >> x >> y)) return fail(line, "record wants a sprite, x and y");
        std::string heading_word;
        bool heading_read = true;
        if (words >> heading_word) {
            std::istringstream number(heading_word);
            heading_read = number >> heading && number.eof();
        }
        if (n < 1 || n > last_sprite) return fail(line, "sprites are numbered 1 to 17");
        if (x < -32768 || x > 32767 || y < -32768 || y > 32767 || !heading_read || heading < 0 ||
            heading > 359)
            return fail(line, "x and y are 16-bit numbers and the heading is 0 to 359");
        if (!line_ends(line, words)) return false;
        const size_t at = records_before + record_bytes * size_t(n);
        put_word(bytes, at, x);
        put_word(bytes, at + 2, frac_half_pixel);
        put_word(bytes, at + 4, y);
        put_word(bytes, at + 6, frac_half_pixel);
        put_word(bytes, at + 8, heading);
        return true;
    }

    bool image_row(int line, const std::string& text) {
        if (rows == layout->height)
            return fail(line, "more than " + std::to_string(layout->height) + " rows");
        if (int(text.size()) > layout->width)
            return fail(line, "wider than " + std::to_string(layout->width) + " pixels");
        for (size_t col = 0; col < text.size(); ++col) {
            const int colour = colour_of(text[col]);
            if (colour < 0 || colour > layout->max_colour) {
                return fail(line, "column " + std::to_string(col + 1) + ": '" +
                                      std::string(1, text[col]) + "' is no colour of " +
                                      layout->name + " (. or 0 to " +
                                      std::to_string(layout->max_colour) + ")");
            }
            pixels[size_t(rows)][col] = colour;
        }
        ++rows;
        return true;
    }

    bool read(const std::string& source) {
        std::istringstream lines(source);
        std::string text;
        int line = 0;
        while (std::getline(lines, text)) {
            ++line;
            if (!text.empty() && text.back() == '\r') text.pop_back();
            if (in_image) {
                if (!image_row(line, text)) return false;
                continue;
            }
            std::istringstream words(text);
            std::string keyword;
            if (!(words >> keyword) || keyword[0] == ';') continue;
            if (keyword == "layout") {
                if (layout != nullptr) return fail(line, "a second layout");
                if (!layout_line(line, words)) return false;
            } else if (layout == nullptr) {
                return fail(line, "the layout comes first");
            } else if (keyword == "record") {
                if (!record_line(line, words)) return false;
            } else if (keyword == "image") {
                if (!line_ends(line, words)) return false;
                in_image = true;
            } else {
                return fail(line, "no setting '" + keyword + "' (layout, record, image)");
            }
        }
        if (!in_image) return fail(line, "no image");
        return true;
    }
};

}  // namespace

bool make_sprite_set(const std::string& source, std::string& sprite_set, std::string& error) {
    Reader reader;
    // Sprites that were never parked start where the pen starts: (160, 100), heading up.
    for (int n = 1; n <= last_sprite; ++n) {
        std::istringstream start(std::to_string(n) + " 160 100");
        reader.record_line(0, start);
    }
    if (!reader.read(source)) {
        error = reader.error;
        return false;
    }
    reader.layout->lay_out(reader.pixels, reader.bytes);
    sprite_set = reader.bytes;
    return true;
}

}  // namespace pgmsprite
