// Machine code on the emulated processor: memory, ports, interrupts, limits and breaks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "machine/bios/graphics_services.h"
#include "machine/bios/keyboard.h"
#include "machine/bios/video.h"
#include "machine/cpu/cpu.h"
#include "machine/hardware/memory.h"
#include "machine/hardware/ports.h"
#include "machine/hardware/speaker.h"
#include "tests/machine/boot_fixture.h"

using namespace machine;

namespace {

constexpr uint16_t code_segment = 0x3000;

CpuResult run_code(const std::vector<uint8_t>& code, Registers& regs) {
    copy_to_far(code_segment, 0, code.data(), uint32_t(code.size()));
    return call_far(code_segment, 0, regs);
}

int polls_before_ctrl_c = 0;
void type_ctrl_c_later(bool) {
    if (--polls_before_ctrl_c == 0) {
        push_key(0x1E61);
        push_key(key_word::ctrl_c);
    }
}

const char* result_name(CpuResult r) {
    switch (r) {
        case CpuResult::returned:
            return "returned";
        case CpuResult::instruction_limit:
            return "instruction_limit";
        case CpuResult::broken:
            return "broken";
        case CpuResult::fault:
            return "fault";
    }
    return "?";
}

std::vector<std::pair<uint16_t, uint8_t>> port_writes;
uint8_t port_low_byte(uint16_t port) {
    return uint8_t(0x10 + (port & 0xFF));
}
void record_port_write(uint16_t port, uint8_t value) {
    port_writes.emplace_back(port, value);
}

}  // namespace

struct CpuTest : BootedMachine {
    CpuSettings saved{};
    void SetUp() override {
        BootedMachine::SetUp();
        saved = cpu_settings();
        cpu_settings().instruction_limit = 200000;
        cpu_settings().instructions_between_break_checks = 1000;
    }
    void TearDown() override { cpu_settings() = saved; }
};

TEST_F(CpuTest, RoutineWritesIntoVideoMemoryAndReturns) {
    Registers regs;
    CpuResult result = run_code(
        {
            0xB8, 0x00, 0xB8,              // mov ax, B800h
            0x8E, 0xC0,                    // mov es, ax
            0x26, 0xC7, 0x06, 0x00, 0x00,  // mov word es:[0000], 1F41h
            0x41, 0x1F,                    //
            0xCB,                          // retf
        },
        regs);
    EXPECT_EQ(result, CpuResult::returned);
    EXPECT_EQ(read_word(colour_segment, 0), 0x1F41);
    uint16_t cell = read_word(text_view().segment, text_view().start_offset);
    EXPECT_EQ(cell, 0x1F41) << "the front-end sees it";
}

TEST_F(CpuTest, RoutineThatNeverReturnsIsStopped) {
    Registers regs;
    EXPECT_EQ(run_code({0xEB, 0xFE}, regs), CpuResult::instruction_limit);  // jmp $
}

TEST_F(CpuTest, CtrlCFromTheHostStopsARunawayRoutine) {
    host_link().poll_input = type_ctrl_c_later;
    polls_before_ctrl_c = 3;
    Registers regs;
    EXPECT_EQ(run_code({0xEB, 0xFE}, regs), CpuResult::broken);
    EXPECT_FALSE(ring_has_key()) << "the Ctrl-C and the keys before it are taken";
}

// Small routines whose result shows in AX.
TEST_F(CpuTest, RegistersInterruptsAndPorts) {
    struct Case {
        const char* what;
        std::vector<uint8_t> code;
        uint16_t ax;
        CpuResult result;
    };
    const Case cases[] = {
        {"DS and ES are the code segment",
         {0x8C, 0xD8, 0x8C, 0xC3, 0x29, 0xD8, 0x8C, 0xD8, 0xCB},
         code_segment,
         CpuResult::returned},  // mov ax,ds; mov bx,es; sub ax,bx; mov ax,ds; retf
        {"int 21h returns at once",
         {0xB4, 0x4C, 0xCD, 0x21, 0xB8, 0x05, 0x00, 0xCB},  // mov ah,4Ch; int 21h; mov ax,5; retf
         0x0005,
         CpuResult::returned},
        {"int 16h reads the ring",
         {0xB4, 0x00, 0xCD, 0x16, 0xCB},  // mov ah,0; int 16h; retf
         0x1C0D,
         CpuResult::returned},
        {"int 10h reads the mode",
         {0xB4, 0x0F, 0xCD, 0x10, 0xCB},  // mov ah,0Fh; int 10h; retf
         0x5003,
         CpuResult::returned},
        {"int 1Ah AH=02h clears the carry flag",
         {0xF9, 0xB4, 0x02, 0xCD, 0x1A, 0x19, 0xC0, 0xCB},  // stc; mov ah,2; int 1Ah; sbb ax,ax
         0x0000,
         CpuResult::returned},
        {"a port nobody owns reads FFh",
         {0xBA, 0x00, 0x03, 0x31, 0xC0, 0xEC, 0xCB},  // mov dx,300h; xor ax,ax; in al,dx; retf
         0x00FF,
         CpuResult::returned},
        {"a word across the segment's end",
         {0xC7, 0x06, 0xFF, 0xFF, 0x34, 0x12, 0xCB},  // mov word [FFFFh], 1234h; retf
         0,
         CpuResult::fault},
        {"division by zero",
         {0x31, 0xC9, 0xF7, 0xF1, 0xCB},  // xor cx,cx; div cx; retf
         0,
         CpuResult::fault},
        {"aam 0 is a divide error", {0xD4, 0x00, 0xCB}, 0, CpuResult::fault},
        {"an instruction longer than 15 bytes faults", std::vector<uint8_t>(600, 0xF3), 0,
         CpuResult::fault},  // the emulator's own decoding of so many prefixes broke the heap
        {"idiv of 8000:0000h by -1 is a divide error",
         {0xBA, 0x00, 0x80, 0x31, 0xC0, 0xBB, 0xFF, 0xFF, 0xF7, 0xFB, 0xCB},
         0,
         CpuResult::fault},  // mov dx,8000h; xor ax,ax; mov bx,-1; idiv bx; retf
        {"idiv of -2^63 by -1 is a divide error",
         {0x66, 0x31, 0xC0,                    // xor eax,eax
          0x66, 0xBA, 0xFF, 0xFF, 0xFF, 0x7F,  // mov edx,7FFFFFFFh
          0x66, 0x42,                          // inc edx
          0x66, 0x31, 0xDB, 0x66, 0x4B,        // xor ebx,ebx; dec ebx
          0x66, 0xF7, 0xFB, 0xCB},             // idiv ebx; retf
         0,
         CpuResult::fault},
        {"idiv that fits goes on",
         {0xBA, 0xFF, 0xFF, 0xB8, 0xF9, 0xFF, 0xBB, 0xFE, 0xFF, 0xF7, 0xFB, 0xCB},
         3,
         CpuResult::returned},  // mov dx,-1; mov ax,-7; mov bx,-2; idiv bx; retf
        {"aam 10 splits the digits",
         {0xB0, 0x2A, 0xD4, 0x0A, 0xCB},  // mov al,42; aam; retf
         0x0402,
         CpuResult::returned},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        boot_with(Adapter::vga);
        push_key(0x1C0D);
        Registers regs;
        CpuResult result = run_code(c.code, regs);
        EXPECT_EQ(result, c.result) << result_name(result);
        if (c.result == CpuResult::returned) {
            EXPECT_EQ(regs.ax, c.ax);
        }
    }
}

TEST_F(CpuTest, AddressesWrapAtOneMegabyte) {
    Registers regs;
    CpuResult result = run_code(
        {
            0xB8, 0xFF, 0xFF,        // mov ax, FFFFh
            0x8E, 0xD8,              // mov ds, ax
            0xC6, 0x06, 0x20, 0x00,  // mov byte [0020h], 77h   -> linear 10010h
            0x77,                    //
            0xC7, 0x06, 0xFE, 0xFF,  // mov word [FFFEh], 1234h -> linear 10FFEEh, 10FFEFh
            0x34, 0x12,              //
            0xCB,                    // retf
        },
        regs);
    EXPECT_EQ(result, CpuResult::returned);
    EXPECT_EQ(read_linear(0x00010), 0x77);
    EXPECT_EQ(read_linear(0x0FFEE), 0x34);
    EXPECT_EQ(read_linear(0x0FFEF), 0x12);
}

TEST_F(CpuTest, SpeakerPortsAreReachedFromMachineCode) {
    Registers regs;
    CpuResult result = run_code(
        {
            0xB0, 0xB6, 0xE6, 0x43,  // mov al,B6h; out 43h,al
            0xB0, 0x96, 0xE6, 0x42,  // mov al,96h; out 42h,al
            0xB0, 0x0A, 0xE6, 0x42,  // mov al,0Ah; out 42h,al
            0xE4, 0x61, 0x0C, 0x03,  // in al,61h; or al,3
            0xE6, 0x61, 0xCB,        // out 61h,al; retf
        },
        regs);
    EXPECT_EQ(result, CpuResult::returned);
    EXPECT_NEAR(speaker_frequency_hz(), 1193182.0 / 2710, 0.01);
}

TEST_F(CpuTest, HaltGoesOnWithTheNextInstruction) {
    Registers regs;
    EXPECT_EQ(run_code({0xF4, 0xB8, 0x09, 0x00, 0xCB}, regs), CpuResult::returned);
    EXPECT_EQ(regs.ax, 9);
}

TEST_F(CpuTest, WordPortAccessesGoToTwoPortsLowByteFirst) {
    register_port(0x300, port_low_byte, record_port_write);
    register_port(0x301, port_low_byte, record_port_write);
    port_writes.clear();
    Registers regs;
    CpuResult result = run_code(
        {
            0xBA, 0x00, 0x03,  // mov dx, 300h
            0xB8, 0xCD, 0xAB,  // mov ax, ABCDh
            0xEF,              // out dx, ax
            0x31, 0xC0,        // xor ax, ax
            0xED,              // in ax, dx
            0xCB,              // retf
        },
        regs);
    EXPECT_EQ(result, CpuResult::returned);
    using Write = std::pair<uint16_t, uint8_t>;
    EXPECT_EQ(port_writes, (std::vector<Write>{{0x300, 0xCD}, {0x301, 0xAB}}));
    EXPECT_EQ(regs.ax, 0x1110);
}

// REP string instructions count one instruction per iteration and keep the results of a run
// that is not cut into pieces.
TEST_F(CpuTest, RepStringInstructionsCountEveryIteration) {
    struct Case {
        const char* what;
        std::vector<uint8_t> code;
        uint64_t limit;
        CpuResult result;
    };
    const Case cases[] = {
        {"65535 LODSB pass a limit of 1000",
         {0xB9, 0xFF, 0xFF, 0xF3, 0xAC, 0xCB},  // mov cx,FFFFh; rep lodsb; retf
         1000,
         CpuResult::instruction_limit},
        {"and end within a limit of 65540",
         {0xB9, 0xFF, 0xFF, 0xF3, 0xAC, 0xCB},
         65540,
         CpuResult::returned},
        {"a 32-bit count in ECX",
         {0x66, 0xB9, 0x00, 0x00, 0x01, 0x00,  // mov ecx,10000h
          0x67, 0xF3, 0xAC, 0xCB},             // a32 rep lodsb; retf
         60000,
         CpuResult::instruction_limit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cpu_settings().instruction_limit = c.limit;
        Registers regs;
        EXPECT_EQ(run_code(c.code, regs), c.result);
    }
}

TEST_F(CpuTest, RepStringInstructionsKeepTheirResults) {
    constexpr uint16_t data_segment = 0x4000;
    struct Case {
        const char* what;
        std::vector<uint8_t> code;
        uint16_t al, cx, si, di;
        bool copies = false;
    };
    // DS is moved to the data segment, where 5000 bytes 'a' are followed by 'b', and ES:DI
    // points at 6000 in it.
    const std::vector<uint8_t> prologue = {
        0xB8, 0x00, 0x40, 0x8E, 0xD8, 0x8E, 0xC0,  // mov ax,4000h; mov ds,ax; mov es,ax
        0x31, 0xF6, 0xBF, 0x70, 0x17, 0xFC,        // xor si,si; mov di,6000; cld
    };
    const Case cases[] = {
        {"REP MOVSB copies 5001 bytes",
         {0xB9, 0x89, 0x13, 0xF3, 0xA4, 0x31, 0xC0, 0xCB},  // mov cx,5001; rep movsb; xor ax,ax
         0,
         0,
         5001,
         6000 + 5001,
         true},
        {"REPE CMPSB stops at the first difference",
         {0xBF, 0x00, 0x20, 0xB9, 0x10, 0x27, 0xF3, 0xA6,  // mov di,2000h; mov cx,10000; repe cmpsb
          0x31, 0xC0, 0xCB},                               // xor ax,ax; retf
         0,
         10000 - 5001,
         5001,
         0x2000 + 5001},
        {"REPNE SCASB finds the b",
         {0x31, 0xFF, 0xB0, 0x62, 0xB9, 0x10, 0x27, 0xF2, 0xAE,  // xor di,di; mov al,'b'; mov
          0xCB},                                                 // cx,10000; repne scasb; retf
         0x0062,
         10000 - 5001,
         0,
         5001},
        {"REP STOSW with CX 0 does nothing",
         {0x31, 0xC9, 0xF3, 0xAB, 0x31, 0xC0, 0xCB},  // xor cx,cx; rep stosw; xor ax,ax; retf
         0,
         0,
         0,
         6000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> block(0x2000 + 5001, 'a');
        block[5000] = 'b';
        block[0x2000 + 5000] = 'c';
        copy_to_far(data_segment, 0, block.data(), uint32_t(block.size()));
        std::vector<uint8_t> code = prologue;
        code.insert(code.end(), c.code.begin(), c.code.end());
        Registers regs;
        ASSERT_EQ(run_code(code, regs), CpuResult::returned);
        EXPECT_EQ(regs.ax & 0xFF, c.al);
        EXPECT_EQ(regs.cx, c.cx);
        EXPECT_EQ(regs.si, c.si);
        EXPECT_EQ(regs.di, c.di);
        if (c.copies) {
            EXPECT_EQ(read_byte(data_segment, 6000 + 5000), 'b') << "the copy's last byte";
        }
    }
}

// The processor reaches the planes through the graphics controller, as on the adapter.
TEST_F(CpuTest, RoutineDrawsThroughTheGraphicsController) {
    set_video_mode(0x12);
    const std::vector<uint8_t> code = {
        0xB8, 0x00, 0xA0,                    // mov ax, A000h
        0x8E, 0xC0,                          // mov es, ax
        0xBA, 0xCE, 0x03,                    // mov dx, 3CEh
        0xB8, 0x01, 0x0F,                    // mov ax, 0F01h: enable set/reset on every plane
        0xEF,                                // out dx, ax
        0xB8, 0x00, 0x09,                    // mov ax, 0900h: set/reset colour 9
        0xEF,                                // out dx, ax
        0x26, 0xC6, 0x06, 0x00, 0x00, 0xF0,  // mov byte [es:0], F0h
        0x26, 0xA0, 0x00, 0x00,              // mov al, [es:0]: plane 0
        0xCB,                                // retf
    };
    Registers regs;
    ASSERT_EQ(run_code(code, regs), CpuResult::returned);
    EXPECT_EQ(regs.al(), 0xFF) << "set/reset writes every bit, whatever the data";
    for (uint16_t x = 0; x < 8; ++x)
        EXPECT_EQ(read_dot(0, x, 0), 9) << x;
}
