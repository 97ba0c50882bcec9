// Running a command line through the command interpreter, with the terminal handed over.
#include "machine/dos/command_line.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "machine/bios/host_link.h"

namespace machine {

namespace {

constexpr int exec_failed_status = 127;

// COMSPEC names the command interpreter when it is set; it is given the line after -c, as a
// Unix shell expects.
const char* command_interpreter() {
    const char* comspec = std::getenv("COMSPEC");
    return comspec != nullptr && comspec[0] != 0 ? comspec : "/bin/sh";
}

}  // namespace

// Like system(), the program itself ignores Ctrl-C and Ctrl-\ meanwhile, so that they stop the
// command and not the program.
void run_command_line(const char* line) {
    const char* shell = command_interpreter();
    std::fflush(stdout);
    std::fflush(stderr);
    HostLink& link = host_link();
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
        std::fprintf(stderr, "%s: cannot start the command interpreter %s\n",
                     program_invocation_short_name, shell);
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

}  // namespace machine
