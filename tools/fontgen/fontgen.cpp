// Build-time generator of the code page 437 glyph tables from Debian's PSF console fonts.
//
//   fontgen FONT_DIR OUTPUT.cpp
//
// 8 x 16 comes from default8x16 through its Unicode table; 8 x 8 and 8 x 14 come from the code
// page 865 fonts, which differ from 437 only at 9B, 9D and AF: those three are taken from the
// Uni2-VGA fonts through their Unicode tables.
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

// Unicode of every code page 437 character, with the graphic forms of the control codes.
const char32_t cp437[256] = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
    0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
    0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC, 0x0020,
    0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027, 0x0028, 0x0029, 0x002A, 0x002B,
    0x002C, 0x002D, 0x002E, 0x002F, 0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036,
    0x0037, 0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F, 0x0040, 0x0041,
    0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047, 0x0048, 0x0049, 0x004A, 0x004B, 0x004C,
    0x004D, 0x004E, 0x004F, 0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F, 0x0060, 0x0061, 0x0062,
    0x0063, 0x0064, 0x0065, 0x0066, 0x0067, 0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D,
    0x006E, 0x006F, 0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077, 0x0078,
    0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302, 0x00C7, 0x00FC, 0x00E9, 0x00E2,
    0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4,
    0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1,
    0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551,
    0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C,
    0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568,
    0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588,
    0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5,
    0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1,
    0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F,
    0x00B2, 0x25A0, 0x00A0,
};

struct PsfFont {
    int height = 0;
    std::vector<std::vector<uint8_t>> glyphs;
    std::map<char32_t, int> by_unicode;
};

bool read_psf(const std::string& path, PsfFont& font) {
    std::string command = "gzip -dc '" + path + "'";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return false;
    std::vector<uint8_t> data;
    uint8_t buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) data.insert(data.end(), buffer, buffer + n);
    if (pclose(pipe) != 0 || data.size() < 4 || data[0] != 0x36 || data[1] != 0x04) return false;
    const int mode = data[2];
    font.height = data[3];
    const size_t count = (mode & 1) ? 512 : 256;
    size_t pos = 4;
    if (data.size() < pos + count * font.height) return false;
    for (size_t g = 0; g < count; ++g) {
        font.glyphs.emplace_back(data.begin() + pos, data.begin() + pos + font.height);
        pos += font.height;
    }
    if (mode & 2) {
        for (size_t g = 0; g < count && pos + 1 < data.size(); ++g) {
            bool in_sequence = false;
            while (pos + 1 < data.size()) {
                const char32_t u = data[pos] | (data[pos + 1] << 8);
                pos += 2;
                if (u == 0xFFFF) break;
                if (u == 0xFFFE) in_sequence = true;
                if (!in_sequence && !font.by_unicode.count(u)) font.by_unicode[u] = int(g);
            }
        }
    }
    return true;
}

bool glyph_for(const PsfFont& font, char32_t u, std::vector<uint8_t>& out) {
    auto it = font.by_unicode.find(u);
    if (it == font.by_unicode.end()) return false;
    out = font.glyphs[it->second];
    return true;
}

void write_table(FILE* out, const char* name, int height, const std::vector<std::vector<uint8_t>>& glyphs) {
    fprintf(out, "const uint8_t %s[256][%d] = {\n", name, height);
    for (int c = 0; c < 256; ++c) {
        fprintf(out, "    {");
        for (int r = 0; r < height; ++r) fprintf(out, "0x%02X%s", glyphs[c][r], r + 1 < height ? "," : "");
        fprintf(out, "},\n");
    }
    fprintf(out, "};\n\n");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: fontgen FONT_DIR OUTPUT.cpp\n");
        return 2;
    }
    const std::string dir = argv[1];
    PsfFont vga16, cp865_8, cp865_14, uni8, uni14;
    if (!read_psf(dir + "/default8x16.psf.gz", vga16) || !read_psf(dir + "/cp865-8x8.psf.gz", cp865_8) ||
        !read_psf(dir + "/cp865-8x14.psf.gz", cp865_14) || !read_psf(dir + "/Uni2-VGA8.psf.gz", uni8) ||
        !read_psf(dir + "/Uni2-VGA14.psf.gz", uni14)) {
        fprintf(stderr, "fontgen: cannot read the console fonts in %s (packages console-data and "
                        "console-setup-linux)\n", dir.c_str());
        return 1;
    }
    // A font of another height would give rows of the wrong glyph or read past its glyphs.
    for (const auto& [font, height] : {std::pair{&vga16, 16}, {&cp865_8, 8}, {&cp865_14, 14},
                                       {&uni8, 8}, {&uni14, 14}}) {
        if (font->height != height) {
            fprintf(stderr, "fontgen: a console font in %s is %d lines high instead of %d\n",
                    dir.c_str(), font->height, height);
            return 1;
        }
    }
    std::vector<std::vector<uint8_t>> g16(256), g8(256), g14(256);
    for (int c = 0; c < 256; ++c) {
        if (c == 0) {
            g16[c].assign(16, 0);
        } else if (!glyph_for(vga16, cp437[c], g16[c])) {
            fprintf(stderr, "fontgen: default8x16 has no glyph for U+%04X\n", unsigned(cp437[c]));
            return 1;
        }
        g8[c] = cp865_8.glyphs[c];
        g14[c] = cp865_14.glyphs[c];
    }
    for (int c : {0x9B, 0x9D, 0xAF}) {
        if (!glyph_for(uni8, cp437[c], g8[c]) || !glyph_for(uni14, cp437[c], g14[c])) {
            fprintf(stderr, "fontgen: Uni2-VGA fonts have no glyph for U+%04X\n", unsigned(cp437[c]));
            return 1;
        }
    }
    FILE* out = fopen(argv[2], "w");
    if (!out) return 1;
    fprintf(out, "// Generated by fontgen from Debian's console fonts; do not edit.\n");
    fprintf(out, "#include \"machine/bios/fonts.h\"\n\nnamespace machine {\n\n");
    write_table(out, "cp437_8x8", 8, g8);
    write_table(out, "cp437_8x14", 14, g14);
    write_table(out, "cp437_8x16", 16, g16);
    fprintf(out, "const char32_t cp437_unicode[256] = {\n");
    for (int c = 0; c < 256; ++c) fprintf(out, "0x%04X,%s", unsigned(cp437[c]), c % 12 == 11 ? "\n" : " ");
    fprintf(out, "};\n\n}  // namespace machine\n");
    return fclose(out) == 0 ? 0 : 1;
}
