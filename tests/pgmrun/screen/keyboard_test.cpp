// The interpreter's key reading.
#include <gtest/gtest.h>

#include "machine/bios/keyboard.h"
#include "pgmrun/screen/keyboard.h"
#include "tests/pgmrun/interpreter_fixture.h"

namespace pgmrun {
namespace {

// Pushes BIOS key words, scan code in the high byte and character in the low byte, into the
// keyboard ring and checks what get_key makes of them. The tests follow a key from its word to a
// one-byte code, through the optional translation table, to the output written for code 3, and
// then cover stepping back in the ring and emptying it.
class KeyboardTest : public InterpreterFixture {};

TEST_F(KeyboardTest, KeysWithoutACharacterGiveScanCodePlus128) {
    struct Row {
        const char* name;
        machine::KeyWord key;
        uint8_t code;
    };
    // F1 has low byte 0 and scan code 0x3B, so 59 + 128 = 187. Alt-9's scan code is already 128
    // and must stay 128, not wrap to 0.
    const Row rows[] = {
        {"a", 0x1E61, 'a'},         {"Enter", 0x1C0D, 13},  {"F1", 0x3B00, 187},
        {"Shift-F10", 0x5D00, 221}, {"Alt-A", 0x1E00, 158}, {"Up", 0x4800, 200},
        {"Esc", 0x011B, 27},        {"Alt-9", 0x8000, 128},
    };
    for (const Row& row : rows) {
        ASSERT_TRUE(machine::push_key(row.key));
        EXPECT_EQ(get_key(), row.code) << row.name;
    }
}

TEST_F(KeyboardTest, TranslationTableUnlessTheStatementHasX) {
    key_translation = heap_alloc(256);
    ASSERT_NE(key_translation, 0);
    // An identity table, so only the entries changed below can alter a key.
    for (int code = 0; code < 256; ++code) {
        set_near_byte(uint16_t(key_translation + code), uint8_t(code));
    }
    set_near_byte(uint16_t(key_translation + 'q'), 'Q');
    // The index is F1's code after 128 was added, so the table is applied to the finished code.
    set_near_byte(uint16_t(key_translation + 187), 'h');
    machine::push_key(0x1071);
    machine::push_key(0x3B00);
    EXPECT_EQ(get_key(), 'Q');
    EXPECT_EQ(get_key(), 'h');
    keys_untranslated = true;
    machine::push_key(0x1071);
    EXPECT_EQ(get_key(), 'q');
}

TEST_F(KeyboardTest, CtrlCWritesItsKeyWordToStandardOutput) {
    machine::push_key(machine::key_word::ctrl_c);
    testing::internal::CaptureStdout();
    EXPECT_EQ(get_key(), 3);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "2e03,");
}

TEST_F(KeyboardTest, AKeyTranslatedTo3CountsAsCtrlC) {
    key_translation = heap_alloc(256);
    for (int code = 0; code < 256; ++code) {
        set_near_byte(uint16_t(key_translation + code), uint8_t(code));
    }
    set_near_byte(uint16_t(key_translation + 'z'), 3);
    machine::push_key(0x2C7A);
    testing::internal::CaptureStdout();
    EXPECT_EQ(get_key(), 3);
    // The output shows the key word as pushed, not the 3 it was translated to.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "2c7a,");
}

TEST_F(KeyboardTest, UngetKeyReadsTheLastKeyAgainAndFlushEmptiesTheRing) {
    machine::push_key(0x1E61);
    machine::push_key(0x3062);
    EXPECT_EQ(get_key(), 'a');
    unget_key();
    EXPECT_EQ(get_key(), 'a');
    // The second key is still waiting here, so the flush has something to remove.
    EXPECT_TRUE(keyboard_poll());
    flush_keys();
    EXPECT_FALSE(keyboard_poll());
}

TEST_F(KeyboardTest, UngetKeyAtTheStartOfTheRingWrapsToItsEnd) {
    // 15 keys bring the head to the ring's last slot; reading the key there wraps it.
    for (int i = 0; i < 15; ++i)
        machine::push_key(uint16_t(0x1E61 + i));
    for (int i = 0; i < 15; ++i)
        get_key();
    machine::push_key(0x3062);
    EXPECT_EQ(get_key(), 'b');
    // The head is back at the first slot, so stepping back must land on the last one to find 'b'
    // again.
    unget_key();
    EXPECT_EQ(get_key(), 'b');
}

}  // namespace
}  // namespace pgmrun
