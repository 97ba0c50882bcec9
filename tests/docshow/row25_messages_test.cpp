// The viewer's messages in row 25.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "dialog_test_support.h"
#include "docshow/dialogs.h"
#include "docshow/find.h"
#include "docshow/print.h"
#include "docshow/view.h"
#include "machine/hardware/printer.h"

namespace {

using namespace dialog_test;

class Row25Messages : public ::testing::Test {
protected:
    // The order matters: the machine is booted before anything is loaded or drawn, and the status
    // line is drawn from the loaded document before its row is copied.
    void SetUp() override {
        boot_viewer_machine();
        machine::set_printer_sink("");
        load_document("fMessages\rfirst line\rsecond line\r");
        docshow::draw_status_line();
        status_row = screen_text(1, 25, 80);
    }
    // Row 25 as it looks with no message, the reference that the tests compare against.
    std::string status_row;
};

TEST_F(Row25Messages, MessageCoversOnlyItsTextAndOneBlank) {
    docshow::show_message("File not found");
    const std::vector<ShownRow> shown = take_shown_messages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(is_message(shown[0], "File not found"));
    // The message has 14 characters and one blank follows, so from offset 15 on the row must still
    // be the status line.
    EXPECT_EQ(shown[0].text.substr(15), status_row.substr(15));
    EXPECT_EQ(screen_text(1, 25, 80), status_row) << "the status line comes back";
}

struct FailureCase {
    const char* name;
    std::vector<machine::KeyWord> keys;
    std::string message;
    // Defaults so that only the case that needs another sink has to name one.
    std::string printer = "";
};

// Print runs that end with a message, and the keys that lead there. The typed names are ones
// that cannot be created and a device that is always full.
std::vector<machine::KeyWord> typed(const std::string& text) {
    std::vector<machine::KeyWord> keys;
    // Only the low byte is filled: 'P' becomes 0x0050. The cast to uint8_t keeps a negative char
    // from filling the high byte too.
    for (char c : text)
        keys.push_back(machine::KeyWord(uint8_t(c)));
    return keys;
}

// The first list is taken by value, so the append changes a copy and calls can be nested.
std::vector<machine::KeyWord> join(std::vector<machine::KeyWord> a,
                                   const std::vector<machine::KeyWord>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_F(Row25Messages, PrintFailures) {
    // The two names that already exist, /dev/full and the current folder, need a Y after Enter. On
    // Linux every write to /dev/full fails for lack of space.
    const FailureCase cases[] = {
        {"no printer", typed("PW"), "   PRINTER NOT READY   "},
        {"uncreatable name", join(typed("FWN/no-such-dir/x"), {keys::enter}), "File not found"},
        {"full device", join(join(typed("FWN/dev/full"), {keys::enter}), typed("Y")),
         "Out of disk space"},
        {"a folder of that name", join(join(typed("FWN."), {keys::enter}), typed("Y")),
         "Cannot create the file: Is a directory"},
        {"a printer that stops taking bytes", typed("PSN"), "   PRINTER NOT READY   ", "/dev/full"},
    };
    for (const FailureCase& c : cases) {
        machine::set_printer_sink(c.printer);
        // Drops messages left from the previous case, so that the search below sees only this
        // run's.
        take_shown_messages();
        queue_keys(c.keys);
        docshow::print_document();
        // No key may be left over: a run that ended early would leave some for the next case.
        EXPECT_EQ(keys_left(), 0u) << c.name;
        // The bell may wait too; the message is what row 25 shows during one of the waits.
        const std::vector<ShownRow> shown = take_shown_messages();
        const bool found = std::any_of(shown.begin(), shown.end(), [&](const ShownRow& row) {
            return is_message(row, c.message);
        });
        EXPECT_TRUE(found) << c.name;
        EXPECT_EQ(screen_text(1, 25, 80), status_row) << c.name;
    }
    // Opened for reading, so the check itself can create nothing.
    EXPECT_EQ(std::fopen("/no-such-dir/x", "rb"), nullptr);
}

TEST_F(Row25Messages, NotFoundMessage) {
    // None of the three lines loaded in SetUp contains this word.
    docshow::find_text_buffer = "missing";
    docshow::entry_confirmed = true;
    docshow::find_text('R');
    const std::vector<ShownRow> shown = take_shown_messages();
    ASSERT_EQ(shown.size(), 1u);
    // The message has 15 characters, blanks included, and one more blank follows. Offsets 16 to 74
    // are compared, and the last five columns are left to the position indicator.
    EXPECT_TRUE(is_message(shown[0], "    NOT FOUND  ")) << shown[0].text;
    // Between the message and the position indicator the status text stays.
    EXPECT_EQ(shown[0].text.substr(16, 59), status_row.substr(16, 59));
}

}  // namespace
