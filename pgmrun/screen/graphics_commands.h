// The command letters of G: and what each does with its integer arguments.
#pragma once

#include <cstdint>

namespace pgmrun {

// How a command's arguments are written after its letter.
enum class GraphicsArguments : uint8_t {
    none,        // e
    one,         // f 100
    two,         // g 10,20 (the comma may be left out)
    one_or_two,  // c 3 or c 3,2 (the second only after a comma)
    sprite,      // s 2 (a number or a parenthesised expression) or s name
};

struct GraphicsOperands {
    int16_t first = 0;
    int16_t second = 0;
    bool has_second = false;
    bool named = false;  // s name: a variable reference stood there instead of a number
};

struct GraphicsCommand {
    GraphicsArguments arguments = GraphicsArguments::none;
    void (*run)(const GraphicsOperands&) = nullptr;
};

// Indexed by the lower-case letter from 'a', so the order matters; an entry without `run` is no
// command. The repeat signs * and ) belong to the statement itself.
extern const GraphicsCommand graphics_commands[26];

}  // namespace pgmrun
