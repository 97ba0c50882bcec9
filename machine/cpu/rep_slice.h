// REP string instructions, cut into slices. The emulator performs a REP MOVS, STOS, LODS, CMPS,
// SCAS, INS or OUTS with its whole count in one step, which may be 65535 (or, with ECX, four
// thousand million) iterations that no instruction limit and no Ctrl-C could interrupt. Before
// such an instruction the count register is lowered to one slice and the rest is held back;
// after it the rest is added again and, while iterations remain, the instruction is run again.
#pragma once

#include <x86emu.h>

#include <cstdint>

namespace machine {

struct RepSlice {
    bool active = false;
    uint32_t instruction_eip = 0;  // of the instruction's first prefix
    uint32_t given = 0;            // iterations the slice was given
    uint32_t held_back = 0;        // iterations taken out of the count register
    bool count_in_ecx = false;     // 32-bit addressing counts in ECX, 16-bit in CX
    bool stops_on_flag = false;    // CMPS and SCAS also end on the zero flag
    bool while_equal = false;      // REPE (F3): they go on while ZF is set; REPNE while clear
};

// The prefix bytes in front of the instruction at CS:EIP, read at most up to the 15 bytes an
// instruction may have; the emulator itself reads prefixes without end, and its disassembly
// text of REP and LOCK prefixes overruns its buffer after a few dozen.
struct InstructionPrefixes {
    unsigned count = 0;
    bool repe = false;
    bool repne = false;
    bool address32 = false;  // the address size, after the code segment's default and 67h
    uint8_t opcode = 0;      // the byte after the prefixes
};
constexpr unsigned longest_instruction = 15;
InstructionPrefixes read_prefixes(const x86emu_t* emu);

// Starts a slice of at most `max_iterations` when the instruction is a REP string instruction;
// the slice stays active until end_rep_slice.
void begin_rep_slice(x86emu_t* emu, const InstructionPrefixes& prefixes, RepSlice& slice,
                     uint32_t max_iterations);

// Ends an active slice after its instruction ran: gives the iterations it performed and puts the
// held-back count into the count register. With `go_on` (the routine still runs) an instruction
// with iterations left is run again from its first prefix.
uint32_t end_rep_slice(x86emu_t* emu, RepSlice& slice, bool go_on);

}  // namespace machine
