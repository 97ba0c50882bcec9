// The memory copy of the screen: the CGA and text memory in one block, the planes or the
// 256-colour screen of the modes from 13 up in another, with the text layout beside them.
#include "machine/dos/arena.h"
#include "machine/hardware/memory.h"
#include "machine/hardware/video_adapter.h"
#include "pgmrun/line/errors.h"
#include "pgmrun/pc/plane_registers.h"
#include "pgmrun/screen/font.h"
#include "pgmrun/screen/pictures.h"
#include "pgmrun/screen/screen.h"

namespace pgmrun {

namespace {

constexpr uint16_t paragraph_bytes = 16;
constexpr uint16_t text_block_paragraphs = 1024;  // 16 KiB
// Four planes of the 640 x 480 screen, 38,400 bytes each, at this distance from each other.
constexpr uint32_t plane_copy_stride = 38400;
constexpr uint16_t plane_copy_paragraphs = uint16_t(plane_copy_stride / paragraph_bytes);
constexpr uint16_t planes_block_paragraphs = 4 * plane_copy_paragraphs;
constexpr int16_t first_planes_mode = 13;

struct ScreenSnapshot {
    uint16_t text_block = 0;    // the CGA and text memory of the modes below 13
    uint16_t planes_block = 0;  // the modes from 13 up
    bool saved = false;         // the layout below is a saved one
    int16_t text_attr = 7;
    ScreenState::Window window{};   // with its cursor
    bool cursor_in_pixels = false;  // a font was on: the cursor counts pixels
    ScreenState::Window saved_window{};
};

ScreenSnapshot snapshot;

// How a mode's screen lies in video memory, and how much of it is copied.
enum class Layout : uint8_t { cga_and_text, one_plane, byte_a_pixel, planes };
struct ScreenBytes {
    Layout layout = Layout::cga_and_text;
    uint32_t bytes = 0;  // a plane's bytes for the planes
};

ScreenBytes screen_bytes(int16_t mode) {
    switch (mode) {
        case 0:
        case 1:
            return {Layout::cga_and_text, 2000};
        case 2:
        case 3:
            return {Layout::cga_and_text, 4000};
        case 13:
            return {Layout::planes, 8192};
        case 14:
            return {Layout::planes, 16384};
        case 17:
            return {Layout::one_plane, 38400};
        case 18:
            return {Layout::planes, 38400};
        case 19:
            return {Layout::byte_a_pixel, 64000};
        default:
            return mode < first_planes_mode ? ScreenBytes{Layout::cga_and_text, 16384}
                                            : ScreenBytes{Layout::planes, 28672};
    }
}

uint16_t allocate_cleared(uint16_t paragraphs) {
    const uint16_t segment = machine::alloc_paragraphs(paragraphs);
    if (segment != 0) machine::fill_far(segment, 0, 0, uint32_t{paragraphs} * paragraph_bytes);
    return segment;
}

// False (reported) when DOS has no room for them.
bool have_blocks() {
    if (snapshot.text_block == 0) snapshot.text_block = allocate_cleared(text_block_paragraphs);
    if (snapshot.text_block != 0 && screen.video_mode >= first_planes_mode &&
        snapshot.planes_block == 0) {
        snapshot.planes_block = allocate_cleared(planes_block_paragraphs);
    }
    if (snapshot.text_block == 0 ||
        (screen.video_mode >= first_planes_mode && snapshot.planes_block == 0)) {
        report_error(message::mspace);
        return false;
    }
    return true;
}

uint16_t plane_copy_segment(uint16_t plane) {
    return uint16_t(snapshot.planes_block + plane * plane_copy_paragraphs);
}

}  // namespace

void reset_screen_snapshot() {
    snapshot = ScreenSnapshot{};
}

void save_screen_to_memory() {
    if (!have_blocks()) return;
    snapshot.saved = true;
    snapshot.text_attr = screen.text_attr;
    snapshot.cursor_in_pixels = font_in_use();
    snapshot.window = current_window();
    snapshot.saved_window = screen.saved_window;
    const ScreenBytes copy = screen_bytes(screen.video_mode);
    switch (copy.layout) {
        case Layout::cga_and_text:
            machine::copy_far(snapshot.text_block, 0, machine::colour_segment, 0, copy.bytes);
            return;
        case Layout::one_plane:
        case Layout::byte_a_pixel:
            machine::copy_far(snapshot.planes_block, 0, machine::graphics_segment, 0, copy.bytes);
            return;
        case Layout::planes:
            for (uint8_t plane = 0; plane < 4; ++plane) {
                set_graphics_register(graphics_register::read_map, plane);
                machine::copy_far(plane_copy_segment(plane), 0, machine::graphics_segment, 0,
                                  copy.bytes);
            }
            set_graphics_register(graphics_register::read_map, 0);
            return;
    }
}

void restore_screen_from_memory() {
    if (!have_blocks()) return;
    if (snapshot.saved) {
        // The cursor in the units of the font as it is now: a cursor of pixels taken as cells
        // would scroll the restored screen away with the next character.
        const bool in_pixels = font_in_use();
        screen.text_attr = snapshot.text_attr;
        make_current(snapshot.window);
        screen.saved_window = snapshot.saved_window;
        if (snapshot.cursor_in_pixels && !in_pixels) cursor_to_cells();
        if (!snapshot.cursor_in_pixels && in_pixels) cursor_to_pixels();
    }
    const ScreenBytes copy = screen_bytes(screen.video_mode);
    switch (copy.layout) {
        case Layout::cga_and_text:
            machine::copy_far(machine::colour_segment, 0, snapshot.text_block, 0, copy.bytes);
            break;
        case Layout::one_plane:
        case Layout::byte_a_pixel:
            machine::copy_far(machine::graphics_segment, 0, snapshot.planes_block, 0, copy.bytes);
            break;
        case Layout::planes:
            for (uint8_t plane = 0; plane < 4; ++plane) {
                set_sequencer_register(sequencer_register::map_mask, uint8_t(1 << plane));
                machine::copy_far(machine::graphics_segment, 0, plane_copy_segment(plane), 0,
                                  copy.bytes);
            }
            set_sequencer_register(sequencer_register::map_mask, all_planes);
            break;
    }
    put_char(0);
}

}  // namespace pgmrun
