// Power-on of the virtual PC.
#include <gtest/gtest.h>

#include "machine/bios/bios_data.h"
#include "machine/bios/keyboard.h"
#include "machine/bios/video.h"
#include "machine/dos/arena.h"
#include "machine/hardware/memory.h"
#include "tests/machine/boot_fixture.h"

using namespace machine;
namespace bd = bios_data;

using BootTest = BootedMachine;

// What a program finds in low memory right after power-on, at the PC's addresses.
TEST_F(BootTest, LowMemoryHoldsTheBiosDataAtItsAddresses) {
    struct Word {
        uint16_t offset;
        uint16_t value;
        const char* what;
    };
    // The equipment word adds up from 4000h for one printer, 0200h for one serial port and 20h for
    // the 80 x 25 colour mode. The two ring pointers are offsets within the BIOS data segment,
    // like the head and tail.
    const Word words[] = {
        {0x0000, 0x03F8, "COM1 base port"},
        {bd::lpt1_base_port, 0x0378, "LPT1 base port"},
        {bd::equipment_word, 0x4220, "one printer, one serial port, colour 80 x 25"},
        {bd::memory_size_kb, 640, "conventional memory in KiB"},
        {bd::keyboard_head, 0x001E, "ring head"},
        {bd::keyboard_tail, 0x001E, "ring tail"},
        {bd::keyboard_ring_start_ptr, 0x001E, "ring start"},
        {bd::keyboard_ring_end_ptr, 0x003E, "ring end"},
        {bd::video_columns, 80, "columns"},
        {bd::video_page_size, 0x1000, "page size"},
        {bd::cursor_shape, 0x0607, "cursor lines 6 to 7"},
        {bd::crtc_base_port, 0x03D4, "colour CRT controller"},
    };
    for (const Word& w : words) {
        EXPECT_EQ(read_word(bd::segment, w.offset), w.value) << w.what;
    }
    EXPECT_EQ(read_byte(bd::segment, bd::video_mode), 3);
    EXPECT_EQ(read_byte(bd::segment, bd::active_page), 0);
    EXPECT_EQ(read_byte(bd::segment, bd::keyboard_flags), 0);
    EXPECT_EQ(read_byte(bd::segment, bd::break_flag), 0);
}

// Every interrupt vector leads to an IRET in ROM, except 1Fh, which points at the patterns of
// characters 128..255.
TEST_F(BootTest, InterruptVectorsPointIntoTheRom) {
    for (unsigned vector = 0; vector < 256; ++vector) {
        // A vector takes four bytes, offset first and then segment, so vector 1Fh is read from
        // 0:007Ch.
        uint16_t offset = read_word(0, uint16_t(vector * 4));
        uint16_t segment = read_word(0, uint16_t(vector * 4 + 2));
        EXPECT_EQ(segment, rom::segment) << vector;
        // This vector points at data and is never called as a handler, so no IRET is expected
        // there.
        if (vector == 0x1F) {
            EXPECT_EQ(offset, rom::font_8x8_high);
        } else {
            EXPECT_EQ(read_byte(segment, offset), 0xCF) << "IRET for vector " << vector;
        }
    }
}

// A second power-on forgets everything the first run left behind.
TEST_F(BootTest, BootingAgainStartsAfresh) {
    // One trace is left in each kind of state: ordinary memory, video memory, the DOS arena, the
    // key ring and a byte in the ROM segment.
    write_byte(0x1234, 0x0005, 0x99);
    write_byte(mono_segment, 0x0010, 0x41);
    alloc_paragraphs(0x100);
    push_key(0x1E61);
    write_byte(rom::segment, rom::machine_id, 0x12);
    boot_with(Adapter::vga);
    EXPECT_EQ(read_byte(0x1234, 0x0005), 0);
    // The VGA starts in a colour mode, so the monochrome segment comes back as plain zeros, and
    // only the colour segment is filled with blank cells.
    EXPECT_EQ(read_byte(mono_segment, 0x0010), 0);
    // The arena is a single free block again, and the one paragraph subtracted holds that block's
    // own header.
    EXPECT_EQ(largest_free_block(), dos_memory::arena_end - dos_memory::arena_start - 1);
    EXPECT_FALSE(ring_has_key());
    EXPECT_EQ(read_byte(rom::segment, rom::machine_id), rom::default_machine_id);
    EXPECT_EQ(read_word(colour_segment, 0), 0x0720);
}
