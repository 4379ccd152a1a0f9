// How the button in turn looks while the switch scans: it vanishes for half of
// each blink (the games' own way), or it stays and a thick frame in the teacher's
// colour surrounds it for as long as a press would pick it.
//
// The frame is a child window of its own, made last so that it is painted over
// every button (a neighbour does not cover it) and kept inside the parent's client
// area (the window's edge does not cut it off). It is disabled, so it is never hit
// by a press; destroying it repaints whatever it covered.
#pragma once

#include "platform/winapi.h"

namespace shell {

enum class HighlightStyle { Vanish, Frame };
enum class HighlightColour { Red, Blue, Black, YellowBlack };

constexpr int kMinFrameWidth = 4;  // logical pixels, scaled with the window
constexpr int kMaxFrameWidth = 16;
constexpr int kDefaultFrameWidth = 8;

struct Highlight {
    HighlightStyle style = HighlightStyle::Vanish;
    HighlightColour colour = HighlightColour::Blue;
    int width = kDefaultFrameWidth;  // kMinFrameWidth to kMaxFrameWidth
};

// The colour of the frame's outer edge, the one that meets the background (for
// yellow-black, the black edge), and of its middle band.
COLORREF FrameEdgeColour(HighlightColour colour);
COLORREF FrameBandColour(HighlightColour colour);

// The frame's outer rectangle around `button` (both in the parent's client pixels):
// `width` outside each side, moved in where that would leave `client`.
RECT FrameRect(const RECT& button, int width, const RECT& client);

// A frame around the child `button`, on top of its siblings; nullptr when
// `button` is no child window.
HWND MakeFrame(HWND button, const Highlight& look);

}  // namespace shell
