// The x86 processor over libx86emu: memory, ports and the BIOS interrupts wired in, limits and
// breaks.
#include "machine/cpu/cpu.h"

#include <setjmp.h>
#include <signal.h>
#include <x86emu.h>

#include <memory>

#include "machine/bios/host_link.h"
#include "machine/bios/keyboard.h"
#include "machine/cpu/rep_slice.h"
#include "machine/hardware/memory.h"
#include "machine/hardware/ports.h"

namespace machine {

namespace {

// The routine's stack lies in memory DOS would use for itself, below the arena; its far
// return comes back to an address in the ROM that no code occupies.
constexpr uint16_t stack_segment = 0x0700;
constexpr uint16_t stack_top = 0x1000;
constexpr uint16_t return_segment = 0xF000;
constexpr uint16_t return_offset = 0xFF50;
constexpr uint32_t initial_flags = 0x0202;  // interrupts enabled, bit 1 always set
constexpr uint32_t carry_flag = 0x0001;
constexpr uint32_t zero_flag = 0x0040;
constexpr uint32_t instructions_between_activity = 256;
// Iterations of a REP string instruction run in one step: each counts as an instruction.
constexpr uint32_t rep_slice_iterations = instructions_between_activity;

struct Run {
    uint64_t executed = 0;
    uint64_t next_activity = instructions_between_activity;
    uint64_t next_break_check = 0;
    RepSlice rep;
    bool finished = false;
    CpuResult result = CpuResult::returned;
};

CpuSettings settings;
Run run;

struct EmulatorDeleter {
    void operator()(x86emu_t* emu) const { x86emu_done(emu); }
};
std::unique_ptr<x86emu_t, EmulatorDeleter> emulator;

void finish(CpuResult result) {
    run.finished = true;
    run.result = result;
}

unsigned bytes_of(unsigned type) {
    switch (type & 0xFF) {
        case X86EMU_MEMIO_16:
            return 2;
        case X86EMU_MEMIO_32:
            return 4;
        default:
            return 1;
    }
}

// A value of `bytes` bytes, little-endian: byte i is read_byte(i).
template <typename ReadByte>
u32 gather_bytes(unsigned bytes, ReadByte read_byte) {
    u32 value = 0;
    for (unsigned i = 0; i < bytes; ++i)
        value |= u32(read_byte(i)) << (8 * i);
    return value;
}

// The converse: write_byte(i, byte i of the value).
template <typename WriteByte>
void scatter_bytes(unsigned bytes, u32 value, WriteByte write_byte) {
    for (unsigned i = 0; i < bytes; ++i)
        write_byte(i, uint8_t(value >> (8 * i)));
}

// Every access the processor makes comes here: memory wraps inside the 1 MiB, ports go to the
// bus a byte at a time.
unsigned on_access(x86emu_t*, u32 address, u32* value, unsigned type) {
    unsigned bytes = bytes_of(type);
    switch (type & ~0xFFu) {
        case X86EMU_MEMIO_W:
            scatter_bytes(bytes, *value,
                          [&](unsigned i, uint8_t b) { write_linear(address + i, b); });
            break;
        case X86EMU_MEMIO_I:
            *value =
                gather_bytes(bytes, [&](unsigned i) { return port_in(uint16_t(address + i)); });
            break;
        case X86EMU_MEMIO_O:
            scatter_bytes(bytes, *value,
                          [&](unsigned i, uint8_t b) { port_out(uint16_t(address + i), b); });
            break;
        default:  // read and instruction fetch
            *value = gather_bytes(bytes, [&](unsigned i) { return read_linear(address + i); });
    }
    return 0;
}

Registers registers_of(const x86emu_t* emu) {
    const x86emu_regs_t& x = emu->x86;
    Registers r;
    r.ax = x.R_AX;
    r.bx = x.R_BX;
    r.cx = x.R_CX;
    r.dx = x.R_DX;
    r.si = x.R_SI;
    r.di = x.R_DI;
    r.bp = x.R_BP;
    r.sp = x.R_SP;
    r.ds = x.R_DS;
    r.es = x.R_ES;
    r.carry = (x.R_FLG & carry_flag) != 0;
    r.zero = (x.R_FLG & zero_flag) != 0;
    return r;
}

void load_registers(x86emu_t* emu, const Registers& r) {
    x86emu_regs_t& x = emu->x86;
    x.R_EAX = r.ax;
    x.R_EBX = r.bx;
    x.R_ECX = r.cx;
    x.R_EDX = r.dx;
    x.R_ESI = r.si;
    x.R_EDI = r.di;
    x.R_EBP = r.bp;
    x86emu_set_seg_register(emu, x.R_DS_SEL, r.ds);
    x86emu_set_seg_register(emu, x.R_ES_SEL, r.es);
    x.R_FLG = (x.R_FLG & ~(carry_flag | zero_flag)) | (r.carry ? carry_flag : 0) |
              (r.zero ? zero_flag : 0);
}

int on_interrupt(x86emu_t* emu, u8 vector, unsigned type) {
    bool software = (type & 0xFF) == INTR_TYPE_SOFT && (type & INTR_MODE_RESTART) == 0;
    if (!software) {
        finish(CpuResult::fault);
        return 1;
    }
    Registers r = registers_of(emu);
    if (bios_interrupt(vector, r)) load_registers(emu, r);
    return 1;
}

// The instruction before ran as a slice of a REP string instruction: its iterations count.
void end_slice(x86emu_t* emu) {
    uint32_t performed = end_rep_slice(emu, run.rep, !run.finished);
    if (performed > 1) run.executed += performed - 1;
}

// Runs before every instruction: the return to our address, the limit and the host's Ctrl-C.
int before_instruction(x86emu_t* emu) {
    end_slice(emu);
    if (run.finished) return 1;
    if (emu->x86.R_CS == return_segment && emu->x86.R_IP == return_offset) {
        finish(CpuResult::returned);
        return 1;
    }
    if (++run.executed > settings.instruction_limit) {
        finish(CpuResult::instruction_limit);
        return 1;
    }
    if (run.executed >= run.next_activity) {
        run.next_activity = run.executed + instructions_between_activity;
        note_activity();
    }
    if (run.executed >= run.next_break_check) {
        run.next_break_check = run.executed + settings.instructions_between_break_checks;
        HostLink& link = host_link();
        if (link.poll_input != nullptr) link.poll_input(false);
        if (take_break_request()) {
            finish(CpuResult::broken);
            return 1;
        }
    }
    const InstructionPrefixes prefixes = read_prefixes(emu);
    // An instruction longer than 15 bytes raises the general protection fault.
    if (prefixes.count >= longest_instruction) {
        finish(CpuResult::fault);
        return 1;
    }
    begin_rep_slice(emu, prefixes, run.rep, rep_slice_iterations);
    return 0;
}

// The emulator divides with the host's own division, and the divisions that raise the PC's
// divide error because their quotient does not fit (AAM 0; IDIV of the most negative dividend
// by -1, in 16 and 32 bits) trap on the host as well. Such a trap ends the routine as its
// divide error does; the emulator is reset before its next run.
sigjmp_buf host_trap;

void on_host_trap(int) {
    siglongjmp(host_trap, 1);
}

// False when the host trapped.
bool run_guarded(x86emu_t* emu) {
    struct sigaction action {};
    struct sigaction previous {};
    action.sa_handler = on_host_trap;
    sigemptyset(&action.sa_mask);
    sigaction(SIGFPE, &action, &previous);
    volatile bool completed = false;
    if (sigsetjmp(host_trap, 1) == 0) {
        x86emu_run(emu, 0);
        completed = true;
    }
    sigaction(SIGFPE, &previous, nullptr);
    return completed;
}

x86emu_t* processor() {
    if (!emulator) {
        emulator.reset(x86emu_new(X86EMU_PERM_RWX, X86EMU_PERM_RW));
        x86emu_set_memio_handler(emulator.get(), on_access);
        x86emu_set_intr_handler(emulator.get(), on_interrupt);
        x86emu_set_code_handler(emulator.get(), before_instruction);
    }
    return emulator.get();
}

}  // namespace

CpuSettings& cpu_settings() {
    return settings;
}

CpuResult call_far(uint16_t segment, uint16_t offset, Registers& regs) {
    x86emu_t* emu = processor();
    x86emu_reset(emu);
    Registers entry = regs;
    entry.ds = segment;
    entry.es = segment;
    load_registers(emu, entry);
    emu->x86.R_FLG = initial_flags | (emu->x86.R_FLG & (carry_flag | zero_flag));
    x86emu_set_seg_register(emu, emu->x86.R_CS_SEL, segment);
    emu->x86.R_EIP = offset;
    x86emu_set_seg_register(emu, emu->x86.R_SS_SEL, stack_segment);
    uint16_t sp = uint16_t(stack_top - 4);
    write_word(stack_segment, sp, return_offset);
    write_word(stack_segment, uint16_t(sp + 2), return_segment);
    emu->x86.R_ESP = sp;

    run = Run{};
    run.next_break_check = settings.instructions_between_break_checks;
    // A HLT also ends x86emu_run; the routine then simply goes on, as after the next interrupt.
    while (!run.finished) {
        uint64_t before = run.executed;
        if (!run_guarded(emu)) finish(CpuResult::fault);
        end_slice(emu);
        if (!run.finished && run.executed == before) finish(CpuResult::fault);
    }
    regs = registers_of(emu);
    return run.result;
}

}  // namespace machine
