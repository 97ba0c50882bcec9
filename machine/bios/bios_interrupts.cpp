// The BIOS interrupts 16h (keyboard), 17h (printer) and 1Ah (time of day) by registers.
#include "machine/bios/bios_data.h"
#include "machine/bios/keyboard.h"
#include "machine/bios/registers.h"
#include "machine/bios/time_of_day.h"
#include "machine/bios/video.h"
#include "machine/hardware/memory.h"
#include "machine/hardware/printer.h"

namespace machine {

namespace {

namespace bd = bios_data;

uint8_t bcd(unsigned value) {
    return uint8_t((value / 10 % 10) << 4 | value % 10);
}

// Interrupt 16h: AH=00h/10h read, 01h/11h check (ZF set when none), 02h/12h shift flags,
// 05h store a key word (AL=1 when the ring is full).
bool keyboard_interrupt(Registers& r) {
    switch (r.ah()) {
        case 0x00:
        case 0x10:
            r.ax = read_key();
            return true;
        case 0x01:
        case 0x11:
            r.zero = !key_available();
            if (!r.zero) r.ax = peek_key();
            return true;
        case 0x02:
        case 0x12:
            r.set_al(read_byte(bd::segment, bd::keyboard_flags));
            return true;
        case 0x05:
            r.set_al(push_key(r.cx) ? 0 : 1);
            return true;
        default:
            return false;
    }
}

// Interrupt 17h for printer 0 (DX): AH=00h print AL, 01h initialise, 02h status; AH = status.
bool printer_interrupt(Registers& r) {
    if (r.dx != 0) return false;
    switch (r.ah()) {
        case 0x00:
            r.set_ah(printer_write(r.al()));
            return true;
        case 0x01:
        case 0x02:
            r.set_ah(printer_status_byte());
            return true;
        default:
            return false;
    }
}

// Interrupt 1Ah: AH=00h tick count in CX:DX with the midnight flag in AL (read clears it),
// 02h real-time clock time and 04h date in BCD.
bool time_interrupt(Registers& r) {
    switch (r.ah()) {
        case 0x00: {
            uint32_t ticks = clock_ticks();
            r.cx = uint16_t(ticks >> 16);
            r.dx = uint16_t(ticks);
            r.set_al(read_byte(bd::segment, bd::midnight_flag));
            write_byte(bd::segment, bd::midnight_flag, 0);
            return true;
        }
        case 0x02: {
            uint64_t seconds = clock_now_ms() % ms_per_day / 1000;
            r.set_ch(bcd(unsigned(seconds / 3600)));
            r.set_cl(bcd(unsigned(seconds / 60 % 60)));
            r.set_dh(bcd(unsigned(seconds % 60)));
            r.set_dl(0);
            r.carry = false;
            return true;
        }
        case 0x04: {
            Date date = clock_date();
            r.set_ch(bcd(date.year / 100u));
            r.set_cl(bcd(date.year % 100u));
            r.set_dh(bcd(date.month));
            r.set_dl(bcd(date.day));
            r.carry = false;
            return true;
        }
        default:
            return false;
    }
}

}  // namespace

bool bios_interrupt(uint8_t vector, Registers& regs) {
    switch (vector) {
        case 0x10:
            return video_interrupt(regs);
        case 0x16:
            return keyboard_interrupt(regs);
        case 0x17:
            return printer_interrupt(regs);
        case 0x1A:
            return time_interrupt(regs);
        default:
            return false;
    }
}

}  // namespace machine
