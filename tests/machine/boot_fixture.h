// A freshly booted machine for each test, with no front-end attached.
#pragma once

#include <gtest/gtest.h>

#include "machine/host_link.h"
#include "machine/machine.h"

struct BootedMachine : ::testing::Test {
    void SetUp() override { boot_with(machine::Adapter::vga); }

    static void boot_with(machine::Adapter adapter) {
        machine::host_link() = machine::HostLink{};
        machine::MachineConfig config;
        config.adapter = adapter;
        config.clock = machine::ClockSource::virtual_time;
        config.start_date = machine::Date{1991, 3, 4, 0};
        config.start_ms_of_day = 9 * 3600 * 1000;
        machine::boot(config);
    }
};
