// pgmrun: runs a lesson program NAME.PGM on the virtual PC.
#include <cstdio>
#include <string>
#include <vector>

#include "host/host.h"
#include "machine/dos/key_check.h"
#include "machine/dos/process.h"
#include "pgmrun/line/program_store.h"
#include "pgmrun/statements/check_program.h"
#include "pgmrun/statements/handlers.h"
#include "pgmrun/statements/start_up.h"
#include "pgmrun/statements/trace.h"

// Turns the host's command line into settings for the interpreter and then runs it. The flags go
// into globals first, because both ways onward, check_programs and run_interpreter, come after
// them. With --check the result of the check is the exit status, and neither the trace nor the
// front end is started. Otherwise the trace is opened if one was asked for, the front end starts,
// and the remaining arguments are handed on in argc/argv form.
int main(int argc, char** argv) {
    host::ProgramInfo info{
        "pgmrun",
        pgmrun::usage,
        "Runs the lesson program NAME.PGM from the current directory or from a directory of "
        "PIPATH (directories separated by ;). Give NAME without .PGM. SIZE (a digit 1-8) sets the "
        "program area to SIZE x 8 KiB. A calling program "
        "may instead give SEGMENT OFFSET LENGTH and write the program text to standard input.",
        {{"--plain", "read the program file as plain text"},
         {"--scrambled", "read the program file as scrambled"},
         {"--no-commands", "refuse to run DOS commands (V: with modifier x)"},
         {"--sandbox", "refuse commands; keep the lesson's files in its folder"},
         {"--check", "read the programs NAME... and list their faults"},
         {"--trace", "write each line that runs to FILE", "FILE"}},
        {.video_modes = true, .machine_code = true, .serial_port = true, .clock = true},
    };
    host::HostOptions options;
    std::vector<std::string> arguments = host::parse_host_options(argc, argv, info, options);
    // When both flags are given, --plain wins because it is tested first; with neither,
    // scramble_choice keeps the value it started with.
    if (host::has_flag(options, "--plain")) {
        pgmrun::scramble_choice = pgmrun::ScrambleChoice::force_plain;
    } else if (host::has_flag(options, "--scrambled")) {
        pgmrun::scramble_choice = pgmrun::ScrambleChoice::force_scrambled;
    }
    pgmrun::lesson_sandbox = host::has_flag(options, "--sandbox");
    // --sandbox alone is enough to refuse commands, whether or not --no-commands is given too.
    pgmrun::commands_refused = pgmrun::lesson_sandbox || host::has_flag(options, "--no-commands");
    if (host::has_flag(options, "--check")) return pgmrun::check_programs(arguments);
    const std::string trace = host::flag_value(options, "--trace");
    std::string reason;
    // Tried before the front end starts, so a trace that cannot be opened ends the run with a
    // message on stderr and status 1.
    if (!trace.empty() && !pgmrun::open_trace(trace, reason)) {
        std::fprintf(stderr, "pgmrun: %s: cannot write the trace: %s\n", trace.c_str(),
                     reason.c_str());
        return 1;
    }
    host::start_front_end(options);
    // These pointers lead into the strings of `arguments`, which must stay alive and unchanged
    // while the interpreter uses them.
    std::vector<char*> program_argv;
    program_argv.push_back(argv[0]);
    for (std::string& argument : arguments)
        program_argv.push_back(argument.data());
    program_argv.push_back(nullptr);
    try {
        // The closing null is not counted: with one argument the vector holds three entries and
        // the count passed is 2.
        pgmrun::run_interpreter(int(program_argv.size() - 1), program_argv.data());
    } catch (const machine::DosBreak&) {
        // Ctrl-C or Ctrl-Break at a DOS key check: the lesson ends as DOS ends a program.
        machine::terminate(0);
    }
}
