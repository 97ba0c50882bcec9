// The document builder: turns a text file into a copy of the viewer that carries it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace docbuild {

struct Position {
    int line = 0;  // 0: the problem has no place in the input
    int column = 0;
};

struct Problem {
    Position where;
    std::string message;
};

// Document bytes as the viewer reads them, each with the place in the input it came from.
struct DocumentText {
    std::string bytes;
    std::vector<Position> source;  // one entry per byte
    Position end;                  // just past the last input character
};

struct InputOptions {
    bool raw = false;  // bytes as they are: no markup, no UTF-8 decoding
};

struct Colours {
    uint8_t text = 0x1F;
    uint8_t highlight = 0x1E;
    uint8_t bar = 0x70;
};

// Where the document block and the permission bytes lie in an executable image.
struct BlockPlace {
    size_t block = 0;
    size_t permissions = 0;
};

// The first byte of a text that has a title line ('p', 'f' or '#').
bool is_flag_letter(uint8_t b);

// Line ends (LF, CR LF, CR; raw: CR LF, CR) become CR; markup and UTF-8 become document bytes.
bool read_document_text(std::string_view input, const InputOptions& options, DocumentText& out,
                        Problem& problem);
// Refuses what the viewer cannot show; `warnings` gets what it shows but the author may not mean.
bool check_document_text(const DocumentText& text, Problem& problem,
                         std::vector<Problem>& warnings);

bool find_block(const std::vector<uint8_t>& image, BlockPlace& place, std::string& error);
void write_block(std::vector<uint8_t>& image, const BlockPlace& place, std::string_view text,
                 const Colours& colours);
// The document bytes of a built viewer (positions 1 to the end of the text).
std::string block_text(const std::vector<uint8_t>& image, const BlockPlace& place);
Colours block_colours(const std::vector<uint8_t>& image, const BlockPlace& place);
// Document bytes back to a text file: markup, UTF-8 and LF line ends, or raw: the bytes with
// CR LF line ends.
std::string write_document_text(std::string_view bytes, const InputOptions& options);

// Code page 437: the byte of a Unicode character (-1 when there is none) and back.
int cp437_byte(char32_t code_point);
char32_t cp437_code_point(uint8_t byte);

}  // namespace docbuild
