// Reading the input text file into document bytes.
#include <cstdio>

#include "tools/docbuild/builder.h"

namespace docbuild {

namespace {

constexpr uint8_t line_end = 13;
constexpr uint8_t menu_marker = 15;

// The bytes that mean something to the viewer; a UTF-8 glyph must not turn into one of them.
// The title bar shows style bytes and menu markers as glyphs, so there only the tab and the line
// end are control bytes.
bool is_control_byte(int b, bool in_title) {
    if (b == 9 || b == 13) return true;
    return !in_title && (b == 3 || b == 4 || b == 5 || b == 6 || b == 15 || b == 16 || b == 17);
}

struct StyleTag {
    std::string_view name;
    uint8_t byte;
};

// Style tags of the markup and the byte each one stands for.
constexpr StyleTag style_tags[] = {
    {"b", 6}, {"/b", 5}, {"u", 3}, {"/u", 4}, {"i", 16}, {"/i", 17},
};

// One UTF-8 sequence at `at`: its code point and length, or length 0 when it is not one.
size_t decode_utf8(std::string_view input, size_t at, char32_t& code_point) {
    uint8_t first = uint8_t(input[at]);
    size_t length = first >= 0xF0 && first < 0xF5 ? 4 : first >= 0xE0 ? 3 : first >= 0xC2 ? 2 : 0;
    if (first >= 0xF5 || length == 0 || at + length > input.size()) return 0;
    code_point = first & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) {
        uint8_t next = uint8_t(input[at + k]);
        if ((next & 0xC0) != 0x80) return 0;
        code_point = (code_point << 6) | (next & 0x3F);
    }
    char32_t smallest = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
    if (code_point < smallest || code_point > 0x10FFFF) return 0;
    return length;
}

struct Reader {
    std::string_view input;
    InputOptions options;
    DocumentText& out;
    Problem& problem;
    size_t at = 0;
    Position here{1, 1};

    void emit(uint8_t byte, Position where) {
        out.bytes.push_back(char(byte));
        out.source.push_back(where);
    }

    bool fail(Position where, std::string message) {
        problem = {where, std::move(message)};
        return false;
    }

    // "{" NAME "}" with NAME a style tag, or "{goto" DIGITS "}"; `length` is the input taken.
    bool read_tag(size_t& length) {
        size_t close = input.find_first_of("}\r\n", at + 1);
        length = 0;
        if (close == std::string_view::npos || input[close] != '}') return true;
        std::string_view name = input.substr(at + 1, close - at - 1);
        for (const StyleTag& tag : style_tags) {
            if (name == tag.name) {
                emit(tag.byte, here);
                length = close - at + 1;
                return true;
            }
        }
        if (name.substr(0, 4) != "goto") return true;
        std::string_view target = name.substr(4);
        while (!target.empty() && target.front() == ' ')
            target.remove_prefix(1);
        while (!target.empty() && target.back() == ' ')
            target.remove_suffix(1);
        bool digits = !target.empty();
        for (char ch : target)
            digits = digits && ch >= '0' && ch <= '9';
        if (!digits) return fail(here, "{goto N} needs the number of the line to jump to");
        // The viewer reads every digit behind the marker as the line number: the digit would
        // vanish from the text and change the target.
        if (close + 1 < input.size() && input[close + 1] >= '0' && input[close + 1] <= '9') {
            return fail({here.line, here.column + int(close - at + 1)},
                        "a digit right after {goto N} would be read as part of the line number");
        }
        emit(menu_marker, here);
        for (char ch : target)
            emit(uint8_t(ch), here);
        length = close - at + 1;
        return true;
    }

    bool read_all() {
        // A DOS editor's end-of-file mark is not part of the text, nor is the byte-order mark
        // that some editors put in front of UTF-8 text; raw bytes are taken as they are.
        if (!options.raw && !input.empty() && input.back() == 0x1A) input.remove_suffix(1);
        if (!options.raw && input.substr(0, 3) == "\xEF\xBB\xBF") input.remove_prefix(3);
        const bool has_title = !input.empty() && is_flag_letter(uint8_t(input[0]));
        while (at < input.size()) {
            uint8_t b = uint8_t(input[at]);
            // Raw text keeps the document's own byte 10, so there only CR (or CR LF) ends a line.
            if (b == '\r' || (b == '\n' && !options.raw)) {
                emit(line_end, here);
                at += b == '\r' && at + 1 < input.size() && input[at + 1] == '\n' ? 2 : 1;
                here = {here.line + 1, 1};
                continue;
            }
            size_t length = 1;
            size_t columns = 0;  // input columns taken, when not one per byte
            if (!options.raw && b == '{') {
                if (at + 1 < input.size() && input[at + 1] == '{') {
                    emit('{', here);
                    length = 2;
                } else {
                    if (!read_tag(length)) return false;
                    if (length == 0) {
                        emit('{', here);
                        length = 1;
                    }
                }
            } else if (!options.raw && b >= 0x80) {
                char32_t code_point = 0;
                size_t sequence = decode_utf8(input, at, code_point);
                if (sequence == 0) {
                    emit(b, here);  // not UTF-8: taken as a code page 437 byte
                } else {
                    int byte = cp437_byte(code_point);
                    char name[16];
                    std::snprintf(name, sizeof name, "U+%04X", unsigned(code_point));
                    if (byte < 0) {
                        return fail(here, std::string("character ") + name +
                                              " has no glyph in code page 437");
                    }
                    if (is_control_byte(byte, has_title && here.line == 1)) {
                        return fail(here, std::string("character ") + name +
                                              " cannot be shown: its code page 437 byte " +
                                              std::to_string(byte) +
                                              " is a control byte of the document");
                    }
                    emit(uint8_t(byte), here);
                    length = sequence;
                    columns = 1;
                }
            } else {
                emit(b, here);
            }
            at += length;
            here.column += int(columns ? columns : length);
        }
        out.end = here;
        return true;
    }
};

}  // namespace

bool read_document_text(std::string_view input, const InputOptions& options, DocumentText& out,
                        Problem& problem) {
    out = {};
    Reader reader{input, options, out, problem};
    return reader.read_all();
}

}  // namespace docbuild
