// Playing a two-column board by the switch alone, as a pupil would.
#pragma once

#include "shell/shell.h"
#include "support/harness.h"

namespace shelltest {

// A key press whenever the wanted button is in the hidden half of its blink: any
// prompt; then the chosen prompt's own answer. Ticks of 300 ms, at most `maxTicks`.
// False if the board does not finish.
inline bool PlayBySwitch(harness::Program& program, int maxTicks = 20000) {
    for (int tick = 0; tick < maxTicks && shell::Shell().screen == shell::Screen::Board; ++tick) {
        program.Advance(300);
        for (const auto& c : program.Children()) {
            if (c.visible || c.id < 200) continue;
            const bool wanted = shell::Matching()[shell::Column::Prompts].chosen.has_value() ? c.id == 300 + *shell::Matching()[shell::Column::Prompts].chosen
                                                               : c.id < 300;
            if (wanted) program.PressKey();
            break;
        }
    }
    return shell::Shell().screen == shell::Screen::Finished;
}

}  // namespace shelltest
