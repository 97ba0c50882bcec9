// The main of a fuzzing harness built without libFuzzer (any build but -DFUZZ=ON): runs the
// harness once on every file named on the command line and on every file under each folder
// named, so that the ordinary build compiles the harnesses and the suite replays their seeds.
// Whatever stops a run (a crash, a trap, a sanitizer's report, a leak, an input that takes
// longer than -timeout=SECONDS) is followed by the name of the input it was on.
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
// Present only where the harness defines it, or the sanitizers' runtime is linked.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) __attribute__((weak));
extern "C" void __sanitizer_set_death_callback(void (*callback)()) __attribute__((weak));
extern "C" int __lsan_do_recoverable_leak_check() __attribute__((weak));

namespace {

namespace fs = std::filesystem;

// Kept as a plain string so that a signal handler can write it.
std::string current_input;

void write_text(const char* text) {
    if (::write(STDERR_FILENO, text, std::strlen(text)) < 0) return;
}

void name_current_input(const char* what) {
    write_text(what);
    write_text(current_input.c_str());
    write_text("\n");
}

void on_sanitizer_death() {
    if (!current_input.empty()) name_current_input("the report above came from input ");
}

void on_fatal_signal(int signal_number) {
    name_current_input("stopped by a signal on input ");
    ::signal(signal_number, SIG_DFL);
    ::raise(signal_number);
}

void on_timeout(int) {
    name_current_input("timed out on input ");
    ::_exit(1);
}

// The sanitizers keep their own handlers (and report through the death callback); a signal
// that none of them takes, such as the SIGILL of a harness's __builtin_trap, gets ours.
void watch_fatal_signals() {
    for (int signal_number : {SIGILL, SIGABRT, SIGFPE, SIGSEGV, SIGBUS}) {
        struct sigaction old_action {};
        ::sigaction(signal_number, nullptr, &old_action);
        if (old_action.sa_handler == SIG_DFL) ::signal(signal_number, on_fatal_signal);
    }
    ::signal(SIGALRM, on_timeout);
    if (__sanitizer_set_death_callback != nullptr)
        __sanitizer_set_death_callback(on_sanitizer_death);
}

// A folder stands for every file under it, in name order so that runs repeat.
bool gather_inputs(const std::string& arg, std::vector<std::string>& inputs) {
    std::error_code error;
    if (!fs::is_directory(arg, error)) {
        if (!fs::is_regular_file(arg, error)) return false;
        inputs.push_back(arg);
        return true;
    }
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(arg, error))
        if (entry.is_regular_file()) found.push_back(entry.path().string());
    if (error) return false;
    std::sort(found.begin(), found.end());
    inputs.insert(inputs.end(), found.begin(), found.end());
    return true;
}

// The input in a block of exactly its size, so that a read past its end is caught.
void run_input(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(file), {}};
    const auto data = std::make_unique<uint8_t[]>(bytes.size());
    std::copy(bytes.begin(), bytes.end(), data.get());
    LLVMFuzzerTestOneInput(data.get(), bytes.size());
}

int usage(const char* program) {
    std::fprintf(stderr,
                 "usage: %s [-timeout=SECONDS] FILE-OR-FOLDER...\n"
                 "Runs the harness once on each file, and on each file under each folder.\n",
                 program);
    return 2;
}

}  // namespace

// The undefined-behaviour sanitizer has a runtime of its own beside the address sanitizer's,
// which the death callback does not reach: its reports end in an abort, which names the input.
extern "C" const char* __ubsan_default_options() {
    return "abort_on_error=1:print_stacktrace=1";
}

int main(int argc, char** argv) {
    unsigned timeout_seconds = 0;
    std::vector<std::string> inputs;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("-timeout=", 0) == 0) {
            timeout_seconds = unsigned(std::strtoul(arg.c_str() + 9, nullptr, 10));
        } else if (arg.rfind('-', 0) == 0) {
            return usage(argv[0]);
        } else if (!gather_inputs(arg, inputs)) {
            std::fprintf(stderr, "%s: no such file or folder: %s\n", argv[0], arg.c_str());
            return 1;
        }
    }
    if (inputs.empty()) return usage(argv[0]);
    watch_fatal_signals();
    if (LLVMFuzzerInitialize != nullptr) LLVMFuzzerInitialize(&argc, &argv);

    std::string slowest;
    std::chrono::duration<double> slowest_time{0};
    for (const std::string& input : inputs) {
        current_input = input;
        const auto start = std::chrono::steady_clock::now();
        ::alarm(timeout_seconds);
        run_input(input);
        ::alarm(0);
        const std::chrono::duration<double> taken = std::chrono::steady_clock::now() - start;
        if (taken > slowest_time) {
            slowest_time = taken;
            slowest = input;
        }
        if (__lsan_do_recoverable_leak_check != nullptr && __lsan_do_recoverable_leak_check()) {
            name_current_input("the leak above came from input ");
            current_input.clear();  // the check at exit reports the same leak again
            return 1;
        }
    }
    current_input.clear();
    std::printf("%zu inputs run, the slowest %s in %.2f s\n", inputs.size(), slowest.c_str(),
                slowest_time.count());
    return 0;
}
