// Printing and saving to file.
#pragma once

#include <cstdint>
#include <string_view>

namespace docshow {

extern uint8_t page_length;  // 13..199, 66 at start-up

// The answers of the print dialog; all but the pause are kept for the next run.
struct PrintChoices {
    bool to_file = false;
    bool screen_only = false;
    bool printer_codes = false;    // style bytes become Epson commands (printer)
    bool style_to_file = false;    // style bytes go into the file as they are
    bool pause_each_page = false;  // asked afresh in every run
};
extern PrintChoices print_choices;

struct OutputChannel;

// The state of one run of sending.
struct PrintRun {
    OutputChannel* output = nullptr;
    uint16_t lines_on_page = 0;  // line ends sent on the current page
    uint16_t page_number = 1;
    bool mid_line = false;       // a byte of the current line is out, its line end is not
    bool output_failed = false;  // a write of this run failed
};
extern PrintRun print_run;

void print_document();

constexpr std::string_view printing_text = "  PRINTING (press Esc to cancel)  ";
constexpr std::string_view printer_not_ready_text = "   PRINTER NOT READY   ";
void show_print_prompt(std::string_view text);  // column 1 of row 25, yellow on blue

bool printer_ready();
void send_byte(uint8_t b);
void print_page_header();
// Sends the text from position `from` to `to` with page breaks and the cancel key; the caller
// has opened print_run.output and closes it.
void send_range(uint16_t from, uint16_t to);

}  // namespace docshow
