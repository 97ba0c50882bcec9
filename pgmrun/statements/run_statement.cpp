// V: runs a command line through the command interpreter (Vx:) or calls machine code held in a
// string variable.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "machine/bios/host_link.h"
#include "machine/cpu/cpu.h"
#include "pgmrun/line/errors.h"
#include "pgmrun/line/statement.h"
#include "pgmrun/pc/data_segment.h"
#include "pgmrun/statements/handlers.h"
#include "pgmrun/values/value_model.h"
#include "pgmrun/values/values.h"

namespace pgmrun {

bool commands_refused = false;

namespace {

constexpr int exec_failed_status = 127;

// COMSPEC names the command interpreter when it is set; it is given the line after -c, as a
// Unix shell expects.
const char* command_interpreter() {
    const char* comspec = std::getenv("COMSPEC");
    return comspec != nullptr && comspec[0] != 0 ? comspec : "/bin/sh";
}

// Runs the line with the terminal handed over; like system(), the interpreter itself ignores
// Ctrl-C and Ctrl-\ meanwhile, so that they stop the command and not the lesson.
void run_command_line(const char* line) {
    const char* shell = command_interpreter();
    std::fflush(stdout);
    std::fflush(stderr);
    machine::HostLink& link = machine::host_link();
    if (link.suspend != nullptr) link.suspend();
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    struct sigaction old_int {
    }, old_quit{};
    sigaction(SIGINT, &ignore, &old_int);
    sigaction(SIGQUIT, &ignore, &old_quit);
    pid_t child = fork();
    if (child == 0) {
        sigaction(SIGINT, &old_int, nullptr);
        sigaction(SIGQUIT, &old_quit, nullptr);
        if (link.child_input_fd >= 0) dup2(link.child_input_fd, STDIN_FILENO);
        execl(shell, shell, "-c", line, static_cast<char*>(nullptr));
        std::fprintf(stderr, "pgmrun: cannot start the command interpreter %s\n", shell);
        _exit(exec_failed_status);
    }
    if (child > 0) {
        int status = 0;
        pid_t done = 0;
        do {
            done = waitpid(child, &status, 0);
        } while (done < 0 && errno == EINTR);
    }
    sigaction(SIGINT, &old_int, nullptr);
    sigaction(SIGQUIT, &old_quit, nullptr);
    if (link.resume != nullptr) link.resume();
}

// Vx: expression
void run_command() {
    if (!eval_expr()) {
        report_error(message::syntax);
        return;
    }
    StringRef text = pop_string();
    char line[256];
    uint16_t length = 0;
    uint16_t wanted = uint16_t(uint16_t(text.length) % 256);
    for (; length < wanted && near_byte(uint16_t(text.text + length)) != 0; ++length) {
        line[length] = char(near_byte(uint16_t(text.text + length)));
    }
    line[length] = 0;
    if (commands_refused) {
        std::fprintf(stderr, "pgmrun: command not run (--no-commands): %s\n", line);
        return;
    }
    run_command_line(line);
}

// V: name   The code starts at offset 0 of the paragraph that holds the text's first byte, which
// is the text itself when D: with modifier x made the variable.
void call_machine_code() {
    if (!parse_variable(false)) {
        report_error(message::variable);
        return;
    }
    EvalEntry entry = top_entry();
    reset_statement_values();
    if (entry.kind != entry_kind::variable || record_type(entry.var_ref) != var_type::string) {
        report_error(message::variable);
        return;
    }
    uint16_t segment = uint16_t(data_segment.segment + (record_data(entry.var_ref) >> 4));
    machine::Registers registers;
    // A routine that runs away or faults is stopped; the lesson goes on.
    if (machine::call_far(segment, 0, registers) != machine::CpuResult::returned) {
        conditions.error_flag = true;
    }
}

}  // namespace

// Vx: expression   V: string-variable
void run_statement(const Statement& statement) {
    scan = statement.operand;
    if (statement.modifiers.x_flag) {
        run_command();
    } else {
        call_machine_code();
    }
}

}  // namespace pgmrun
