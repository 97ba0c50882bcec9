// Writing document bytes back as a text file.
#include "tools/docbuild/builder.h"

namespace docbuild {

namespace {

constexpr uint8_t line_end = 13;
constexpr uint8_t menu_marker = 15;

// Markup of each style byte, the inverse of the reader's tags.
const char* style_markup(uint8_t b) {
    switch (b) {
        case 6:
            return "{b}";
        case 5:
            return "{/b}";
        case 3:
            return "{u}";
        case 4:
            return "{/u}";
        case 16:
            return "{i}";
        case 17:
            return "{/i}";
        default:
            return nullptr;
    }
}

void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

}  // namespace

std::string write_document_text(std::string_view bytes, const InputOptions& options) {
    std::string out;
    // The title bar shows a menu marker as its glyph, and the glyph reads back as the byte.
    bool in_title = !bytes.empty() && is_flag_letter(uint8_t(bytes[0]));
    for (size_t i = 0; i < bytes.size(); ++i) {
        uint8_t b = uint8_t(bytes[i]);
        if (b == line_end) {
            // Raw text ends its lines as a DOS text file does: a lone LF there is the byte 10.
            out += options.raw ? "\r\n" : "\n";
            in_title = false;
        } else if (options.raw) {
            out += char(b);
        } else if (const char* markup = style_markup(b)) {
            out += markup;
        } else if (b == menu_marker && !in_title) {
            out += "{goto ";
            while (i + 1 < bytes.size() && bytes[i + 1] >= '0' && bytes[i + 1] <= '9') {
                out += bytes[++i];
            }
            out += '}';
        } else if (b == '{') {
            out += "{{";
        } else if (b == 9 || b < 1 || (b >= 0x20 && b < 0x7F)) {
            out += char(b);
        } else {
            append_utf8(out, cp437_code_point(b));
        }
    }
    return out;
}

}  // namespace docbuild
