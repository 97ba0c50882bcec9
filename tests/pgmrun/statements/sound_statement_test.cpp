// S: as the speaker ports see it: the exact sequence of writes for notes, rests and repetitions.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "machine/hardware/ports.h"
#include "machine/machine.h"
#include "pgmrun/line/labels.h"
#include "pgmrun/line/options.h"
#include "pgmrun/line/statement.h"
#include "pgmrun/pc/data_segment.h"
#include "pgmrun/statements/handlers.h"
#include "pgmrun/pc/speed.h"
#include "pgmrun/values/values.h"

#include "tests/pgmrun/started_interpreter.h"

namespace pgmrun {
namespace {

struct PortWrite {
    uint16_t port;
    uint8_t value;
    bool operator==(const PortWrite&) const = default;
};

std::vector<PortWrite> writes;
constexpr uint8_t speaker_found = 0x4C;  // bits the statement must give back as it found them

uint8_t speaker_read(uint16_t) {
    return speaker_found;
}
void record_write(uint16_t port, uint8_t value) {
    writes.push_back({port, value});
}

class SoundStatement : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(start_interpreter(virtual_clock()));
        options.ignore_errors = true;
        speed_constant_sound = 0;  // no time passes: only the port writes count here
        machine::register_port(0x42, nullptr, record_write);
        machine::register_port(0x43, nullptr, record_write);
        machine::register_port(0x61, speaker_read, record_write);
        writes.clear();
    }

    void run(const char* operand) {
        put_statement("S:", operand);
        sound_statement(statement_at_scan());
    }

    // The writes of one note of divisor `divisor`.
    static std::vector<PortWrite> note(uint16_t divisor) {
        std::vector<PortWrite> w = {
            {0x43, 0xB6}, {0x42, uint8_t(divisor)}, {0x42, uint8_t(divisor >> 8)}};
        if (divisor != 0) w.push_back({0x61, speaker_found | 3});
        w.push_back({0x61, speaker_found});
        return w;
    }
    static std::vector<PortWrite> notes(std::initializer_list<uint16_t> divisors) {
        std::vector<PortWrite> all;
        for (uint16_t d : divisors) {
            std::vector<PortWrite> one = note(d);
            all.insert(all.end(), one.begin(), one.end());
        }
        all.push_back({0x61, speaker_found});  // the speaker as it was found, at the end
        return all;
    }
};

TEST_F(SoundStatement, PortSequences) {
    struct Case {
        const char* operand;
        std::vector<PortWrite> expected;
    };
    const Case cases[] = {
        {"271,9;0,9;271,9", notes({2710, 0, 2710})},
        {"*3(271,4;300)", notes({2710, 3000, 2710, 3000, 2710, 3000})},
        {"*2(100)*2(200)", notes({1000, 1000, 2000, 2000})},
        {"2047", notes({20470})},
        {"2048;2049", notes({0, 10})},  // only the low 11 bits of a note count
        {")100", notes({1000})},        // a closing mark without a count repeats nothing
        {"", notes({})},
        // A note that cannot be read plays as -9999 (low 11 bits 241) and ends the statement.
        {"?100", notes({2410})},
        {"100;?;200", notes({1000, 2410})},
        {"100;(1+2;200", notes({1000, 2410})},    // also when the evaluator read part of it
        {"100;1+;200", notes({1000, 10, 2410})},  // a run of digits is a note by itself
    };
    for (const Case& c : cases) {
        writes.clear();
        run(c.operand);
        EXPECT_EQ(writes, c.expected) << "S:" << c.operand;
    }
}

TEST_F(SoundStatement, DurationsCarryOverAndAreCountedInUnitsOfOneTick) {
    speed_constant_sound = 1;
    double unit_ms = sound_unit_ms() / speed_constant_sound;
    speed_constant_sound = uint16_t(54.9 / unit_ms + 0.5);  // one unit about one clock tick
    struct Case {
        const char* operand;
        double units;
    };
    const Case cases[] = {
        {"100", 2},           // the default length
        {"100,5;200", 10},    // the length carries over
        {"100,-3", 1},        // a negative length is one unit
        {"100,258", 2},       // only the low 8 bits of a length count
        {"*3(100,4;0)", 24},  // rests take their time as well
    };
    for (const Case& c : cases) {
        uint64_t start = machine::clock_now_ms();
        run(c.operand);
        double elapsed = double(machine::clock_now_ms() - start);
        EXPECT_NEAR(elapsed, c.units * sound_unit_ms(), 1.0) << "S:" << c.operand;
        EXPECT_NEAR(sound_unit_ms(), 54.9, 0.5);
    }
}

}  // namespace
}  // namespace pgmrun
