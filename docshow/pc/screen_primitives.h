// Video primitives of the viewer: adapter detection, attributes, direct video-memory writes,
// cursor shapes and the blink switch.
#pragma once

#include <cstdint>
#include <string_view>

namespace docshow {

extern uint16_t video_segment;  // B000 monochrome, B800 colour
extern bool snow_check;         // wait for retrace before each store (CGA)

void detect_adapter();
bool is_colour_adapter();
bool has_ega_or_vga();
inline uint8_t make_attr(uint8_t foreground, uint8_t background) {
    return uint8_t(background * 16 + foreground);
}
void write_at(int column, int row, uint8_t attribute, std::string_view text);
void cursor_normal();
void cursor_hidden();
void set_background_blink(uint8_t video_kind, bool on);

}  // namespace docshow
