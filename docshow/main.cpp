// docshow: a viewer that carries its document inside its own executable.
#include <string>
#include <vector>

#include "docshow/pc/screen_primitives.h"
#include "docshow/view.h"
#include "host/host.h"

int main(int argc, char** argv) {
    const host::ProgramInfo info{
        "docshow",
        "docshow [host options] [COLOURS]",
        "Shows the document built into this program, 23 lines at a time, with paging, menu "
        "jumps, find and printing. COLOURS is a colour scheme from 0 to 18.",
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
