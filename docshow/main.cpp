// docshow: a viewer that carries its document inside its own executable.
#include <string>
#include <vector>

#include "docshow/pc/screen_primitives.h"
#include "docshow/view.h"
#include "host/host.h"

int main(int argc, char** argv) {
    // A built document goes by its own name in its help and messages.
    std::string name = argc > 0 ? argv[0] : "docshow";
    name.erase(0, name.find_last_of('/') + 1);
    if (name.empty()) name = "docshow";
    std::string usage = name + " [host options] [COLOURS]";
    const host::ProgramInfo info{
        name.c_str(),
        usage.c_str(),
        "Shows the document built into this program, 23 lines at a time, with paging, menu "
        "jumps, find and printing. COLOURS is a colour scheme from 0 to 18.",
        {},
        // The viewer shows the 80-column text mode only and never reads the serial port or the
        // time of day, so the host options for those are not offered.
        {},
    };
    host::HostOptions options;
    std::vector<std::string> args = host::parse_host_options(argc, argv, info, options);
    host::start_front_end(options);
    docshow::detect_adapter();
    std::vector<const char*> params;
    for (const std::string& arg : args)
        params.push_back(arg.c_str());
    docshow::run_viewer(int(params.size()), params.data());
}
