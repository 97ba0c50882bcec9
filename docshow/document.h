// The embedded document and its line index.
#pragma once

#include <cstdint>

namespace docshow {

constexpr uint16_t doc_text_size = 30000;
constexpr uint16_t max_lines = 7000;

// Byte-exact record of initialised data in the executable; the document builder fills it in.
#pragma pack(push, 1)
struct DocumentBlock {
    uint8_t left_margin;
    uint8_t stored_length[2];  // little-endian: text bytes + 1
    uint8_t reserved_field[6];
    uint8_t doc_text[doc_text_size];  // position 1 is doc_text[0]
    uint8_t default_bar_colour;
    uint8_t default_text_colour;
    uint8_t default_highlight_colour;
};
#pragma pack(pop)
static_assert(sizeof(DocumentBlock) == 30012);

// Initial values of the permission flags, kept apart from the block.
#pragma pack(push, 1)
struct PermissionBytes {
    uint8_t marker[8];
    uint8_t print_allowed;
    uint8_t file_allowed;
};
#pragma pack(pop)

extern const volatile DocumentBlock embedded_document;
extern const volatile PermissionBytes embedded_permissions;

// How the document builder recognises the block and the permission bytes in the executable:
// each of these byte strings occurs exactly once in a built viewer. They are given by functions
// so that no constant array holds a second copy of them in the executable.
constexpr int reserved_signature_size = 6;
constexpr uint8_t reserved_signature(int i) {
    return uint8_t(
        "\x05"
        "DSDOC"[i]);
}
constexpr int permission_signature_size = 8;
constexpr uint8_t permission_signature(int i) {
    return uint8_t("DSFLAGS:"[i]);
}

struct Document {
    const uint8_t* text = nullptr;               // text[p] is position p (1-based); text[0] unused
    uint8_t text_bytes[doc_text_size + 1] = {};  // the copy that `text` points into
    uint16_t text_end = 0;
    uint16_t body_start = 1;
    uint16_t title_start = 2, title_end = 1;  // title range, empty when title_end < title_start
    bool has_flag_letter = false;             // a title line stands in front of the body
    bool print_allowed = false;
    bool file_allowed = false;
    uint16_t line_index[max_lines + 2] = {};  // LineIndex, entries from 1
    uint16_t last_line = 0;
    uint16_t menu_picks[10] = {};  // MenuPickTable, entries from 1
    uint16_t pick_count = 0;
    uint8_t left_margin = 0;
    uint8_t default_bar_colour = 0x70;
    uint8_t default_text_colour = 0x1F;
    uint8_t default_highlight_colour = 0x1E;
};

extern Document document;

// Reads the block (a copy of it, so the index never changes while the viewer runs).
void build_line_index(const DocumentBlock& block, bool stored_print_allowed,
                      bool stored_file_allowed, Document& out);
// build_line_index over the block and permission bytes of this executable, into `document`.
void load_embedded_document();

inline uint8_t text_at(uint16_t pos) {
    return document.text[pos];
}
inline bool is_style_byte(uint8_t b) {
    return b == 3 || b == 4 || b == 5 || b == 6 || b == 16 || b == 17;
}
inline bool is_style_on(uint8_t b) {
    return b == 3 || b == 6 || b == 16;
}
constexpr uint8_t line_end = 13;
constexpr uint8_t tab = 9;
constexpr uint8_t menu_marker = 15;

}  // namespace docshow
