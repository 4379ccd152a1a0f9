// Playing a two-column board by the switch alone, as a pupil would.
#pragma once

#include <functional>

#include "shell/shell.h"
#include "support/harness.h"

namespace shelltest {

// One switch press: a key unless the test gives its own (a click-type switch).
using SwitchPress = std::function<void()>;

// A switch press whenever the wanted button is in the hidden half of its blink: any
// prompt; then the chosen prompt's own answer. Ticks of 300 ms, at most `maxTicks`.
// False if the board does not finish.
inline bool PlayBySwitch(harness::Program& program, int maxTicks = 20000, const SwitchPress& press = {}) {
    for (int tick = 0; tick < maxTicks && shell::Shell().screen == shell::Screen::Board; ++tick) {
        program.Advance(300);
        for (const auto& c : program.Children()) {
            if (c.visible || c.id < 200) continue;
            const bool wanted = shell::Matching()[shell::Column::Prompts].chosen.has_value()
                                    ? c.id == 300 + *shell::Matching()[shell::Column::Prompts].chosen
                                    : c.id < 300;
            if (wanted) press ? press() : program.PressKey();
            break;
        }
    }
    return shell::Shell().screen == shell::Screen::Finished;
}

// On the Finished screen of a board played by the switch: a key press whenever the
// ReturnButton is in the hidden half of its blink, until the program ends. Ticks of
// 300 ms, at most `maxTicks`. False if it does not end.
inline bool LeaveBySwitch(harness::Program& program, int returnId, int maxTicks = 30, const SwitchPress& press = {}) {
    for (int tick = 0; tick < maxTicks && !program.Ended(); ++tick) {
        program.Advance(300);
        const auto button = program.Child(returnId);
        if (button.has_value() && !button->visible) press ? press() : program.PressKey();
    }
    return program.Ended();
}

}  // namespace shelltest
