// A booted machine whose keyboard is fed from a list, for tests of the viewer's dialogs.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "machine/bios/keyboard.h"

namespace dialog_test {

namespace keys {
constexpr machine::KeyWord enter = 0x1C0D;
constexpr machine::KeyWord esc = 0x011B;
constexpr machine::KeyWord backspace = 0x0E08;
constexpr machine::KeyWord tab = 0x0F09;
constexpr machine::KeyWord left = 0x4B00;
constexpr machine::KeyWord right = 0x4D00;
constexpr machine::KeyWord home = 0x4700;
constexpr machine::KeyWord end = 0x4F00;
constexpr machine::KeyWord ins = 0x5200;
constexpr machine::KeyWord del = 0x5300;
constexpr machine::KeyWord shift_f6 = 0x5900;     // scan code 89, the code of 'Y'
constexpr machine::KeyWord alt_bracket = 0x1B00;  // scan code 27, the code of Esc
}  // namespace keys

// Boots a colour (or monochrome) machine on the virtual clock and detects the adapter.
void boot_viewer_machine(bool monochrome = false);

// Makes `text` (with its flag letter and title line, if any) the viewer's document and the
// first page the page on the screen.
void load_document(const std::string& text);

// Keys handed to the program one at a time whenever it waits for one. When the list runs out,
// Esc is given, so that a test that waits too long ends instead of hanging.
void queue_keys(const std::vector<machine::KeyWord>& keys);
size_t keys_left();

// What row 25 showed whenever the program waited without taking a key (the 2-second messages),
// oldest first; taking them clears the list.
struct ShownRow {
    std::string text;            // all 80 cells
    std::vector<uint8_t> attrs;  // all 80 cells
};
std::vector<ShownRow> take_shown_messages();
// The cells of a message: its text and one blank, black on white.
bool is_message(const ShownRow& row, const std::string& text);

// Row `row` of the text screen from `column` on, `count` cells: characters and attributes.
std::string screen_text(int column, int row, int count);
std::vector<uint8_t> screen_attrs(int column, int row, int count);

}  // namespace dialog_test
