// What is recorded of a board, as the game sees it and the store keeps it.
#pragma once

#include <cstdint>
#include <string>

namespace records {

enum class Ending { Finished, Left, Closed, Abnormal };
enum class Input { Mouse, Switch };

const char* EndingName(Ending ending);  // "finished", "left", "closed", "abnormal"
const char* InputName(Input input);     // "mouse", "switch"

// A pick: the item a click or a switch press chose. `right` is false for a wrong
// match, or in Sumtales a number refused.
struct Pick {
    std::uint32_t atMs = 0;    // since the board started
    std::uint32_t turnMs = 0;  // since the start of its turn
    bool right = false;
    Input by = Input::Mouse;
};

// A press that picked nothing, and why ("guard", "settling", "nothing-in-turn",
// "picked-last", ...: lower-case letters, digits and '-', at most 32).
struct IgnoredPress {
    std::uint32_t atMs = 0;
    std::string reason;
    Input by = Input::Switch;
};

}  // namespace records
