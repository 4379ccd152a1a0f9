// The frame highlight: the button in turn stays visible and a frame surrounds it
// for exactly as long as a press would pick it, on the ticks the vanishing
// highlight blinks on; it is drawn over its neighbours and inside the window's
// edge, scales with the window, and leaves nothing behind when it moves on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "shell/board.h"
#include "shell/highlight.h"
#include "shell/test_game.h"

namespace shelltest {
namespace {

using shell::HighlightColour;
constexpr int kTickMs = 300;
constexpr const char* kScanStepVariable = "GAMES_SCAN_STEP_MS";
constexpr const char* kFrameClass = "games-highlight";

shell::Highlight Frame(HighlightColour colour = HighlightColour::Red, int width = 8) {
    return shell::Highlight{shell::HighlightStyle::Frame, colour, width};
}

std::uint32_t Pixel(COLORREF c) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }

class HighlightTest : public ShellTest {
protected:
    void TearDown() override {
        unsetenv(kScanStepVariable);
        unsetenv("GAMES_SCANNING");
    }

    // Scanning on with `blinks` blinks, the frame chosen, the board started (not yet settled).
    static void StartFramed(harness::Program& program, const shell::Highlight& look, int blinks = 2) {
        shell::Shell().access.highlight = look;
        program.Click(kScanningBox);
        program.Click(kBlink2 + blinks - 2);
        program.Click(kStart);
        ASSERT_EQ(shell::Shell().screen, shell::Screen::Board);
    }

    // The frames standing now (their rectangles).
    static std::vector<RECT> Frames(const harness::Program& program) {
        std::vector<RECT> frames;
        for (const auto& c : program.Children())
            if (c.className == kFrameClass && c.visible) frames.push_back(c.rect);
        return frames;
    }

    // The control ID of the framed button (0: none), checking that the one frame
    // stands around it and that no button is hidden.
    static int FramedId(const harness::Program& program, int width) {
        const std::vector<RECT> frames = Frames(program);
        EXPECT_LE(frames.size(), 1u) << "one frame at a time";
        int framed = 0;
        RECT client{};
        GetClientRect(program.MainWindow(), &client);
        for (const auto& c : program.Children()) {
            if (c.className == kFrameClass) continue;
            EXPECT_TRUE(c.visible) << "no button vanishes: " << c.text;
            if (frames.empty()) continue;
            const RECT around = shell::FrameRect(c.rect, width, client);
            if (std::memcmp(&around, &frames[0], sizeof around) == 0) framed = c.id;
        }
        EXPECT_TRUE(frames.empty() || framed != 0) << "the frame surrounds a button";
        return framed;
    }

    // The ID of the button a press would pick now (0: none).
    static int PickableId() {
        const int item = shell::Press(shell::Scanning(), shell::kMatchBoardRules.view());
        if (item == shell::kNoSlot) return 0;
        return (shell::Scanning().column == 0 ? kPrompt0 : kAnswer0) + item;
    }
};

// A pass and a bit of a board, tick by tick: what the vanishing highlight would let
// a press pick at each tick is what the frame surrounds, changing on the same tick
// (and not a millisecond sooner), for every blink count, at the games' own step and
// at slower ones.
TEST_F(HighlightTest, TheFrameStandsWhereAPressPicksOnTheSameTicks) {
    for (const int stepMs : {kTickMs, 1000, 2000}) {
        for (int blinks = 2; blinks <= 5; ++blinks) {
            SCOPED_TRACE(std::to_string(blinks) + " blinks at " + std::to_string(stepMs) + " ms");
            if (stepMs != kTickMs) setenv(kScanStepVariable, std::to_string(stepMs).c_str(), 1);
            const int turn = 2 * blinks + 1;  // hide, show, ... and the quiet move-on
            const int ticks = 3 * turn + 2;   // one column's pass and into the other's
            // The vanishing highlight's table: the button hidden and what a press picks.
            std::vector<int> vanishPicks, hiddenIds;
            {
                harness::Program program(TestWinMain);
                StartFramed(program, shell::Highlight{}, blinks);
                program.Advance(shell::kSettleMs);
                for (int k = 0; k < ticks; ++k) {
                    if (k > 0) program.Advance(stepMs);
                    vanishPicks.push_back(PickableId());
                    int hidden = 0;
                    for (const auto& c : program.Children())
                        if (!c.visible) hidden = c.id;
                    hiddenIds.push_back(hidden);
                }
            }
            harness::Program program(TestWinMain);
            StartFramed(program, Frame(), blinks);
            program.Advance(shell::kSettleMs - 1);
            EXPECT_EQ(FramedId(program, 8), 0) << "nothing is framed while the board settles";
            program.Advance(1);
            for (int k = 0; k < ticks; ++k) {
                if (k > 0) {
                    const int before = FramedId(program, 8);
                    program.Advance(stepMs - 1);
                    EXPECT_EQ(FramedId(program, 8), before) << "tick " << k << ": too soon";
                    program.Advance(1);
                }
                // Slot s of the prompts is framed for its whole turn; the pass's last
                // quiet tick frames nothing, then the answers begin.
                const int slot = k / turn;
                const int expected = k == 3 * turn - 1 ? 0 : slot < 3 ? kPrompt0 + slot : kAnswer0;
                EXPECT_EQ(FramedId(program, 8), expected) << "tick " << k;
                EXPECT_EQ(FramedId(program, 8), vanishPicks[k]) << "tick " << k << ": as the vanishing highlight";
                EXPECT_EQ(PickableId(), vanishPicks[k]) << "tick " << k << ": the same scanner";
                if (hiddenIds[k] != 0) {
                    EXPECT_EQ(hiddenIds[k], vanishPicks[k]) << "tick " << k << ": vanished, framed alike";
                }
            }
            unsetenv(kScanStepVariable);
        }
    }
}

// A press at any tick of a pass picks the framed button, and the frame moves on to
// the other column's first button at that moment.
TEST_F(HighlightTest, APressPicksTheFramedButton) {
    constexpr int kTurn = 5;  // two blinks
    for (int k = 0; k < 3 * kTurn + 1; ++k) {
        SCOPED_TRACE("a press at tick " + std::to_string(k));
        harness::Program program(TestWinMain);
        StartFramed(program, Frame());
        program.Advance(shell::kSettleMs + k * kTickMs);
        const int framed = FramedId(program, 8);
        const auto mark = program.CueMark();
        program.PressKey();
        const auto& prompts = shell::Matching()[shell::Column::Prompts];
        const auto& answers = shell::Matching()[shell::Column::Answers];
        if (framed == 0) {
            EXPECT_TRUE(program.CuesSince(mark).empty()) << "nothing framed, nothing picked";
            EXPECT_FALSE(prompts.chosen.has_value() || answers.chosen.has_value());
            continue;
        }
        const bool prompt = framed < kAnswer0;
        ASSERT_TRUE((prompt ? prompts : answers).chosen.has_value());
        EXPECT_EQ(*(prompt ? prompts : answers).chosen, framed - (prompt ? kPrompt0 : kAnswer0));
        EXPECT_EQ(FramedId(program, 8), prompt ? kAnswer0 : kPrompt0) << "the other column's turn, at once";
    }
}

// The ring's pixels: its colour all round at scale 1 and 2, drawn over the
// neighbours' edges, and kept inside the window at its left edge (slot 0 stands
// 10 pixels from it). Yellow-black is yellow between two black edges.
TEST_F(HighlightTest, TheRingIsDrawnInFullOverItsNeighboursAndInsideTheWindow) {
    struct Case {
        HighlightColour colour;
        int width;
        double scale;
    };
    const Case cases[] = {
        {HighlightColour::Red, 4, 1.0},    {HighlightColour::Blue, 8, 1.0},
        {HighlightColour::Black, 16, 1.0}, {HighlightColour::YellowBlack, 16, 1.0},
        {HighlightColour::Red, 16, 2.0},   {HighlightColour::YellowBlack, 8, 2.0},
    };
    for (const Case& c : cases) {
        std::ostringstream name;
        name << "colour " << static_cast<int>(c.colour) << ", width " << c.width << ", scale " << c.scale;
        SCOPED_TRACE(name.str());
        harness::Options options;
        options.scale = c.scale;
        harness::Program program(TestWinMain, options);
        StartFramed(program, Frame(c.colour, c.width));
        const std::uint32_t edge = Pixel(shell::FrameEdgeColour(c.colour));
        const std::uint32_t band = Pixel(shell::FrameBandColour(c.colour));
        const auto at = [&](int x, int y) {  // a logical pixel's first physical pixel
            return program.Frame().At(platform::ScaleCoordinate(x, c.scale), platform::ScaleCoordinate(y, c.scale));
        };
        const auto last = [&](int x, int y) {  // the last physical pixel of logical pixel (x, y)
            return program.Frame().At(platform::ScaleCoordinate(x + 1, c.scale) - 1,
                                      platform::ScaleCoordinate(y + 1, c.scale) - 1);
        };
        const int w = c.width;
        // P0 (10, 60, 90, 90): its ring is moved in to the window's left edge.
        program.Advance(shell::kSettleMs - 1);
        const platform::Surface unframed = program.Frame();
        const auto before = [&](int x, int y) {
            return unframed.At(platform::ScaleCoordinate(x, c.scale), platform::ScaleCoordinate(y, c.scale));
        };
        program.Advance(1);
        ASSERT_EQ(FramedId(program, w), kPrompt0);
        const int left = std::max(0, 10 - w);
        const RECT ring{left, 60 - w, left + 80 + 2 * w, 90 + w};
        for (const POINT outer :
             {POINT{ring.left, 75}, POINT{ring.right - 1, 75}, POINT{50, ring.top}, POINT{50, ring.bottom - 1}}) {
            EXPECT_EQ(at(outer.x, outer.y), edge) << "outer edge at " << outer.x << "," << outer.y;
            EXPECT_EQ(last(outer.x, outer.y), edge) << "outer edge at " << outer.x << "," << outer.y;
        }
        EXPECT_EQ(at(ring.left + w / 2, 75), band) << "the band";
        EXPECT_EQ(last(ring.left + w - 1, 75), edge) << "the inner edge";
        EXPECT_EQ(at(ring.left + w, 75), before(ring.left + w, 75)) << "the ring is " << w << " wide";
        if (ring.left > 0) {
            EXPECT_EQ(at(ring.left - 1, 75), before(ring.left - 1, 75)) << "nothing outside the ring";
        }
        EXPECT_EQ(at(50, 75), before(50, 75)) << "inside, the button shows";
        // P1 (100, 60, 180, 90), after P0's turn: its ring lies over P0's right edge
        // and P2's left edge wherever it is wider than the 10-pixel gap.
        program.Advance(5 * kTickMs);
        ASSERT_EQ(FramedId(program, w), kPrompt0 + 1);
        EXPECT_EQ(at(100 - w, 75), edge);
        EXPECT_EQ(last(180 + w - 1, 75), edge);
        if (w > 10) {
            EXPECT_EQ(at(100 - w / 2, 75), band) << "over P0";
            EXPECT_EQ(at(180 + w / 2, 75), band) << "over P2";
        }
    }
}

// A button made while the frame stands (as Sumtales gives numbers back) does not
// cover it: at the next step the frame is painted over it again.
TEST_F(HighlightTest, AButtonMadeLaterDoesNotCoverTheFrame) {
    harness::Program program(TestWinMain);
    StartFramed(program, Frame(HighlightColour::Blue, 8));
    program.Advance(shell::kSettleMs);
    ASSERT_EQ(FramedId(program, 8), kPrompt0);  // its ring: (2, 52) to (98, 98)
    CreateWindowExA(0, "button", "new", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 92, 60, 40, 30, program.MainWindow(),
                    reinterpret_cast<HMENU>(static_cast<std::intptr_t>(99)), nullptr, nullptr);
    program.PumpUntilIdle();
    ASSERT_NE(program.Frame().At(95, 75), Pixel(shell::FrameEdgeColour(HighlightColour::Blue))) << "covered";
    program.Advance(kTickMs);
    ASSERT_EQ(FramedId(program, 8), kPrompt0);
    EXPECT_EQ(program.Frame().At(95, 75), Pixel(shell::FrameEdgeColour(HighlightColour::Blue))) << "on top again";
}

// The frame leaves no trace: once it has moved on, every pixel outside it is what
// the board showed before anything was framed, and once the pass ends and nothing
// is framed, the whole board is, at scale 1 and 2.
TEST_F(HighlightTest, AMovingFrameLeavesNothingBehind) {
    for (const double scale : {1.0, 2.0}) {
        SCOPED_TRACE("scale " + std::to_string(scale));
        harness::Options options;
        options.scale = scale;
        harness::Program program(TestWinMain, options);
        StartFramed(program, Frame(HighlightColour::YellowBlack, 16));
        program.Advance(shell::kSettleMs - 1);
        const platform::Surface unframed = program.Frame();
        program.Advance(1);
        const auto outsideSame = [&](const std::vector<RECT>& frames) {
            int differ = 0;
            const platform::Surface& now = program.Frame();
            for (int y = 0; y < now.height; ++y) {
                for (int x = 0; x < now.width; ++x) {
                    bool inFrame = false;
                    for (const RECT& f : frames) {
                        inFrame = inFrame || (x >= platform::ScaleCoordinate(f.left, scale) &&
                                              x < platform::ScaleCoordinate(f.right, scale) &&
                                              y >= platform::ScaleCoordinate(f.top, scale) &&
                                              y < platform::ScaleCoordinate(f.bottom, scale));
                    }
                    if (!inFrame && now.At(x, y) != unframed.At(x, y)) ++differ;
                }
            }
            return differ;
        };
        ASSERT_EQ(FramedId(program, 16), kPrompt0);
        EXPECT_EQ(outsideSame(Frames(program)), 0);
        for (int turn = 1; turn < 3; ++turn) {
            program.Advance(5 * kTickMs);
            ASSERT_EQ(FramedId(program, 16), kPrompt0 + turn);
            EXPECT_EQ(outsideSame(Frames(program)), 0) << "after the move to P" << turn;
        }
        program.Advance(4 * kTickMs);
        ASSERT_EQ(FramedId(program, 16), 0) << "the pass's last tick";
        EXPECT_EQ(outsideSame({}), 0) << "nothing framed: the board as it was";
    }
}

// The one button of a switch user's Setup screen and of the Finished screen after
// a board played by the switch is framed all the time it is in turn, and a press
// presses it; the frame goes with its screen.
TEST_F(HighlightTest, TheStartAndReturnButtonsAreFramedAndPressed) {
    setenv("GAMES_SCANNING", "on", 1);
    harness::Program program(TestWinMain);
    shell::Shell().access.highlight = Frame(HighlightColour::Black, 12);
    program.Advance(shell::kSettleMs - 1);
    EXPECT_EQ(FramedId(program, 12), 0) << "while the Setup screen settles";
    program.Advance(1);
    EXPECT_EQ(FramedId(program, 12), kStart);
    for (int k = 0; k < 20; ++k) {
        program.Advance(kTickMs);
        ASSERT_EQ(FramedId(program, 12), kStart) << "tick " << k;
    }
    program.PressKey();
    ASSERT_EQ(shell::Shell().screen, shell::Screen::Board);
    EXPECT_TRUE(Frames(program).empty()) << "the frame goes with the Setup screen";
    program.Advance(shell::kSettleMs);
    // The board by the switch: a press whenever the wanted button is framed.
    for (int tick = 0; tick < 2000 && shell::Shell().screen == shell::Screen::Board; ++tick) {
        const int framed = FramedId(program, 12);
        const auto& prompts = shell::Matching()[shell::Column::Prompts];
        const bool wanted = prompts.chosen.has_value() ? framed == kAnswer0 + *prompts.chosen
                                                       : framed != 0 && framed < kAnswer0;
        if (wanted) {
            program.PressKey();
        } else {
            program.Advance(kTickMs);
        }
    }
    ASSERT_EQ(shell::Shell().screen, shell::Screen::Finished);
    EXPECT_TRUE(Frames(program).empty()) << "the frame goes with the board";
    int framedAt = -1;
    for (int tick = 0; tick < 30 && framedAt < 0; ++tick) {
        program.Advance(kTickMs);
        if (FramedId(program, 12) == kReturn) framedAt = tick;
    }
    ASSERT_GE(framedAt, 0) << "RETURN TO CHOOSER is framed once the closing cue has been heard";
    program.Advance(3 * kTickMs);
    EXPECT_EQ(FramedId(program, 12), kReturn) << "and stays framed";
    program.PressKey();
    EXPECT_TRUE(program.Ended());
}

// The handed-over highlight reaches the switch; what is not handed over is the
// vanishing highlight, and a frame's colour and width have their defaults.
TEST_F(HighlightTest, TheHandedOverHighlightIsTheSwitchs) {
    struct Case {
        const char* highlight;
        const char* colour;
        const char* width;
        shell::HighlightStyle style;
        HighlightColour expectedColour;
        int expectedWidth;
    };
    using shell::HighlightStyle;
    const Case cases[] = {
        {nullptr, nullptr, nullptr, HighlightStyle::Vanish, HighlightColour::Blue, 8},
        {"vanish", "red", "12", HighlightStyle::Vanish, HighlightColour::Red, 12},
        {"frame", nullptr, nullptr, HighlightStyle::Frame, HighlightColour::Blue, 8},
        {"frame", "yellow-black", "16", HighlightStyle::Frame, HighlightColour::YellowBlack, 16},
        {"frame", "black", "4", HighlightStyle::Frame, HighlightColour::Black, 4},
        {"frame", "green", "20", HighlightStyle::Frame, HighlightColour::Blue, 8},  // reported, ignored
    };
    const char* const variables[] = {"GAMES_HIGHLIGHT", "GAMES_HIGHLIGHT_COLOUR", "GAMES_HIGHLIGHT_WIDTH"};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.highlight ? c.highlight : "-") + " " + (c.colour ? c.colour : "-"));
        const char* const values[] = {c.highlight, c.colour, c.width};
        for (int i = 0; i < 3; ++i) {
            if (values[i] != nullptr) setenv(variables[i], values[i], 1);
        }
        harness::Program program(TestWinMain);
        for (const char* v : variables) unsetenv(v);
        const shell::Highlight h = shell::Shell().access.highlight;
        EXPECT_EQ(h.style, c.style);
        EXPECT_EQ(h.colour, c.expectedColour);
        EXPECT_EQ(h.width, c.expectedWidth);
    }
}

// The frame's rectangle: the button's, `width` wider on every side, moved in where
// it would leave the client area, never narrower than it should be.
TEST(FrameRect, SurroundsTheButtonInsideTheClientArea) {
    const RECT client{0, 0, 742, 493};
    struct Case {
        const char* where;
        RECT button;
        int width;
        RECT frame;
    };
    const Case cases[] = {
        {"in the open", {100, 60, 180, 90}, 8, {92, 52, 188, 98}},
        {"near the left and top edges", {5, 2, 85, 32}, 16, {0, 0, 112, 62}},
        {"near the right and bottom edges", {700, 480, 740, 490}, 4, {694, 475, 742, 493}},
        {"at the edge itself", {0, 0, 742, 493}, 4, {0, 0, 742, 493}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        const RECT r = shell::FrameRect(c.button, c.width, client);
        EXPECT_EQ(r.left, c.frame.left);
        EXPECT_EQ(r.top, c.frame.top);
        EXPECT_EQ(r.right, c.frame.right);
        EXPECT_EQ(r.bottom, c.frame.bottom);
    }
}

}  // namespace
}  // namespace shelltest
