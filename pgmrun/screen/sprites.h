// Sprites: small images from a sprite set that a program has loaded into a variable, drawn by
// direct writes into video memory at the pen position and moved with the turtle commands, each
// sprite keeping its own position and heading in the set.
//
// A sprite set is 2218 bytes: 2048 bytes of images, laid out for the mode they are drawn in, and
// from offset 2048 the records of sprites 1 to 17, ten bytes each (pen x, its 1/4000 pixel
// fraction, pen y, its fraction and the heading, signed little-endian words) as each sprite was
// last parked.
#pragma once

#include <cstdint>

namespace pgmrun {

constexpr uint16_t sprite_set_bytes = 2218;
constexpr int16_t last_sprite = 17;
// From this mode up a set holds one image, drawn through the planes or a byte a pixel.
constexpr int16_t first_single_image_mode = 13;

struct SpriteSelection {
    int16_t current_sprite = 0;  // the sprite the pen moves, 0 for none
    uint16_t data_segment = 0;   // where the sprite set starts
    uint16_t data_offset = 0;    // 0 while no set has been chosen
};

extern SpriteSelection sprites;

// The set at segment:offset is used from now on; the caller has made sure that 2218 bytes of
// storage lie there.
void choose_sprite_data(uint16_t segment, uint16_t offset);
// The storage of the set is gone: no set is chosen and no sprite is selected, and nothing is
// written into the set.
void forget_sprite_data();

bool sprite_selected();
// The selected sprite's pen position and heading are written into its record, and the pen moves
// no sprite any more.
void park_sprite();
// s n: parks the selected sprite and selects sprite n, drawn at the pen; no sprite for a number
// outside 1..17 or without a set. Modes 13 and above have one image: every sprite is number 1.
void select_sprite(int16_t n);
// j n: parks the selected sprite and selects sprite n with the pen position and heading of its
// record; nothing is drawn.
void jump_to_sprite(int16_t n);

// d x,y with a sprite selected: the image drawn at (x, y), kept on the screen.
void sprite_move_to(int16_t x, int16_t y);
// f n with a sprite selected: the pen moves n units along its heading, and the image is drawn
// again only when it lands on another byte of video memory.
void sprite_forward(int16_t units);

// Image n of the chosen set at (x, y) in the current mode; the image's position is taken to the
// byte of video memory that holds pixel x.
void draw_sprite(int16_t n, int16_t x, int16_t y);

}  // namespace pgmrun
