// A small program that exercises the window system: a heading, two groups of auto
// radio buttons, an auto check box, a push button that plays a cue, and a counter
// of switch presses (keys and background clicks) repainted on every change.
#pragma once

#include "platform/winapi.h"

namespace demo {

// Control IDs.
enum : int {
    kRedRadio = 1,
    kGreenRadio = 2,
    kBlueRadio = 3,
    kSmallRadio = 4,
    kLargeRadio = 5,
    kSoundBox = 6,
    kPlayButton = 7,
    kQuitButton = 8,
};

// What the demo has seen, for tests.
struct DemoState {
    int presses = 0;  // switch presses: keys and clicks on the background
    int ticks = 0;    // WM_TIMER messages
    int lastCommand = -1;
    bool soundOn = true;
};
const DemoState& State();

int DemoWinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show);

}  // namespace demo
