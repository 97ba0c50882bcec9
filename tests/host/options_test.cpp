// The host options: parsing, defaults, errors and the help text.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

#include "host/host.h"

namespace {

// Checks how host::parse_host_options splits a command line into host options, program flags and
// the arguments left for the program. The parse helper builds an argv and passes it on with one of
// two program descriptions: this one, which asks for all the extra option groups used here, and
// text_viewer, which asks for none. Accepted options land in a HostOptions, whose flags are read
// back through has_flag and flag_value. Bad options, help and version end the process, so those
// cases run as death tests in a child. A flag described with a third string, such as FILE, takes a
// value; the others refuse one.
const host::ProgramInfo info{
    "prog",
    "prog [host options] NAME",
    "Runs things.",
    {{"--plain", "plain output"},
     {"--fast", "skip delays"},
     {"--log", "log to FILE", "FILE"},
     {"--tag", "a tag", "TEXT"}},
    {.video_modes = true, .machine_code = true, .serial_port = true, .clock = true}};
// A program that shows only the 80-column text mode, as the document viewer does.
const host::ProgramInfo text_viewer{"viewer", "viewer [host options]", "Shows a text.", {}, {}};

// args is a copy because argv needs writable char pointers. They point into args and name, which
// live until the return, so the loop must take each argument by reference. Unlike the argv of
// main, this one has no null pointer at its end: only the count says where it stops.
std::vector<std::string> parse(std::vector<std::string> args, host::HostOptions& options,
                               const host::ProgramInfo& program = info) {
    std::vector<char*> argv;
    std::string name = program.name;
    argv.push_back(name.data());
    for (std::string& arg : args)
        argv.push_back(arg.data());
    return host::parse_host_options(int(argv.size()), argv.data(), program, options);
}

TEST(HostOptions, HostOptionsAreRemovedAndTheRestKeptInOrder) {
    host::HostOptions o;
    // Mixes the two ways to give a value, "--keys ab{F1}" and "--screen=out.txt", and scatters
    // program arguments between the options.
    auto rest = parse({"LESSON",  "--headless",  "--keys",        "ab{F1}",      "--screen=out.txt",
                       "-x",      "12",          "--screen-attr", "attr.txt",    "--printer",
                       "lpt.txt", "--wav=s.wav", "--adapter",     "cga",         "--clock=23:59:58",
                       "--date",  "2000-02-29",  "--plain",       "--keys-file", "k.txt",
                       "--cpu-limit", "1000", "--serial", "com1.bin",
                       "--png",   "p.png",       "--graphics=sixel", "--log", "l.txt",
                       "--tag=one",
                       "--",      "--headless"},
                      o);
    // -x stays although the program does not describe it: a single dash is left to the program,
    // while an unknown name with two dashes is an error. "--" itself is dropped and ends the
    // options, so the --headless after it is a plain argument.
    EXPECT_EQ(rest, (std::vector<std::string>{"LESSON", "-x", "12", "--headless"}));
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.keys, "ab{F1}");
    EXPECT_EQ(o.keys_file, "k.txt");
    EXPECT_EQ(o.screen_file, "out.txt");
    EXPECT_EQ(o.screen_attr_file, "attr.txt");
    EXPECT_EQ(o.printer_file, "lpt.txt");
    EXPECT_EQ(o.wav_file, "s.wav");
    EXPECT_EQ(o.serial_file, "com1.bin");
    EXPECT_EQ(o.adapter, machine::Adapter::cga);
    EXPECT_EQ(o.clock_text, "23:59:58");
    EXPECT_EQ(o.date_text, "2000-02-29");
    EXPECT_EQ(o.cpu_instruction_limit, 1000u);
    EXPECT_EQ(o.png_file, "p.png");
    EXPECT_EQ(o.graphics, host::TerminalGraphics::sixel);
    EXPECT_TRUE(host::has_flag(o, "--plain"));
    // Flags can be asked for with or without their dashes.
    EXPECT_TRUE(host::has_flag(o, "plain"));
    EXPECT_FALSE(host::has_flag(o, "--fast"));
    EXPECT_EQ(host::flag_value(o, "--log"), "l.txt");
    EXPECT_EQ(host::flag_value(o, "tag"), "one");
    // A flag that was not given has an empty value. This cannot be confused with a given one,
    // since "--log=" is refused as a bad value.
    EXPECT_EQ(host::flag_value(o, "--fast"), "");
}

TEST(HostOptions, DefaultsWithoutOptions) {
    host::HostOptions o;
    auto rest = parse({"A", "B"}, o);
    EXPECT_EQ(rest, (std::vector<std::string>{"A", "B"}));
    EXPECT_FALSE(o.headless);
    EXPECT_TRUE(o.sound);
    EXPECT_EQ(o.adapter, machine::Adapter::vga);
    // The headless tests count their times from this default of nine o'clock, so changing it
    // breaks them too.
    EXPECT_EQ(o.clock_text, "09:00:00");
    EXPECT_EQ(o.date_text, "1991-03-04");
    EXPECT_EQ(o.graphics, host::TerminalGraphics::ask);
}

TEST(HostOptions, NoSoundTurnsOnlyTheSoundOff) {
    host::HostOptions o;
    auto rest = parse({"--no-sound", "LESSON"}, o);
    EXPECT_EQ(rest, (std::vector<std::string>{"LESSON"}));
    EXPECT_FALSE(o.sound);
    EXPECT_FALSE(o.headless);
}

TEST(HostOptions, EveryAdapterName) {
    const std::pair<const char*, machine::Adapter> cases[] = {{"mono", machine::Adapter::mono},
                                                              {"cga", machine::Adapter::cga},
                                                              {"ega", machine::Adapter::ega},
                                                              {"vga", machine::Adapter::vga}};
    for (const auto& [name, adapter] : cases) {
        // Fresh options for every name, so that a result cannot be left over from the case before.
        // An ignored name would leave the default, vga.
        host::HostOptions o;
        parse({"--adapter", name}, o);
        EXPECT_EQ(o.adapter, adapter) << name;
    }
}

// The options that matter to every program, which one that needs nothing more takes as well.
TEST(HostOptions, AProgramOfTextOnlyTakesTheOptionsForText) {
    host::HostOptions o;
    // text_viewer asks for no extra group, yet all of these must be accepted. The options it must
    // refuse are at the end of the table in the next test.
    auto rest = parse(
        {"--headless", "--keys", "x", "--screen", "s.txt", "--screen-attr", "a.txt", "--printer",
         "lpt.txt", "--wav", "s.wav", "--png", "p.png", "--no-sound", "--adapter", "mono", "12"},
        o, text_viewer);
    EXPECT_EQ(rest, (std::vector<std::string>{"12"}));
    EXPECT_EQ(o.screen_attr_file, "a.txt");
    EXPECT_EQ(o.printer_file, "lpt.txt");
    EXPECT_EQ(o.wav_file, "s.wav");
    EXPECT_EQ(o.png_file, "p.png");
    EXPECT_FALSE(o.sound);
    EXPECT_EQ(o.adapter, machine::Adapter::mono);
}

TEST(HostOptionsDeathTest, BadOptionsAndValuesExitWithStatus2) {
    // A row without a program uses info. The clock needs two digits a field and ends at 23:59:59.
    // 1991-02-29 is refused because 1991 is no leap year, while 2000-02-29 is accepted in the
    // first test, and 1979 lies before the first year of DOS dates, 1980. A missing value and an
    // empty one after "=" get different messages.
    const struct {
        std::vector<std::string> args;
        const char* message;
        const host::ProgramInfo* program = &info;
    } cases[] = {
        {{"--bogus"}, "prog: unknown option --bogus"},
        {{"--adapter", "hercules"}, "bad value 'hercules' for --adapter"},
        {{"--adapter"}, "option --adapter needs ADAPTER"},
        {{"--clock", "24:00:00"}, "bad value '24:00:00' for --clock"},
        {{"--clock=9:00:00"}, "bad value '9:00:00' for --clock"},
        {{"--date", "1991-02-29"}, "bad value '1991-02-29' for --date"},
        {{"--date", "1979-12-31"}, "bad value '1979-12-31' for --date"},
        {{"--date", "1991-3-4"}, "bad value '1991-3-4' for --date"},
        {{"--cpu-limit", "0"}, "bad value '0' for --cpu-limit"},
        {{"--cpu-limit", "-5"}, "bad value '-5' for --cpu-limit"},
        {{"--cpu-limit", "1e6"}, "bad value '1e6' for --cpu-limit"},
        {{"--headless=yes"}, "option --headless takes no value"},
        {{"--plain=1"}, "option --plain takes no value"},
        {{"--log"}, "option --log needs FILE"},
        {{"--log="}, "bad value '' for --log"},
        {{"--screen="}, "bad value '' for --screen"},
        {{"--keys", "x"}, "--keys and --keys-file need --headless"},
        // The options for what a program of text only never does are not there for it.
        {{"--graphics", "sixel"}, "viewer: unknown option --graphics", &text_viewer},
        {{"--pixels=p.txt"}, "viewer: unknown option --pixels", &text_viewer},
        {{"--wide-40"}, "viewer: unknown option --wide-40", &text_viewer},
        {{"--serial", "com1.bin"}, "viewer: unknown option --serial", &text_viewer},
        {{"--cpu-limit", "1000"}, "viewer: unknown option --cpu-limit", &text_viewer},
        {{"--clock", "10:00:00"}, "viewer: unknown option --clock", &text_viewer},
        {{"--date", "2000-01-01"}, "viewer: unknown option --date", &text_viewer},
    };
    for (const auto& c : cases) {
        // The block runs in a child process. If the parser accepts the option, std::exit(0) ends
        // the child with status 0 instead of 2 and the case fails. The message is a regular
        // expression that may match anywhere in the child's standard error, so it need not cover
        // the whole text.
        EXPECT_EXIT(
            {
                host::HostOptions o;
                parse(c.args, o, *c.program);
                std::exit(0);
            },
            testing::ExitedWithCode(2), c.message)
            << c.args[0];
    }
}

// Help and version go to standard output; the death tests see standard error, so the child
// sends one to the other.
TEST(HostOptionsDeathTest, HelpListsHostOptionsAndProgramFlags) {
    // --help wins over the unknown option after it: the status is 0, not 2. No std::exit follows
    // parse, because a parse that returned would itself fail the death test. "(.|\n)*" lets any
    // text and any number of lines lie between the expected pieces, but these must come in this
    // order.
    EXPECT_EXIT(
        {
            host::HostOptions o;
            dup2(2, 1);
            parse({"NAME", "--help", "--bogus"}, o);
        },
        testing::ExitedWithCode(0),
        "Usage: prog \\[host options\\] NAME(.|\n)*Runs things(.|\n)*--keys-file FILE(.|\n)*"
        "--adapter ADAPTER(.|\n)*--plain +plain output(.|\n)*--fast +skip delays(.|\n)*"
        "--log FILE +log to FILE");
    // The version is matched loosely, as the program name and two numbers, so a new version needs
    // no change here. The help of text_viewer below is the opposite: its pattern runs line by line
    // to the end, so an option added for every program needs its own line there.
    EXPECT_EXIT(
        {
            host::HostOptions o;
            dup2(2, 1);
            parse({"--version"}, o);
        },
        testing::ExitedWithCode(0), "prog [0-9]+\\.[0-9]+");
    // Only the options the program takes, one line after the other.
    EXPECT_EXIT(
        {
            host::HostOptions o;
            dup2(2, 1);
            parse({"--help"}, o, text_viewer);
        },
        testing::ExitedWithCode(0),
        "Host options:\n +--headless [^\n]*\n +--window [^\n]*\n +--keys [^\n]*\n"
        " +--keys-file [^\n]*\n +--screen [^\n]*\n +--screen-attr [^\n]*\n +--printer [^\n]*\n"
        " +--wav [^\n]*\n +--png [^\n]*\n +--no-sound [^\n]*\n +--adapter [^\n]*\n"
        " +--help [^\n]*\n +--version [^\n]*\n$");
}

}  // namespace
