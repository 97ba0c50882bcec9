// The functions that ask the PC: keyboard, clock and date, serial port, I/O ports, memory, the
// near heap and the size of a file.
#include <unistd.h>

#include "machine/bios/keyboard.h"
#include "machine/bios/time_of_day.h"
#include "machine/dos/key_check.h"
#include "machine/hardware/clock.h"
#include "machine/hardware/memory.h"
#include "machine/hardware/ports.h"
#include "machine/hardware/serial.h"
#include "pgmrun/line/errors.h"
#include "pgmrun/pc/data_segment.h"
#include "pgmrun/values/builtins.h"
#include "pgmrun/values/named_file.h"

namespace pgmrun {

namespace {

constexpr uint8_t ctrl_c = 3;

constexpr double ticks_per_second = 18.2;
constexpr double ticks_per_ten_seconds = 182;

// The near heap is asked for blocks of these sizes, largest first.
constexpr uint16_t largest_block_tried = 47000;
constexpr uint16_t block_step = 1000;

uint16_t largest_free_block() {
    for (uint16_t size = largest_block_tried; size >= block_step; size -= block_step) {
        if (const uint16_t block = heap_alloc(size); block != 0) {
            heap_free(block);
            return size;
        }
    }
    return 0;
}

}  // namespace

// key(n): the waiting key's code, 0 when none waits; for n other than 0 the key is left waiting.
bool builtin_key() {
    const bool look_only = pop_number() != 0;
    if (screen_readings.read_key == nullptr || !machine::dos_key_check()) return push_number(0);
    const uint8_t code = screen_readings.read_key();
    if (look_only) machine::unget_key();
    if (code == ctrl_c) stop_program();
    return push_number(code);
}

bool builtin_mem() {
    drop_argument();
    return push_number(largest_free_block());
}

// pek(n): the byte at segment %a, offset n.
bool builtin_pek() {
    const uint16_t offset = uint16_t(truncate16(pop_number()));
    const uint16_t segment = uint16_t(truncate16(attempt_count()));
    return push_number(machine::read_byte(segment, offset));
}

bool builtin_inp() {
    return push_number(machine::port_in(uint16_t(truncate16(pop_number()))));
}

// The byte COM1 has received, or the character 0 when none is there.
bool builtin_aux() {
    drop_argument();
    uint8_t c = 0;
    if ((machine::port_in(machine::com1_line_status_port) & machine::line_status::data_ready) != 0)
        c = machine::port_in(machine::com1_receive_port);
    return push_character(c);
}

// The seconds the last answer took.
bool builtin_tim() {
    drop_argument();
    return push_number(double(answer_time) * 10 / ticks_per_ten_seconds);
}

// clk(0): seconds since midnight; clk(1), clk(2), clk(3): year, month and day of the DOS date.
// Any other argument gives 0.
bool builtin_clk() {
    const int16_t which = truncate16(pop_number());
    if (which == 0) return push_number(machine::clock_ticks() / ticks_per_second);
    const machine::Date date = machine::clock_date();
    switch (which) {
        case 1:
            return push_number(date.year);
        case 2:
            return push_number(date.month);
        case 3:
            return push_number(date.day);
        default:
            return push_number(0);
    }
}

// fiz(s): the size of the file named s (not looked for along PIPATH), -1 when it cannot be
// opened. The file is opened for the question alone: the data file of F: is not touched.
bool builtin_fiz() {
    const int64_t size = open_named_file(false);
    if (named_file_handle >= 0) {
        ::close(named_file_handle);
        named_file_handle = -1;
    }
    return push_number(size);
}

}  // namespace pgmrun
