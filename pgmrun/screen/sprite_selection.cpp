// The chosen sprite set and the selected sprite: selecting, parking and jumping to sprites, whose
// pen position and heading are kept in the records of the set.
#include "machine/hardware/memory.h"
#include "pgmrun/screen/pen.h"
#include "pgmrun/screen/screen.h"
#include "pgmrun/screen/sprites.h"

namespace pgmrun {

SpriteSelection sprites;

namespace {

constexpr uint16_t records_before = 2038;  // record n starts 10 x n bytes after this
constexpr uint16_t record_bytes = 10;

// The record's words in their order.
int16_t* const record_words[] = {&pen.pen_x, &pen.pen_frac_x, &pen.pen_y, &pen.pen_frac_y,
                                 &pen.heading};

uint16_t record_offset(int16_t n) {
    return uint16_t(sprites.data_offset + records_before + record_bytes * n);
}

// The sprite that number n selects: none outside 1..17 or before a set is chosen.
int16_t sprite_number(int16_t n) {
    if (n < 1 || n > last_sprite || sprites.data_offset == 0) return 0;
    return n;
}

}  // namespace

void choose_sprite_data(uint16_t segment, uint16_t offset) {
    sprites.data_segment = segment;
    sprites.data_offset = offset;
}

void forget_sprite_data() {
    sprites = SpriteSelection{};
}

bool sprite_selected() {
    return sprites.current_sprite != 0;
}

void park_sprite() {
    if (!sprite_selected()) return;
    uint16_t at = record_offset(sprites.current_sprite);
    for (const int16_t* word : record_words) {
        machine::write_word(sprites.data_segment, at, uint16_t(*word));
        at = uint16_t(at + 2);
    }
    sprites.current_sprite = 0;
}

void select_sprite(int16_t n) {
    park_sprite();
    sprites.current_sprite = sprite_number(n);
    if (sprites.current_sprite != 0 && screen.video_mode >= first_single_image_mode)
        sprites.current_sprite = 1;
    if (sprite_selected()) draw_sprite(sprites.current_sprite, pen.pen_x, pen.pen_y);
}

void jump_to_sprite(int16_t n) {
    park_sprite();
    sprites.current_sprite = sprite_number(n);
    if (!sprite_selected()) return;
    uint16_t at = record_offset(sprites.current_sprite);
    for (int16_t* word : record_words) {
        *word = int16_t(machine::read_word(sprites.data_segment, at));
        at = uint16_t(at + 2);
    }
}

}  // namespace pgmrun
