// The row-25 message and the yes/no question.
#include <string>

#include "docshow/dialogs.h"
#include "docshow/pc/console.h"
#include "docshow/pc/screen_primitives.h"
#include "docshow/view.h"

namespace docshow {

namespace {
constexpr uint8_t message_attr = 0xF0;   // black on white, whatever the adapter
constexpr uint8_t question_attr = 0x1E;  // yellow on blue
constexpr uint32_t message_delay_ms = 2000;
}  // namespace

void show_message(std::string_view text) {
    // Only the cells of the text and one blank change; the rest of row 25 stays as it was.
    std::string shown(text);
    shown += ' ';
    write_at(1, 25, message_attr, shown);
    console_delay_ms(message_delay_ms);
    draw_status_line();
}

bool ask_yes_no(std::string_view question) {
    std::string shown(question);
    shown += " ? (Y/N) ";
    write_at(1, 25, question_attr, shown);
    uint8_t answer = 0;
    while (answer != 'Y' && answer != 'N') {
        const uint8_t key = read_view_key();
        // A key without a character (its scan code may equal a letter's code) is no answer.
        answer = view.extended_key ? 0 : uint8_t(key >= 'a' && key <= 'z' ? key - 32 : key);
    }
    draw_status_line();
    return answer == 'Y';
}

}  // namespace docshow
