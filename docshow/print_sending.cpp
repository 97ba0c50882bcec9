// Sending the document to the printer or a file, byte by byte.
#include <string>
#include <string_view>

#include "docshow/dialogs.h"
#include "docshow/document.h"
#include "docshow/pc/console.h"
#include "docshow/print.h"
#include "docshow/view.h"

namespace docshow {

// Turns a range of the document's bytes into output for the printer or a file, with page headers
// and form feeds for the printer alone. send_range walks the range, and send_byte translates line
// ends, tabs and style bytes on their way to write_bytes. print_run carries the open channel, the
// page counts and the failure flag between these functions. The channel must be open before
// send_range starts, and it is still open on every return.
PrintRun print_run;

namespace {

constexpr uint8_t form_feed = 12;
constexpr uint16_t header_line_ends = 6;
// A last page is filled up to 60 line ends, which with the 6 of the header make the 66 lines of a
// default page.
constexpr uint16_t closing_line_count = 60;

// The Epson command each style byte becomes.
struct EpsonCommand {
    uint8_t style_byte;
    uint8_t bytes[3];
    // Says how many of the bytes are sent. A zero can't mark the end, because the zero of
    // underline off belongs to the command.
    uint8_t count;
};
constexpr EpsonCommand epson_commands[] = {
    {3, {27, 45, 1}, 3},   // underline on
    {4, {27, 45, 0}, 3},   // underline off
    {5, {27, 70, 0}, 2},   // emphasized off
    {6, {27, 69, 0}, 2},   // emphasized on
    {16, {27, 52, 0}, 2},  // italic on
    {17, {27, 53, 0}, 2},  // italic off
};

// A failure is noted in print_run and not cleared by later writes that succeed, so callers may
// write on until send_range looks at the flag.
void write_bytes(const uint8_t* bytes, size_t count) {
    if (!write_output(print_run.output, bytes, count)) print_run.output_failed = true;
}

void write_text(std::string_view text) {
    write_bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

void write_line_end() {
    write_text("\r\n");
}

bool is_digit(uint8_t b) {
    return b >= '0' && b <= '9';
}

}  // namespace

void send_byte(uint8_t b) {
    if (b == line_end) {
        write_line_end();
    } else if (b == tab) {
        write_text("        ");
    } else if (is_style_byte(b)) {
        if (print_choices.to_file) {
            if (print_choices.style_to_file) write_bytes(&b, 1);
        } else if (print_choices.printer_codes) {
            for (const EpsonCommand& c : epson_commands) {
                if (c.style_byte == b) write_bytes(c.bytes, c.count);
            }
        }
    } else {
        write_bytes(&b, 1);
    }
}

void print_page_header() {
    std::string number = std::to_string(print_run.page_number);
    // The blanks shrink as the number grows, which keeps its last digit in column 73: 72 blanks
    // before 7, 71 before 12.
    write_text(std::string(73 - number.size(), ' ') + number + ".");
    for (uint16_t i = 0; i < header_line_ends; i++)
        write_line_end();
}

void send_range(uint16_t from, uint16_t to) {
    const bool to_printer = !print_choices.to_file;
    print_run.lines_on_page = 0;
    print_run.mid_line = false;
    print_run.page_number = 1;
    if (to_printer) print_page_header();

    // The counter is wider than the positions: with `to` at 65535 a 16-bit one would wrap to 0 and
    // the loop would not end.
    for (uint32_t i = from; i <= to; i++) {
        if (console_key_waiting()) {
            const uint8_t key = read_view_key();
            if (key == key_code::esc && !view.extended_key) {
                draw_status_line();
                return;
            }
        }
        // With a page length of 66 the break comes after 54 lines. It waits for the next byte, so
        // a text that ends with a full page starts no empty one.
        if (print_run.lines_on_page == page_length - 12 && !print_run.mid_line) {
            if (to_printer) write_bytes(&form_feed, 1);
            print_run.page_number++;
            if (print_choices.pause_each_page) {
                if (!ask_yes_no("Continue with next page")) return;
                show_print_prompt(printing_text);
            }
            if (to_printer) print_page_header();
            print_run.lines_on_page = 0;
        }
        // Markers and their target digits are never sent, also when one follows another's
        // digits at once; style bytes behind a marker are.
        while (i <= to && text_at(uint16_t(i)) == menu_marker) {
            i++;
            while (i <= document.text_end && is_style_byte(text_at(uint16_t(i)))) {
                send_byte(text_at(uint16_t(i)));
                i++;
            }
            // The limit is the end of the text, not `to`, so digits that run past the range are
            // skipped whole and the check below ends the loop.
            while (i <= document.text_end && is_digit(text_at(uint16_t(i))))
                i++;
        }
        if (i > to) break;
        const uint8_t b = text_at(uint16_t(i));
        send_byte(b);
        if (print_run.output_failed) {
            // A printer that stops taking bytes is one that is no longer ready.
            console_bell();
            show_message(print_choices.to_file ? "Out of disk space" : printer_not_ready_text);
            return;
        }
        print_run.mid_line = true;
        if (b == line_end) {
            print_run.lines_on_page++;
            print_run.mid_line = false;
        }
    }
    if (to_printer) {
        // After 10 lines on the last page this sends 50 line ends. Leaving by Esc, a declined page
        // or a failed write skips it.
        for (uint16_t n = print_run.lines_on_page; n < closing_line_count; n++)
            write_line_end();
    }
}

}  // namespace docshow
