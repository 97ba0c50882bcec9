// Power-on: memory cleared, interrupt vectors, data area and ROM written, every device reset.
#include "machine/bios/bios_data.h"
#include "machine/bios/fonts.h"
#include "machine/bios/keyboard.h"
#include "machine/bios/time_of_day.h"
#include "machine/dos/arena.h"
#include "machine/hardware/memory.h"
#include "machine/hardware/ports.h"
#include "machine/hardware/speaker.h"
#include "machine/machine.h"

namespace machine {

namespace {

namespace bd = bios_data;

constexpr uint16_t dummy_handler = 0xFF53;  // F000:FF53 holds an IRET for unused vectors
constexpr uint8_t iret_opcode = 0xCF;
constexpr uint8_t font_vector = 0x1F;
constexpr uint16_t com1_base_port = 0x0000;  // BIOS data word: I/O base of the first serial port
constexpr uint16_t conventional_kb = 640;
// Equipment word: one printer (bits 14-15), one serial port (bits 9-11); video bits follow the
// adapter.
constexpr uint16_t equipment_base = 0x4000 | 0x0200;

void set_vector(uint8_t vector, uint16_t segment, uint16_t offset) {
    write_word(0, uint16_t(vector * 4), offset);
    write_word(0, uint16_t(vector * 4 + 2), segment);
}

void write_rom(uint8_t machine_id) {
    write_byte(rom::segment, dummy_handler, iret_opcode);
    write_byte(rom::segment, rom::machine_id, machine_id);
    copy_to_far(rom::segment, rom::font_8x8_low, cp437_8x8[0], 128 * 8);
    copy_to_far(rom::segment, rom::font_8x8_high, cp437_8x8[128], 128 * 8);
}

}  // namespace

void boot(const MachineConfig& config) {
    clear_memory();
    for (unsigned vector = 0; vector < 256; ++vector) {
        set_vector(uint8_t(vector), rom::segment, dummy_handler);
    }
    set_vector(font_vector, rom::segment, rom::font_8x8_high);
    write_rom(config.machine_id);

    write_word(bd::segment, com1_base_port, 0x03F8);
    write_word(bd::segment, bd::lpt1_base_port, 0x0378);
    write_word(bd::segment, bd::equipment_word, equipment_base);
    write_word(bd::segment, bd::memory_size_kb, conventional_kb);

    reset_arena();
    reset_keyboard();
    set_clock(config.clock, config.start_date, config.start_ms_of_day);
    reset_tick_count();
    clock_ticks();
    reset_speaker();
    clear_ports();
    register_standard_ports();
    reset_video(config.adapter);
}

}  // namespace machine
