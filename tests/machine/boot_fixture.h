// A freshly booted machine for each test, with no front-end attached; and the booting itself for
// tests elsewhere that boot with an adapter of their own.
#pragma once

#include <gtest/gtest.h>

#include "machine/bios/host_link.h"
#include "machine/machine.h"

// The adapter's name as the --adapter option spells it, for tracing the cases of a table.
inline const char* adapter_name(machine::Adapter a) {
    switch (a) {
        case machine::Adapter::mono:
            return "mono";
        case machine::Adapter::cga:
            return "cga";
        case machine::Adapter::ega:
            return "ega";
        case machine::Adapter::vga:
            return "vga";
    }
    return "?";
}

// Boots the machine with `adapter`, no front-end and a virtual clock from 9:00 on 4 March 1991.
inline void boot_with(machine::Adapter adapter) {
    machine::host_link() = machine::HostLink{};
    machine::MachineConfig config;
    config.adapter = adapter;
    config.clock = machine::ClockSource::virtual_time;
    config.start_date = machine::Date{1991, 3, 4, 0};
    config.start_ms_of_day = 9 * 3600 * 1000;
    machine::boot(config);
}

struct BootedMachine : ::testing::Test {
    void SetUp() override { boot_with(machine::Adapter::vga); }
};
