// Messages on row 25, the yes/no question, the line editor and the help box.
#pragma once

#include <string>
#include <string_view>

namespace docshow {

extern bool insert_mode;
extern bool entry_confirmed;

void show_message(std::string_view text);
bool ask_yes_no(std::string_view question);
std::string edit_line(int column, int row, const std::string& default_text, int max_length);
void show_help();

}  // namespace docshow
