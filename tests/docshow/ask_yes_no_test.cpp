// The viewer's yes-or-no question and its timed messages.
#include <gtest/gtest.h>

#include "dialog_test_support.h"
#include "docshow/dialogs.h"
#include "machine/bios/host_link.h"
#include "machine/hardware/clock.h"

namespace {

using namespace dialog_test;

// Checks which keys answer the question, how it looks on row 25 and how long a message lasts. Each
// test starts on a newly booted machine whose wait hook supplies scripted keys and moves a virtual
// clock, so nothing depends on a keyboard or on real time. The test of the look puts in a hook of
// its own, to read the screen while the question is waiting.
class Question : public ::testing::Test {
protected:
    void SetUp() override { boot_viewer_machine(); }
};

TEST_F(Question, OnlyYAndNAnswerInEitherCase) {
    struct Answer {
        std::vector<machine::KeyWord> keys;
        bool yes;
    };
    // Esc, other letters and a key whose scan code is the code of 'Y' are no answer.
    const Answer answers[] = {
        {{keys::esc, uint8_t('x'), keys::shift_f6, keys::enter, uint8_t('y')}, true},
        {{uint8_t('Y')}, true},
        {{keys::esc, uint8_t('n')}, false},
        {{uint8_t('N')}, false},
    };
    for (const Answer& a : answers) {
        queue_keys(a.keys);
        EXPECT_EQ(docshow::ask_yes_no("Overwrite"), a.yes) << a.keys.size() << " keys";
        // A key left over means the question ended early: ending at Shift-F6 would leave two in
        // the first row.
        EXPECT_EQ(keys_left(), 0u);
    }
}

TEST_F(Question, QuestionIsShownYellowOnBlueWithItsSuffix) {
    // Static, because the hook below captures nothing.
    static std::string shown;
    static std::vector<uint8_t> attrs;
    machine::host_link().wait = [](uint64_t, bool) {
        shown = screen_text(1, 25, 20);
        attrs = screen_attrs(1, 25, 18);
        machine::push_key(uint8_t('n'));
    };
    docshow::ask_yes_no("Overwrite");
    EXPECT_EQ(shown.substr(0, 18), "Overwrite ? (Y/N) ");
    EXPECT_EQ(attrs, std::vector<uint8_t>(18, 0x1E));
}

TEST_F(Question, MessageLastsTwoSeconds) {
    const uint64_t before_ms = machine::clock_now_ms();
    docshow::show_message("File not found");
    EXPECT_EQ(machine::clock_now_ms() - before_ms, 2000u);
}

}  // namespace
