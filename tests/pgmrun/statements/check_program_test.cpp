// pgmrun --check on program texts: each kind of fault found on its line, and programs that are
// clean, among them the forms that only look like faults.
#include "pgmrun/statements/check_program.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "pgmrun/statements/handlers.h"

namespace pgmrun {
namespace {

std::vector<ProgramFault> check(const std::string& text) {
    return check_program_text(std::vector<uint8_t>(text.begin(), text.end()));
}

// "LINE: message" for each fault.
std::vector<std::string> faults_of(const std::string& text) {
    std::vector<std::string> out;
    for (const ProgramFault& f : check(text))
        out.push_back(std::to_string(f.line_number) + ": " + f.message);
    return out;
}

TEST(CheckProgram, EachKindOfFaultOnItsLine) {
    struct Row {
        std::string program;
        std::vector<std::string> faults;
    };
    const std::string long_line = "T:" + std::string(260, 'x');
    const Row rows[] = {
        // Letters and modifiers that have no handler, and heads the statement loop refuses.
        {"T:ok\r\nQ:no such\r\n", {"2: op code error: no statement Q: in this interpreter"}},
        {"TD:x\n", {"1: op code error: 'D' is no modifier or condition letter"}},
        {"T Y:x\n", {"1: op code error: a blank stands before the colon"}},
        {"T\n", {"1: op code error: no colon ends the statement letters"}},
        {"9:x\n", {"1: op code error: '9' starts no statement"}},
        {"*start Q:x\n", {"1: op code error: no statement Q: in this interpreter"}},
        {"X:\"Q:inside\"\n", {"1: op code error: no statement Q: in this interpreter"}},
        // Labels that no line defines, and labels defined twice in the six characters kept.
        {"J:nowhere\n*here\n", {"1: no line defines the label nowhere"}},
        {"JY:gone\n", {"1: no line defines the label gone"}},
        {"X:\"J:gone\"\n", {"1: no line defines the label gone"}},
        {"J:\n", {"1: label error: J: names no label"}},
        {"*abcdefgh\nJ:abcdefg\n",
         {"2: J:abcdefg is never found: only the first six characters of a label count"}},
        {"*ask\nT:a\n*ASK\n", {"3: the label ask is defined again; jumps find the one of line 1"}},
        {"*abcdef1\n*abcdef2\n",
         {"2: the label abcdef2 is defined again; jumps find the one of line 1 (only the first "
          "six characters count)"}},
        {"U:nosub\n", {"1: no line defines the label nosub, and there is no program nosub.PGM"}},
        // Quotes and parentheses of expressions.
        {"C:x = (1 + 2\n", {"1: a '(' without its ')' in the operand of C:"}},
        {"C:x = 1)\n", {"1: a ')' without its '(' in the operand of C:"}},
        {"C:s$ = \"abc\n", {"1: a quote that is not closed in the operand of C:"}},
        {"T(x > 1:big\n", {"1: a '(' without its ')' in the condition of T:"}},
        {"T:n is #(n + 1\n", {"1: a '(' without its ')' in the value #(...) of T:"}},
        {"J:#(10\n", {"1: a '(' without its ')' in the offset of J:"}},
        {"X:(\"T:a\"\n", {"1: a '(' without its ')' in the string of X:"}},
        // Lines longer than the statement reader takes, and M: with nothing to match.
        {long_line + "\n", {"1: the line has 262 characters; only the first 258 are read"}},
        {"M:cat\nA:\nM:dog\n", {"1: M: with no A: before it to match"}},
        // Several faults come in the order of their lines; a tab ends a line within one line
        // of the editor, and line numbers count the file's line ends.
        {"J:later\n\n\nQ:x\tQ:y\n",
         {"1: no line defines the label later",
          "4: op code error: no statement Q: in this interpreter",
          "4: op code error: no statement Q: in this interpreter"}},
        {"T:a\rQ:b\r", {"2: op code error: no statement Q: in this interpreter"}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(faults_of(row.program), row.faults) << row.program;
}

// T: with s is the screen commands: a fault exactly while the dispatch table has no handler for
// that form, whatever other letters stand with it.
TEST(CheckProgram, StatementsThatAModifierMakesFollowTheDispatchTable) {
    Statement screen_commands{.letter = 't'};
    screen_commands.modifiers.s_flag = true;
    const bool handled = handler_for(screen_commands) != nullptr;
    for (const char* head : {"TS", "TYS", "tsh"}) {
        std::vector<std::string> expected;
        if (!handled)
            expected.push_back("1: op code error: no statement " + std::string(head) +
                               ": in this interpreter");
        EXPECT_EQ(faults_of(std::string(head) + ":C1\n"), expected) << head;
    }
}

TEST(CheckProgram, CleanProgramsAndFormsThatOnlyLookLikeFaults) {
    const char* clean[] = {
        "R: a remark (with an open parenthesis and a \" quote\n"
        "T:Text may hold ( and \" freely, ## and $$ and #14colours#7\n"
        ":a continuation line ( \"\n"
        "*ask\n"
        "A:\n"
        "M:jupiter!Jupiter\n"
        "JY:done\n"
        "J1:ask\n"
        "*done T:the label line runs a statement too\n"
        "T(a$ = \"x:(y\"):a colon and a parenthesis in a string of the condition\n"
        "C: s$ = \"(\" !! \")\"; n = (1 + (2 * 3))\n"
        "T:value #(n + 1) and #(s$) and $(1)\n"
        "J:@a\nJ:@p\nJ:*\nJ: * \nJ:#(12 + 3)\n"
        "U:sub\nE:\n*sub\nE:\n"
        "X:\"*inx T:a label in an X: string\"\n"
        "J:INX\n"
        "*abcdefgh\nJ:abcdef\n"
        "Mx: n > 3\n"
        "tRh:letters of either case\n",
        // A character pattern of N: goes on over the lines after it, which are no statements.
        "N:\x80 //////// ........ ////////\n"
        "  //////// ........\n"
        "\n"
        "//////// ........ ////////\n"
        "T:the next statement\n",
        // An answer given by assignment can be matched.
        "C:%b = \"the big cat\"\nM:cat\n",
        // An empty program and one of blank lines.
        "",
        "\r\n   \r\n\x1a",
    };
    for (const char* program : clean)
        EXPECT_EQ(faults_of(program), std::vector<std::string>{}) << program;
}

TEST(CheckProgram, AUseOfAProgramFileIsNoFault) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / "check_program_test";
    fs::create_directories(folder);
    std::ofstream(folder / "LESSON2.PGM") << "T:in a file of its own\n";
    const fs::path before = fs::current_path();
    fs::current_path(folder);
    EXPECT_EQ(faults_of("U:lesson2\nU:lesson3\n"),
              std::vector<std::string>{
                  "2: no line defines the label lesson3, and there is no program lesson3.PGM"});
    fs::current_path(before);
    fs::remove_all(folder);
}

}  // namespace
}  // namespace pgmrun
