#include <gtest/gtest.h>

#include <string>
#include <vector>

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
        push_key(ctrl_c_key);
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
