// Cutting REP string instructions into slices that the instruction limit and Ctrl-C can stop.
#include "machine/cpu/rep_slice.h"

#include "machine/hardware/memory.h"

namespace machine {

namespace {

constexpr uint32_t zero_flag = 0x0040;

// 6C-6F are INS and OUTS, A4-A7 MOVS and CMPS, AA-AF STOS, LODS and SCAS; A8 and A9 in between are
// TEST and stay out.
bool is_string_opcode(uint8_t op) {
    return (op >= 0x6C && op <= 0x6F) || (op >= 0xA4 && op <= 0xA7) || (op >= 0xAA && op <= 0xAF);
}

bool is_compare_or_scan(uint8_t op) {
    return op == 0xA6 || op == 0xA7 || op == 0xAE || op == 0xAF;
}

uint32_t count_register(const x86emu_t* emu, const RepSlice& slice) {
    return slice.count_in_ecx ? emu->x86.R_ECX : emu->x86.R_CX;
}

void set_count_register(x86emu_t* emu, const RepSlice& slice, uint32_t count) {
    if (slice.count_in_ecx) {
        emu->x86.R_ECX = count;
    } else {
        // The upper half of ECX keeps its value under 16-bit addressing.
        emu->x86.R_CX = uint16_t(count);
    }
}

}  // namespace

InstructionPrefixes read_prefixes(const x86emu_t* emu) {
    const bool code32 = ACC_D(emu->x86.R_CS_ACC) != 0;
    const uint32_t eip = emu->x86.R_EIP;
    auto byte_at = [&](unsigned i) {
        // Outside 32-bit code the offset wraps within 64 KiB: the byte after FFFF is read at 0000.
        const uint32_t offset = code32 ? eip + i : uint16_t(eip + i);
        return read_linear(emu->x86.R_CS_BASE + offset);
    };
    InstructionPrefixes p;
    p.address32 = code32;
    for (p.opcode = byte_at(0); p.count < longest_instruction; p.opcode = byte_at(++p.count)) {
        const uint8_t op = p.opcode;
        if (op == 0xF3) {
            p.repe = true;
        } else if (op == 0xF2) {
            p.repne = true;
        } else if (op == 0x67) {
            p.address32 = !p.address32;
        } else if (op != 0x26 && op != 0x2E && op != 0x36 && op != 0x3E && op != 0x64 &&
                   op != 0x65 && op != 0x66 && op != 0xF0) {
            break;
        }
    }
    return p;
}

void begin_rep_slice(x86emu_t* emu, const InstructionPrefixes& prefixes, RepSlice& slice,
                     uint32_t max_iterations) {
    if (!(prefixes.repe || prefixes.repne) || !is_string_opcode(prefixes.opcode)) return;

    slice = RepSlice{};
    slice.instruction_eip = emu->x86.R_EIP;
    slice.count_in_ecx = prefixes.address32;
    slice.stops_on_flag = is_compare_or_scan(prefixes.opcode);
    slice.while_equal = prefixes.repe;  // with both prefixes the emulator takes REPE
    const uint32_t count = count_register(emu, slice);
    // CX = 1000 with a limit of 256 gives 256 and holds back 744; the following slices hold back
    // 488, 232 and 0.
    slice.given = count < max_iterations ? count : max_iterations;
    slice.held_back = count - slice.given;
    set_count_register(emu, slice, slice.given);
    slice.active = true;
}

uint32_t end_rep_slice(x86emu_t* emu, RepSlice& slice, bool go_on) {
    // Clearing `active` makes a second call do nothing, so the held-back count is not added twice.
    if (!slice.active) return 0;
    slice.active = false;
    const uint32_t left = count_register(emu, slice);
    // With 256 given and 744 held back, a REPE CMPS that ends on its 10th iteration leaves 246: 10
    // were performed and CX becomes 990.
    const uint32_t performed = slice.given - left;
    set_count_register(emu, slice, left + slice.held_back);
    // A mismatch on the slice's last iteration also leaves 0, so only the flag shows that the
    // instruction is over and must not run again.
    const bool flag_says_go_on =
        !slice.stops_on_flag || ((emu->x86.R_FLG & zero_flag) != 0) == slice.while_equal;
    if (go_on && slice.held_back > 0 && left == 0 && flag_says_go_on) {
        emu->x86.R_EIP = slice.instruction_eip;
    }
    return performed;
}

}  // namespace machine
