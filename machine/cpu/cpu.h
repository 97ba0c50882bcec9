// An x86 processor for machine code that programs call. Memory is the machine's 1 MiB address
// space (addresses wrap at 20 bits), I/O goes to the port bus, and software interrupts 10h, 16h,
// 17h and 1Ah go to the machine's BIOS services; every other software interrupt returns at once.
#pragma once

#include <cstdint>

#include "machine/bios/registers.h"

namespace machine {

enum class CpuResult {
    returned,           // the routine ended with its far return
    instruction_limit,  // stopped after cpu_settings().instruction_limit instructions
    broken,             // stopped by Ctrl-C or Ctrl-Break
    fault,              // stopped at a processor exception (division by zero, bad opcode...)
};

struct CpuSettings {
    uint64_t instruction_limit = 50'000'000;
    uint32_t instructions_between_break_checks = 65536;
};

CpuSettings& cpu_settings();

// Far call to segment:offset with DS = ES = segment and the other registers from `regs`, on a
// stack of the machine's own; the return address is ours, so the routine's far return ends the
// run. `regs` receives the registers the routine leaves.
CpuResult call_far(uint16_t segment, uint16_t offset, Registers& regs);

}  // namespace machine
