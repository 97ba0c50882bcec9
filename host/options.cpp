// The host options shared by both programs, their help text and their checking.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "host/front_end.h"
#include "host/host.h"

namespace host {

namespace {

using ValueSetter = bool (*)(HostOptions& options, const std::string& value);

// One row of the table behind both the help text and the parsing. parse_host_options finds a row
// by name, uses `value` to decide whether to fetch an argument, and passes the text to `set`. A
// setter that returns false makes the parser print an error and exit, so setters may store a value
// before they have checked it. A row whose `needs` the program does not declare is hidden from the
// help and refused as unknown.
struct HostOption {
    const char* name;   // without the leading dashes
    const char* value;  // placeholder shown in --help; nullptr for an option without a value
    const char* help;
    ValueSetter set;  // checks and stores the value; nullptr for --help and --version
    // What a program must do for the option to mean anything; nullptr: every program takes it.
    bool ProgramNeeds::*needs = nullptr;
};

// An option without a value that gives a switch of the options its value.
template <bool HostOptions::*flag, bool value>
bool set_flag(HostOptions& o, const std::string&) {
    // Member and value are template arguments, so each switch becomes a plain function that fits
    // ValueSetter. --no-sound uses this with false.
    o.*flag = value;
    return true;
}
// A file name, which may not be empty.
template <std::string HostOptions::*file>
bool set_file(HostOptions& o, const std::string& v) {
    // An empty name, as in --wav=, is stored but also reported as bad, which ends the program.
    o.*file = v;
    return !v.empty();
}
// Takes any text, even an empty one, and does not check the script's syntax. An empty text counts
// as not given in the --headless check after parsing.
bool set_keys(HostOptions& o, const std::string& v) {
    o.keys = v;
    return true;
}
// Names are compared exactly, so "VGA" is refused.
bool set_adapter(HostOptions& o, const std::string& v) {
    constexpr struct {
        const char* name;
        machine::Adapter adapter;
    } adapters[] = {{"mono", machine::Adapter::mono},
                    {"cga", machine::Adapter::cga},
                    {"ega", machine::Adapter::ega},
                    {"vga", machine::Adapter::vga}};
    for (const auto& a : adapters) {
        if (v == a.name) {
            o.adapter = a.adapter;
            return true;
        }
    }
    return false;
}
bool set_graphics(HostOptions& o, const std::string& v) {
    if (v == "sixel") {
        o.graphics = TerminalGraphics::sixel;
    } else if (v == "blocks") {
        o.graphics = TerminalGraphics::blocks;
    } else {
        return false;
    }
    return true;
}
bool set_cpu_limit(HostOptions& o, const std::string& v) {
    // The digit test keeps out signs and blanks, which stoull would accept: "-1" would wrap to a
    // huge number. At most 12 digits keep the value within its range, so it cannot throw.
    if (v.empty() || v.size() > 12 || v.find_first_not_of("0123456789") != std::string::npos)
        return false;
    o.cpu_instruction_limit = std::stoull(v);
    return o.cpu_instruction_limit > 0;
}
// The text itself is what the options keep; ms only receives the result of the check and is
// dropped. set_date_text works the same way.
bool set_clock_text(HostOptions& o, const std::string& v) {
    uint32_t ms = 0;
    o.clock_text = v;
    return parse_clock_text(v, ms);
}
bool set_date_text(HostOptions& o, const std::string& v) {
    machine::Date date;
    o.date_text = v;
    return parse_date_text(v, date);
}

// The order here is the order in --help. A row without a setter must be handled by name in
// parse_host_options before it calls `set`, as help and version are. The defaults quoted in the
// help texts are plain text and do not follow a change of the real ones.
const HostOption host_options[] = {
    {"headless", nullptr, "no terminal: keys from a script, virtual clock",
     set_flag<&HostOptions::headless, true>},
    {"window", nullptr, "show the screen in a window of its own",
     set_flag<&HostOptions::window, true>},
    {"graphics", "KIND", "graphics modes in the terminal: sixel or blocks", set_graphics,
     &ProgramNeeds::video_modes},
    {"keys", "TEXT", "key script to type (headless)", set_keys},
    {"keys-file", "FILE", "key script read from FILE, typed before --keys",
     set_file<&HostOptions::keys_file>},
    {"screen", "FILE", "at the end, write the displayed text page to FILE",
     set_file<&HostOptions::screen_file>},
    {"screen-attr", "FILE", "at the end, write its attributes to FILE in hex",
     set_file<&HostOptions::screen_attr_file>},
    {"pixels", "FILE", "at the end, write the graphics page's dots to FILE",
     set_file<&HostOptions::pixels_file>, &ProgramNeeds::video_modes},
    {"printer", "FILE", "append printer (LPT1) output to FILE",
     set_file<&HostOptions::printer_file>},
    {"serial", "FILE", "COM1 receives the bytes of FILE", set_file<&HostOptions::serial_file>,
     &ProgramNeeds::serial_port},
    {"wav", "FILE", "write the speaker's sound to FILE", set_file<&HostOptions::wav_file>},
    {"png", "FILE", "at the end, write what the screen shows to FILE as PNG",
     set_file<&HostOptions::png_file>},
    {"no-sound", nullptr, "do not play the speaker on the sound device",
     set_flag<&HostOptions::sound, false>},
    {"wide-40", nullptr, "a 40-column mode's cell takes two terminal columns",
     set_flag<&HostOptions::wide_40_columns, true>, &ProgramNeeds::video_modes},
    {"adapter", "ADAPTER", "mono, cga, ega or vga (default vga)", set_adapter},
    {"cpu-limit", "N", "end machine code after N instructions (50000000)", set_cpu_limit,
     &ProgramNeeds::machine_code},
    {"clock", "HH:MM:SS", "start of the virtual clock (default 09:00:00)", set_clock_text,
     &ProgramNeeds::clock},
    {"date", "YYYY-MM-DD", "its date (default 1991-03-04)", set_date_text, &ProgramNeeds::clock},
    {"help", nullptr, "show this help and exit (also -h)", nullptr},
    {"version", nullptr, "show the version and exit", nullptr},
};

// Makes "--name", "-name" and "name" equal for comparison. The result points into the caller's
// string, which must outlive it.
std::string_view without_dashes(std::string_view name) {
    while (!name.empty() && name.front() == '-')
        name.remove_prefix(1);
    return name;
}

// The description paragraph, broken at blanks to fit a terminal of 80 columns.
void print_wrapped(std::string_view text) {
    constexpr size_t width = 78;
    while (text.size() > width) {
        size_t cut = text.rfind(' ', width);
        // A blank at index 78 still leaves a full line of 78 characters. With no blank to break
        // at, a long word is cut at the width; a blank at index 0 is not used, as it would print
        // an empty line.
        if (cut == std::string_view::npos || cut == 0) cut = width;
        // A string_view need not end in a zero byte, so the length goes along as the precision.
        std::printf("%.*s\n", int(cut), text.data());
        text.remove_prefix(cut);
        while (!text.empty() && text.front() == ' ')
            text.remove_prefix(1);
    }
    std::printf("%.*s\n", int(text.size()), text.data());
}

// `needs` points to a bool member of ProgramNeeds, read here from the program's own set.
bool offered(const HostOption& option, const ProgramInfo& info) {
    return option.needs == nullptr || info.needs.*option.needs;
}

void print_help(const ProgramInfo& info) {
    std::printf("Usage: %s\n\n", info.usage);
    print_wrapped(info.description);
    std::printf("\nHost options:\n");
    for (const HostOption& option : host_options) {
        if (!offered(option, info)) continue;
        std::string left = std::string("--") + option.name;
        if (option.value != nullptr) left += std::string(" ") + option.value;
        // Pads the left part to 22 characters; a longer one pushes its help text to the right.
        std::printf("  %-22s %s\n", left.c_str(), option.help);
    }
    if (info.flags.empty()) return;
    std::printf("\nProgram options:\n");
    for (const ProgramFlag& flag : info.flags) {
        std::string left = "--" + std::string(without_dashes(flag.name));
        if (flag.value != nullptr) left += std::string(" ") + flag.value;
        std::printf("  %-22s %s\n", left.c_str(), flag.help);
    }
}

// Callers rely on this not returning: parse_host_options uses the option pointer right after its
// null check.
[[noreturn]] void option_error(const ProgramInfo& info, const std::string& message) {
    std::fprintf(stderr, "%s: %s\nTry '%s --help'.\n", info.name, message.c_str(), info.name);
    std::exit(2);
}

// A program may declare its flags with or without dashes; `name` comes without the leading two.
// The pointer refers to the program's own list.
const ProgramFlag* find_flag(const ProgramInfo& info, std::string_view name) {
    for (const ProgramFlag& flag : info.flags) {
        if (without_dashes(flag.name) == name) return &flag;
    }
    return nullptr;
}

// An option that the program's needs leave out is not found, as a misspelt one is not.
const HostOption* find_host_option(const ProgramInfo& info, std::string_view name) {
    for (const HostOption& option : host_options) {
        if (name == option.name && offered(option, info)) return &option;
    }
    return nullptr;
}

}  // namespace

// HH:MM:SS, each field two digits
bool parse_clock_text(std::string_view text, uint32_t& ms_of_day) {
    // The length test comes first so that the fixed positions read below exist.
    if (text.size() != 8 || text[2] != ':' || text[5] != ':') return false;
    uint32_t fields[3] = {};
    for (int i = 0; i < 3; ++i) {
        // Fields start at 0, 3 and 6, a colon apart.
        char high = text[size_t(i * 3)], low = text[size_t(i * 3 + 1)];
        if (high < '0' || high > '9' || low < '0' || low > '9') return false;
        fields[i] = uint32_t((high - '0') * 10 + (low - '0'));
    }
    if (fields[0] > 23 || fields[1] > 59 || fields[2] > 59) return false;
    // 09:00:00 gives 9 * 60 * 60 * 1000 = 32400000; the largest value, 86399000, fits in 32 bits.
    // On failure the output is left unchanged.
    ms_of_day = ((fields[0] * 60 + fields[1]) * 60 + fields[2]) * 1000;
    return true;
}

// YYYY-MM-DD, a real date that DOS can hold (1980..2099)
bool parse_date_text(std::string_view text, machine::Date& date) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
    for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9}) {
        if (text[i] < '0' || text[i] > '9') return false;
    }
    // Relies on the digit test above, as it converts without checking.
    auto number = [&](size_t at, size_t length) {
        int value = 0;
        for (size_t i = at; i < at + length; ++i)
            value = value * 10 + (text[i] - '0');
        return value;
    };
    int year = number(0, 4), month = number(5, 2), day = number(8, 2);
    std::chrono::year_month_day ymd{std::chrono::year{year}, std::chrono::month{unsigned(month)},
                                    std::chrono::day{unsigned(day)}};
    // ok() refuses days that the calendar lacks, such as 1991-02-29. It has to pass before the
    // conversion to sys_days, which would otherwise give the weekday of some other day.
    if (!ymd.ok() || year < 1980 || year > 2099) return false;
    std::chrono::weekday weekday{std::chrono::sys_days{ymd}};
    // c_encoding counts from Sunday as 0, so 1991-03-04, a Monday, gets 1.
    date =
        machine::Date{uint16_t(year), uint8_t(month), uint8_t(day), uint8_t(weekday.c_encoding())};
    return true;
}

// args: { "--" rest | "--name" [value] | "--name=value" | other }
std::vector<std::string> parse_host_options(int argc, char** argv, const ProgramInfo& info,
                                            HostOptions& options) {
    std::vector<std::string> rest;
    options.program_name = info.name;
    bool options_ended = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // The short form that users type first; a program named "-h" cannot be given.
        if (!options_ended && arg == "-h") arg = "--help";
        // Arguments that are not long options go to the caller in their order, including a lone
        // "-". The first "--" is dropped and everything after it is passed on, even if it looks
        // like an option.
        if (options_ended || arg.size() < 3 || arg.compare(0, 2, "--") != 0) {
            if (arg == "--" && !options_ended) {
                options_ended = true;
                continue;
            }
            rest.push_back(arg);
            continue;
        }
        // Only the first '=' separates, so --keys=a=b gives the value "a=b".
        size_t equals = arg.find('=');
        std::string name =
            arg.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
        bool inline_value = equals != std::string::npos;
        std::string value = inline_value ? arg.substr(equals + 1) : std::string();
        // An option's value: after its '=' or, without one, the next argument.
        auto take_value = [&](const char* value_name) {
            if (value_name == nullptr) {
                if (inline_value) option_error(info, "option --" + name + " takes no value");
                return false;
            }
            if (!inline_value) {
                if (i + 1 >= argc) option_error(info, "option --" + name + " needs " + value_name);
                // Advancing i keeps the loop from reading the value as an argument of its own. The
                // next argument is taken whatever it looks like, even with leading dashes.
                value = argv[++i];
            }
            return true;
        };

        // Program flags are looked up first, so one with the name of a host option takes its
        // place.
        if (const ProgramFlag* flag = find_flag(info, name)) {
            if (take_value(flag->value)) {
                if (value.empty())
                    option_error(info, "bad value '' for --" + name + " (" + flag->value + ")");
                options.flag_values.emplace_back(flag->name, value);
            }
            // Flags with a value are listed here too, so has_flag answers for both kinds.
            options.flags.push_back(flag->name);
            continue;
        }
        const HostOption* option = find_host_option(info, name);
        if (option == nullptr) option_error(info, "unknown option --" + name);
        if (!take_value(option->value)) {
            // These two exit at once: arguments before them have been checked, later ones are not
            // looked at.
            if (name == "help") {
                print_help(info);
                std::exit(0);
            }
            if (name == "version") {
                std::printf("%s %s\n", info.name, PROJECT_VERSION_STRING);
                std::exit(0);
            }
            option->set(options, value);
            continue;
        }
        if (!option->set(options, value)) {
            option_error(info,
                         "bad value '" + value + "' for --" + name + " (" + option->value + ")");
        }
    }
    // Checked after the loop, so that --headless may come before or after the options that depend
    // on it.
    if (!options.headless && (!options.keys.empty() || !options.keys_file.empty())) {
        option_error(info, "--keys and --keys-file need --headless");
    }
    if (options.headless && options.window)
        option_error(info, "--window and --headless exclude each other");
    return rest;
}

bool has_flag(const HostOptions& options, const char* name) {
    for (const std::string& flag : options.flags) {
        if (without_dashes(flag) == without_dashes(name)) return true;
    }
    return false;
}

// The last occurrence wins, since the loop runs to the end. The parser refuses empty values for
// program flags, so an empty result means that none was given.
std::string flag_value(const HostOptions& options, const char* name) {
    std::string value;
    for (const auto& [flag, given] : options.flag_values) {
        if (without_dashes(flag) == without_dashes(name)) value = given;
    }
    return value;
}

}  // namespace host
