// The VGA's DAC: its colour table and the ports that read and write it.
#include "machine/hardware/dac.h"

#include "machine/hardware/video_adapter.h"

namespace machine {

namespace {

// Keeps the colour table in video().dac and moves it through one data port, a level at a time in
// the order red, green, blue. Setting either index restarts at red, and the third access steps
// that index on, so consecutive colours need no new index. Reading and writing have separate
// indexes but share the component counter.
uint8_t& level_of(Rgb& colour, uint8_t component) {
    return component == 0 ? colour.red : component == 1 ? colour.green : colour.blue;
}

}  // namespace

uint8_t dac_pel_mask_read() {
    return video().dac.pel_mask;
}

void dac_pel_mask_write(uint8_t value) {
    video().dac.pel_mask = value;
}

uint8_t dac_state_read() {
    return video().dac.reading ? 0x03 : 0x00;
}

void dac_read_index_write(uint8_t value) {
    Dac& dac = video().dac;
    dac.read_index = value;
    dac.reading = true;
    dac.component = 0;
}

uint8_t dac_write_index_read() {
    return video().dac.write_index;
}

void dac_write_index_write(uint8_t value) {
    Dac& dac = video().dac;
    dac.write_index = value;
    dac.reading = false;
    // A colour left with fewer than three levels is abandoned here, and its table entry keeps its
    // old value.
    dac.component = 0;
}

uint8_t dac_data_read() {
    Dac& dac = video().dac;
    uint8_t level = level_of(dac.colours[dac.read_index], dac.component);
    if (++dac.component == 3) {
        dac.component = 0;
        // The 8-bit index wraps from 255 to 0.
        ++dac.read_index;
    }
    return level;
}

// A colour changes only when its third level arrives.
void dac_data_write(uint8_t value) {
    Dac& dac = video().dac;
    level_of(dac.written, dac.component) = value & 0x3F;
    if (++dac.component == 3) {
        dac.colours[dac.write_index] = dac.written;
        dac.component = 0;
        ++dac.write_index;
    }
}

}  // namespace machine
