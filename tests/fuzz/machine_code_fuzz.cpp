// V:'s emulator on random machine code: every routine returns, faults, or is stopped at the
// instruction limit, and none can end the process. The first 16 bytes are the registers of the
// call (AX, BX, CX, DX, SI, DI, BP and the flags), the rest the routine.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "machine/bios/host_link.h"
#include "machine/cpu/cpu.h"
#include "machine/hardware/memory.h"
#include "machine/machine.h"

namespace {

constexpr uint16_t code_segment = 0x3000;
constexpr size_t register_bytes = 16;
constexpr size_t largest_routine = 4096;

uint16_t word_at(const uint8_t* data, size_t i) {
    return uint16_t(data[2 * i] | data[2 * i + 1] << 8);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < register_bytes || size > register_bytes + largest_routine) return 0;
    machine::host_link() = machine::HostLink{};
    machine::MachineConfig config;
    config.clock = machine::ClockSource::virtual_time;
    machine::boot(config);
    machine::cpu_settings().instruction_limit = 10000;
    machine::copy_to_far(code_segment, 0, data + register_bytes, uint32_t(size - register_bytes));
    machine::Registers regs;
    regs.ax = word_at(data, 0);
    regs.bx = word_at(data, 1);
    regs.cx = word_at(data, 2);
    regs.dx = word_at(data, 3);
    regs.si = word_at(data, 4);
    regs.di = word_at(data, 5);
    regs.bp = word_at(data, 6);
    regs.carry = (data[14] & 1) != 0;
    regs.zero = (data[14] & 2) != 0;
    machine::call_far(code_segment, 0, regs);
    return 0;
}
