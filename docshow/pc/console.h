// Console services of the viewer: text mode, window, cursor, text output in the current
// attribute, keyboard, delays, files and the printer status.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace docshow {

// Codes of console_read_key: a key's character, or after a 0 the scan code of a key without one.
namespace key_code {
constexpr uint8_t backspace = 8;
constexpr uint8_t enter = 13;
constexpr uint8_t esc = 27;
// Scan codes.
constexpr uint8_t f1 = 59;
constexpr uint8_t home = 71;
constexpr uint8_t up = 72;
constexpr uint8_t page_up = 73;
constexpr uint8_t left = 75;
constexpr uint8_t right = 77;
constexpr uint8_t end = 79;
constexpr uint8_t down = 80;
constexpr uint8_t page_down = 81;
constexpr uint8_t ins = 82;
constexpr uint8_t del = 83;
}  // namespace key_code

void console_text_mode3();  // clears, window = whole screen, attribute = start attribute
uint8_t console_start_attr();
void console_set_window(int left, int top, int right, int bottom);  // columns/rows from 1
void console_insert_row();  // at the cursor, within the window, in the current attribute
void console_delete_row();
void console_goto(int column, int row);  // within the window, from 1
int console_column();
void console_write(std::string_view text);  // at the cursor, current attribute; 7 beeps
void console_write_number(unsigned value, int width);
void console_bell();
uint8_t console_attr();
void console_set_attr(uint8_t attr);
bool console_key_waiting();
uint8_t console_read_key();  // one byte; 0 then the scan code for keys without a character
void console_delay_ms(uint32_t ms);

// Files and the printer device "LPT1"; every call reports failure instead of ending the run.
bool file_exists_for_reading(const std::string& name);
struct OutputChannel;
OutputChannel* open_printer_output();  // the device "LPT1"; its readiness is asked beforehand
// A host path relative to the current directory, also when it reads "LPT1": the printer is
// reached only through the printer choice of the dialog.
// Nothing when the file cannot be created, with errno telling why.
OutputChannel* open_file_output(const std::string& name);
bool write_output(OutputChannel* channel, const uint8_t* bytes, size_t count);
void close_output(OutputChannel* channel);
uint8_t printer_status();  // BIOS int 17h AH=02h, printer 0

}  // namespace docshow
