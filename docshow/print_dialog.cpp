// The print dialog on row 25: destination, range, page length, pauses and style handling.
#include <cerrno>
#include <charconv>
#include <cstring>
#include <optional>
#include <string>

#include "docshow/dialogs.h"
#include "docshow/document.h"
#include "docshow/pc/console.h"
#include "docshow/pc/screen_primitives.h"
#include "docshow/print.h"
#include "docshow/view.h"

namespace docshow {

uint8_t page_length = 66;
PrintChoices print_choices;

namespace {

constexpr uint8_t prompt_attr = 0x1E;
constexpr uint8_t default_page_length = 66;
constexpr int min_page_length = 13;
constexpr int max_page_length = 199;
constexpr size_t max_name_length = 28;
constexpr uint8_t ready_mask = 0xB8;   // not busy, out of paper, selected, I/O error
constexpr uint8_t ready_value = 0x90;  // not busy and selected

// Reads keys until one of the two letters (either case) or Esc; gives the letter, or 0 for Esc.
uint8_t read_choice(uint8_t first, uint8_t second) {
    for (;;) {
        uint8_t key = read_view_key();
        if (view.extended_key) continue;
        if (key == key_code::esc) return 0;
        if (key >= 'a' && key <= 'z') key = uint8_t(key - 32);
        if (key == first || key == second) return key;
    }
}

// [blanks] [sign] digits [blanks]
std::optional<long> parse_number(const std::string& text) {
    size_t begin = text.find_first_not_of(' ');
    if (begin == std::string::npos) return std::nullopt;
    size_t end = text.find_last_not_of(' ') + 1;
    if (text[begin] == '+') {
        begin++;
        // from_chars would take the minus that follows as the number's own sign.
        if (begin < end && text[begin] == '-') return std::nullopt;
    }
    long value = 0;
    const char* first = text.data() + begin;
    const char* last = text.data() + end;
    auto [stop, error] = std::from_chars(first, last, value);
    if (first == last || stop != last) return std::nullopt;
    if (error == std::errc::result_out_of_range) return max_page_length + 1L;
    return value;
}

// False when the entry was left with Esc.
bool ask_page_length() {
    show_print_prompt("Printing page length:  ");
    for (;;) {
        const std::string text = edit_line(24, 25, std::to_string(page_length), 5);
        if (!entry_confirmed) return false;
        const std::optional<long> number = parse_number(text);
        if (!number) {
            page_length = default_page_length;
        } else if (*number >= min_page_length && *number <= max_page_length) {
            page_length = uint8_t(*number);
            draw_status_line();
            return true;
        }
    }
}

// Gives the open printer, or nothing when the run ends before sending.
OutputChannel* open_printer() {
    if (!print_choices.screen_only) {
        if (!ask_page_length()) return nullptr;
        print_choices.pause_each_page = ask_yes_no("Pause after each page");
    }
    print_choices.printer_codes = ask_yes_no("Send standard Epson printer codes");
    show_print_prompt(printing_text);
    OutputChannel* printer = open_printer_output();
    const uint8_t set_page_length[] = {27, 67, page_length};
    write_output(printer, set_page_length, sizeof set_page_length);
    return printer;
}

// Gives the created file, or nothing when the run ends before sending.
OutputChannel* open_file() {
    print_choices.style_to_file = ask_yes_no("Send special style characters to file");
    show_print_prompt("Send to file: ");
    std::string name = edit_line(15, 25, "OUTFILE", int(max_name_length));
    if (!entry_confirmed) return nullptr;
    if (name.size() > max_name_length) name.resize(max_name_length);
    draw_status_line();
    if (file_exists_for_reading(name) && !ask_yes_no("File already exists.  Overwrite")) {
        return nullptr;
    }
    OutputChannel* file = open_file_output(name);
    if (file == nullptr) {
        // "File not found" would send the reader looking for a file where the folder is there
        // but refuses the file; any other reason is named.
        if (errno == ENOENT || errno == ENOTDIR) {
            show_message("File not found");
        } else {
            show_message(std::string("Cannot create the file: ") + std::strerror(errno));
        }
        return nullptr;
    }
    show_print_prompt("  SENDING TO FILE ");
    return file;
}

}  // namespace

void show_print_prompt(std::string_view text) {
    write_at(1, 25, prompt_attr, text);
}

bool printer_ready() {
    return (printer_status() & ready_mask) == ready_value;
}

void print_document() {
    uint16_t from = document.body_start;
    uint16_t to = document.text_end;
    print_choices.pause_each_page = false;

    if (document.file_allowed) {
        show_print_prompt("Send to <P>rinter or <F>ile ? ");
        const uint8_t destination = read_choice('P', 'F');
        if (destination == 0) return;
        print_choices.to_file = destination == 'F';
        draw_status_line();
    } else {
        print_choices.to_file = false;
    }

    show_print_prompt("<S>creen only or <W>hole manuscript ? ");
    const uint8_t range = read_choice('S', 'W');
    if (range == 0) return;
    print_choices.screen_only = range == 'S';
    if (print_choices.screen_only) {
        from = document.line_index[view.bottom_line - 22];
        const uint16_t last_shown =
            view.bottom_line < document.last_line ? view.bottom_line : document.last_line;
        to = uint16_t(document.line_index[last_shown + 1] - 1);
    }
    draw_status_line();

    if (!print_choices.to_file && !printer_ready()) {
        console_bell();
        show_message(printer_not_ready_text);
        return;
    }

    print_run = PrintRun{};
    print_run.output = print_choices.to_file ? open_file() : open_printer();
    if (print_run.output == nullptr) return;
    send_range(from, to);
    // Every way the sending ends closes the output, so nothing sent stays in a buffer.
    close_output(print_run.output);
    print_run.output = nullptr;
}

}  // namespace docshow
