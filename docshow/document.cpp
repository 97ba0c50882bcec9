// The document block carried in the executable and the line index built from it.
#include "docshow/document.h"

#include <cstring>

namespace docshow {

namespace {

// What a viewer shows before a document has been written into it.
constexpr char pristine_text[] =
    "#docshow - no document\r"
    "This viewer carries no document yet.\r"
    "\r"
    "Write one into a copy of it with:\r"
    "\r"
    "\tdocbuild FILE.txt -o NAME\r";

constexpr DocumentBlock pristine_block() {
    DocumentBlock block{};
    block.left_margin = 0;
    constexpr uint16_t text_bytes = sizeof(pristine_text) - 1;
    block.stored_length[0] = uint8_t((text_bytes + 1) & 0xFF);
    block.stored_length[1] = uint8_t((text_bytes + 1) >> 8);
    for (int i = 0; i < reserved_signature_size; ++i) {
        block.reserved_field[i] = reserved_signature(i);
    }
    for (uint16_t i = 0; i < doc_text_size; ++i) {
        block.doc_text[i] = i < text_bytes ? uint8_t(pristine_text[i]) : uint8_t(' ');
    }
    block.default_bar_colour = 0x70;
    block.default_text_colour = 0x1F;
    block.default_highlight_colour = 0x1E;
    return block;
}

constexpr PermissionBytes pristine_permissions() {
    PermissionBytes bytes{};
    for (int i = 0; i < permission_signature_size; ++i) {
        bytes.marker[i] = permission_signature(i);
    }
    bytes.print_allowed = 0;
    bytes.file_allowed = 0;
    return bytes;
}

// Flag letters at position 1 that take a title line off the front of the text.
bool is_flag_letter(uint8_t b) {
    return b == '#' || b == 'p' || b == 'f';
}

DocumentBlock block_copy;

}  // namespace

// Volatile so that the compiler never folds the pristine contents into the code: the builder
// changes these bytes in the executable file.
const volatile DocumentBlock embedded_document = pristine_block();
const volatile PermissionBytes embedded_permissions = pristine_permissions();

Document document;

void build_line_index(const DocumentBlock& block, bool stored_print_allowed,
                      bool stored_file_allowed, Document& out) {
    std::memcpy(out.text_bytes + 1, block.doc_text, doc_text_size);
    out.text = out.text_bytes;
    const uint8_t* text = out.text;
    out.left_margin = block.left_margin;
    out.default_bar_colour = block.default_bar_colour;
    out.default_text_colour = block.default_text_colour;
    out.default_highlight_colour = block.default_highlight_colour;

    // A length outside 1..30000 is not a document the builder writes; keep the scans in bounds.
    uint16_t stored_length = uint16_t(block.stored_length[0] | (block.stored_length[1] << 8));
    if (stored_length < 1) stored_length = 1;
    if (stored_length > doc_text_size) stored_length = doc_text_size;
    uint16_t text_end = uint16_t(stored_length - 1);

    uint16_t p = 1;
    out.print_allowed = stored_print_allowed;
    out.file_allowed = stored_file_allowed;
    out.has_flag_letter = text_end >= 1 && is_flag_letter(text[1]);
    out.title_start = 2;
    out.title_end = 1;
    if (out.has_flag_letter) {
        while (p <= text_end && text[p] != line_end)
            ++p;
        out.title_end = uint16_t(p - 1);
        // Without a line end (not a text the builder writes) the title takes the whole text.
        if (p <= text_end) ++p;
        out.file_allowed = text[1] == 'f';
        out.print_allowed = text[1] == 'p';
    }
    out.body_start = p;

    uint16_t n = 1;
    out.line_index[1] = out.body_start;
    out.pick_count = 0;
    for (uint16_t h = out.body_start; h <= text_end; ++h) {
        if (text[h] == line_end) {
            // More lines than the index holds: the document ends at this line end.
            if (n == max_lines) {
                text_end = h;
                break;
            }
            ++n;
            out.line_index[n] = uint16_t(h + 1);
        } else if (n < 100 && text[h] == menu_marker && out.pick_count < 9) {
            ++out.pick_count;
            out.menu_picks[out.pick_count] = h;
        }
    }
    if (text_end >= out.body_start && text[text_end] != line_end) ++n;
    out.line_index[n] = uint16_t(text_end + 1);
    out.last_line = uint16_t(n - 1);
    out.text_end = text_end;
}

void load_embedded_document() {
    const volatile uint8_t* from = reinterpret_cast<const volatile uint8_t*>(&embedded_document);
    uint8_t* to = reinterpret_cast<uint8_t*>(&block_copy);
    for (size_t i = 0; i < sizeof(DocumentBlock); ++i)
        to[i] = from[i];
    build_line_index(block_copy, embedded_permissions.print_allowed != 0,
                     embedded_permissions.file_allowed != 0, document);
}

}  // namespace docshow
