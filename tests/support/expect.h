// Validators shared by every test folder: what a screen shows, compared with a
// table of what it should show. Every mismatch is reported on its own line with
// the input (the screen, the control or line), the expected and the actual value.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/winapi.h"
#include "support/harness.h"

namespace expect {

// A child control as a test expects it.
struct Control {
    int id = 0;
    std::string caption{};
    int x = 0, y = 0, width = 0, height = 0;  // in the main window's client pixels
    DWORD style = 0;
    int check = 0;
    bool enabled = true;
    bool visible = true;
    std::string fontFace{};  // empty: the default button font
    int fontHeight = 0;      // the LOGFONT height (0: the default font)
};

// The children, in creation order, are exactly `expected`: class "button" and
// every field of Control.
void ExpectControls(std::string_view screen, const std::vector<harness::ChildInfo>& children,
                    std::span<const Control> expected);

// A painted line as a test expects it.
struct Line {
    std::string text{};
    int x = 0, y = 0;
    int height = 0;  // the LOGFONT height
    COLORREF color = 0x00000000;
    std::string face = "Times New Roman";
};

// The text runs of a paint, in painting order, are exactly `expected`.
void ExpectLines(std::string_view screen, const std::vector<platform::TextRun>& runs, std::span<const Line> expected);

}  // namespace expect
