// Temporary definitions that let the viewer link while its dialogs, find and printing are being
// built. Whoever implements one of these removes it from here; this file goes when it is empty.
#include "docshow/dialogs.h"
#include "docshow/find.h"
#include "docshow/print.h"

namespace docshow {

// --- messages, text entry, help ---
bool insert_mode = true;
bool entry_confirmed = false;
void show_message(std::string_view) {}
bool ask_yes_no(std::string_view) { return false; }
std::string edit_line(int, int, const std::string& default_text, int) { return default_text; }
void show_help() {}

// --- find ---
std::string find_text_buffer;
uint16_t last_found_pos = 0;
void find_text(uint8_t) {}

// --- printing ---
uint8_t page_length = 66;
void print_document() {}

}  // namespace docshow
