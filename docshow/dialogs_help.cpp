// The F1 help box.
#include <string>

#include "docshow/dialogs.h"
#include "docshow/document.h"
#include "docshow/pc/console.h"
#include "docshow/pc/screen_primitives.h"
#include "docshow/view.h"

namespace docshow {

namespace {

// Draws the F1 help box straight over the page, holds it until a key comes, then has the document
// page drawn again. The box and its shadow go first because the texts are written over them.
// Nothing under the box is saved, so show_help resets the view position and relies on draw_page to
// restore the screen.
constexpr int box_left = 15;
constexpr int box_width = 50;
constexpr int box_top = 3;
constexpr int box_bottom = 22;
constexpr uint8_t shadow_attr = 0x70;
constexpr char shade_glyph = char(0xB2);

struct HelpText {
    int column;
    int row;
    bool heading;
    const char* text;
};

// The lines every help box shows, in drawing order.
constexpr HelpText common_texts[] = {
    {36, 4, true, "- Help -"},
    {19, 5, true, "This program was created with Tarvin v4.4"},
    {22, 6, true, "Document viewer for Linux"},
    {20, 10, false, "<F>ind  : find text within the document"},
    {20, 12, false, "<R>epeat: repeat last find operation"},
    {19, 19, false, "Colors: run program with parameter of 0..18"},
    {31, 20, false, "for different colors"},
    {26, 22, true, "- Press any key to exit help -"},
};

constexpr HelpText pick_texts[] = {
    {20, 14, false, "Alt-0   : move to main menu"},
    {20, 16, false, "Alt-1 .. Alt-9 : move directly to main"},
    {37, 17, false, "menu picks"},
};

constexpr HelpText plain_texts[] = {
    {20, 14, false, "Home    : go to start of document"},
    {20, 16, false, "End     : go to end of document"},
};

// The shadow lies one column left and one row down: the body covers columns 15 to 64 and rows 3 to
// 22, the shadow column 14 from row 4 and row 23 from column 14 to 63.
void draw_box(uint8_t body) {
    for (int row = box_top; row <= box_bottom; row++) {
        write_at(box_left, row, body, std::string(box_width, ' '));
    }
    for (int row = box_top + 1; row <= box_bottom; row++) {
        write_at(box_left - 1, row, shadow_attr, std::string(1, shade_glyph));
    }
    write_at(box_left - 1, box_bottom + 1, shadow_attr, std::string(box_width, shade_glyph));
}

template <size_t N>
void draw_texts(const HelpText (&texts)[N], uint8_t body, uint8_t heading) {
    for (const HelpText& t : texts)
        write_at(t.column, t.row, t.heading ? heading : body, t.text);
}

// The unconditional first read holds the box on the screen; the loop then drops keys still queued,
// so they do not act as commands afterwards.
void discard_keys() {
    read_view_key();
    while (console_key_waiting())
        read_view_key();
}

}  // namespace

void show_help() {
    const uint8_t background = is_colour_adapter() ? 1 : 0;
    const uint8_t body = make_attr(15, background);
    const uint8_t heading = make_attr(14, background);

    draw_box(body);
    draw_texts(common_texts, body, heading);
    std::string print_line = "<P>rint : to send text to printer";
    if (document.file_allowed) print_line += " OR file";
    write_at(20, 8, body, print_line);
    // Both sets use rows 14 and 16, so just one of them may be drawn.
    if (document.pick_count > 0) {
        draw_texts(pick_texts, body, heading);
    } else {
        draw_texts(plain_texts, body, heading);
    }

    discard_keys();

    view.bottom_line = uint16_t(view.bottom_line - 23);
    view.draw_pos = document.line_index[view.bottom_line + 1];
    draw_page();
}

}  // namespace docshow
