// The switch never loses a press and never strands a pupil: every press in the
// window is the switch while scanning, Alt is not the switch, a double-click does
// only what its first press means, and the Finished screen is left by the switch.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "shell/board.h"
#include "shell/test_game.h"
#include "support/play_by_switch.h"

namespace shelltest {
namespace {

constexpr int kTickMs = 300;
constexpr int kStart = 17;
constexpr int kScanningBox = 18;
constexpr int kBlink2 = 19;
constexpr int kReturn = 23;
constexpr WPARAM kTab = 0x09;

// Centres of places, in client pixels.
constexpr POINT kOnStart{420, 395};      // the StartButton
constexpr POINT kOnFirstPrompt{50, 75};  // prompt slot 0 (P0: the test game's slot order is the identity)
constexpr POINT kOnSecondAnswer{140, 315};
constexpr POINT kOnLastAnswer{230, 315};  // answer slot 2, where the ReturnButton comes
constexpr POINT kOnBackground{700, 200};

class SwitchAccessTest : public ShellTest {
protected:
    // Scanning on with two blinks, the board started by a click on OK.
    static void StartScanned(harness::Program& program) {
        program.Click(kScanningBox);
        program.Click(kBlink2);
        program.ClickAt(kOnStart.x, kOnStart.y);
        ASSERT_EQ(shell::Shell().screen, shell::Screen::Board);
    }
    // The board has settled: the first slot's turn begins with a hide.
    static void UntilTheFirstPromptBlinks(harness::Program& program) {
        program.Advance(shell::kSettleMs);
        ASSERT_FALSE(program.Child(200)->visible);
    }
    // The whole board by the mouse, each click the moment the board takes clicks.
    static void FinishByMouse(harness::Program& program) {
        program.Advance(shell::kSettleMs);
        for (int p = 0; p < config.pairCount; ++p) {
            program.Click(200 + p);
            program.Click(300 + p);
        }
        ASSERT_EQ(shell::Shell().screen, shell::Screen::Finished);
    }
};

TEST_F(SwitchAccessTest, WhileScanningEveryPressInTheWindowIsOneSwitchPress) {
    struct Press {
        const char* where;
        std::function<void(harness::Program&)> press;
    };
    const Press presses[] = {
        {"on another board button", [](harness::Program& p) { p.ClickAt(kOnSecondAnswer.x, kOnSecondAnswer.y); }},
        {"on the blinking button", [](harness::Program& p) { p.ClickAt(kOnFirstPrompt.x, kOnFirstPrompt.y); }},
        {"on the background", [](harness::Program& p) { p.ClickAt(kOnBackground.x, kOnBackground.y); }},
        {"in a margin of the maximised window",
         [](harness::Program& p) { p.ClickAtPhysical(p.Canvas().offset.x / 2, 540); }},
        {"a key", [](harness::Program& p) { p.PressKey(); }},
    };
    for (const Press& c : presses) {
        SCOPED_TRACE(c.where);
        harness::Program program(TestWinMain);
        StartScanned(program);
        program.ResizeClientArea(1920, 1080);
        ASSERT_GT(program.Canvas().offset.x, 0);
        UntilTheFirstPromptBlinks(program);
        const auto mark = program.CueMark();
        c.press(program);
        EXPECT_EQ(program.CuesSince(mark), std::vector<std::string>{shell::kCueClick}) << "exactly one choice";
        EXPECT_TRUE(shell::Matching()[shell::Column::Prompts].chosen.has_value());
        EXPECT_EQ(shell::Matching()[shell::Column::Prompts].chosen.value_or(-1), 0) << "the blinking prompt";
        EXPECT_FALSE(shell::Matching()[shell::Column::Answers].chosen.has_value())
            << "not the button under the pointer";
        EXPECT_TRUE(program.Child(200)->visible) << "shown again";
    }
}

TEST_F(SwitchAccessTest, WithScanningOffAPressInTheMarginsIsABackgroundPress) {
    harness::Program program(TestWinMain);
    program.ResizeClientArea(1920, 1080);
    const POINT margin{program.Canvas().offset.x / 2, 540};
    const auto setup = program.Children();
    const auto mark = program.CueMark();
    program.ClickAtPhysical(margin.x, margin.y);
    EXPECT_TRUE(program.CuesSince(mark).empty()) << "Setup ignores it";
    EXPECT_EQ(program.Children().size(), setup.size());
    program.Click(kStart);
    FinishByMouse(program);
    program.Advance(shell::kSettleMs);
    program.ClickAtPhysical(margin.x, margin.y);
    EXPECT_FALSE(program.Ended()) << "Finished ignores it";
    EXPECT_EQ(program.Children().size(), 1u);
}

TEST_F(SwitchAccessTest, TheMarginsTakeTheColourOfTheScreenTheySurround) {
    harness::Program program(TestWinMain);
    program.ResizeClientArea(1920, 1080);
    const auto margin = [&] { return program.ShownClientArea().At(program.Canvas().offset.x / 2, 540); };
    EXPECT_EQ(margin(), 0xFFFFFFu) << "Setup";
    program.Click(kStart);
    EXPECT_EQ(margin(), 0xFFFF00u) << "the board is yellow";
    const int objects = program.LiveGdiObjects();
    FinishByMouse(program);
    EXPECT_EQ(margin(), 0xFFFFFFu) << "Finished";
    EXPECT_EQ(program.LiveGdiObjects(), objects - 1) << "the board's brush goes with the board";
}

TEST_F(SwitchAccessTest, AltF10AndAltCombinationsAreNotTheSwitch) {
    harness::Program program(TestWinMain);
    StartScanned(program);
    UntilTheFirstPromptBlinks(program);
    const auto mark = program.CueMark();
    program.KeyDown(VK_MENU);  // Alt+Tab and Alt+F4: the desktop's
    program.PressKey(kTab);
    program.PressKey(VK_F4);
    program.KeyUp(VK_MENU);
    program.PressKey(VK_F10);
    EXPECT_TRUE(program.CuesSince(mark).empty());
    EXPECT_FALSE(shell::Matching()[shell::Column::Prompts].chosen.has_value());
    EXPECT_FALSE(program.Ended());
    program.PressKey(VK_SPACE);
    EXPECT_TRUE(shell::Matching()[shell::Column::Prompts].chosen.has_value()) << "any other key is the switch";
}

// The second press of a double-click on OK lands on a board button that has just
// appeared under the pointer: for a moment after the board comes up, mouse presses
// are ignored; keys are not.
TEST_F(SwitchAccessTest, ADoubleClickOnOkDoesNotChooseTheButtonThatAppearsUnderIt) {
    struct Case {
        int afterMs;  // the second press, this long after the first
        bool taken;
    };
    const Case cases[] = {{0, false}, {150, false}, {shell::kSettleMs - 1, false}, {shell::kSettleMs, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.afterMs);
        harness::Program program(TestWinMain);
        program.ClickAt(kOnStart.x, kOnStart.y);
        ASSERT_EQ(shell::Shell().screen, shell::Screen::Board);
        program.Advance(c.afterMs);
        const auto mark = program.CueMark();
        program.ClickAt(kOnFirstPrompt.x, kOnFirstPrompt.y);
        EXPECT_EQ(shell::Matching()[shell::Column::Prompts].chosen.has_value(), c.taken);
        EXPECT_EQ(program.CuesSince(mark).size(), c.taken ? 1u : 0u);
        EXPECT_EQ(shell::Matching().clickCount, c.taken ? 1 : 0);
    }

    // Scanning: nothing is in turn, and nothing blinks, until the moment is over;
    // then the first prompt's turn begins, for a key and a click alike.
    for (const Case& c : cases) {
        for (const bool key : {false, true}) {
            SCOPED_TRACE(std::string(key ? "a key " : "a click ") + std::to_string(c.afterMs) + " ms after OK");
            harness::Program program(TestWinMain);
            StartScanned(program);
            program.Advance(c.afterMs);
            EXPECT_EQ(program.Child(200)->visible, !c.taken) << "in turn from the first hide";
            if (key)
                program.PressKey();
            else
                program.ClickAt(kOnBackground.x, kOnBackground.y);
            EXPECT_EQ(shell::Matching()[shell::Column::Prompts].chosen.has_value(), c.taken);
        }
    }
}

// Whatever looks in turn is what a press picks, at every moment of a board: when
// a button is hidden, or has been hidden or shown in its turn, a press picks it;
// when nothing is in turn (the end of a pass), nothing blinks and a press picks nothing.
TEST_F(SwitchAccessTest, WhatLooksInTurnIsWhatAPressPicks) {
    config.slotOrder = {2, 0, 1};
    for (int at = 0; at <= 6000; at += 100) {
        SCOPED_TRACE(std::to_string(at) + " ms after the first choice");
        harness::Program program(TestWinMain);
        StartScanned(program);
        program.Advance(shell::kSettleMs + 400);  // P2 in turn
        program.PressKey();                       // P2 chosen: the answers' turns begin at once
        ASSERT_FALSE(program.Child(300)->visible) << "A0 hidden at the moment of the choice";
        program.Advance(at);
        int hiddenId = 0;
        for (const auto& child : program.Children())
            if (child.id >= 200 && !child.visible) hiddenId = child.id;
        const int column = shell::Scanning().column;
        const int inTurn = shell::Press(shell::Scanning(), shell::kMatchBoardRules.view());
        if (hiddenId != 0) {
            EXPECT_EQ(hiddenId, (column == 0 ? 200 : 300) + inTurn) << "the hidden button is in turn";
        }
        if (inTurn == shell::kNoSlot) {
            EXPECT_EQ(hiddenId, 0) << "nothing in turn, nothing blinks";
        }
        program.ClickAt(kOnBackground.x, kOnBackground.y);
        EXPECT_EQ(shell::Matching().clickCount, inTurn == shell::kNoSlot ? 1 : 2);
        if (inTurn == shell::kNoSlot) continue;
        // A2 is P2's own answer: picked, the pair leaves the board.
        const auto& chosen = shell::Matching()[static_cast<shell::Column>(column)].chosen;
        const int picked = shell::Matching().Remaining() == 4 ? 2 : chosen.value_or(shell::kNoSlot);
        EXPECT_EQ(picked, inTurn) << "the press picks what was in turn";
    }
}

// The scan timer runs only while something is scanned: an idle Setup screen, a
// board played by the mouse and its closing screen sleep until input.
TEST_F(SwitchAccessTest, TheScanTimerRunsOnlyWhileSomethingIsScanned) {
    {
        SCOPED_TRACE("scanning off");
        harness::Program program(TestWinMain);
        EXPECT_EQ(program.SleepsForMs(), -1) << "Setup";
        program.Click(kScanningBox);
        EXPECT_EQ(program.SleepsForMs(), -1) << "Setup, scanning ticked by hand";
        program.Click(kScanningBox);
        program.Click(kStart);
        EXPECT_EQ(program.SleepsForMs(), shell::kSettleMs) << "the board settles";
        program.Advance(shell::kSettleMs);
        EXPECT_EQ(program.SleepsForMs(), -1) << "a board played by the mouse";
        FinishByMouse(program);
        program.Advance(shell::kSettleMs);
        EXPECT_EQ(program.SleepsForMs(), -1) << "its closing screen";
    }
    {
        SCOPED_TRACE("scanning on");
        harness::Program program(TestWinMain);
        StartScanned(program);
        program.Advance(shell::kSettleMs);
        EXPECT_EQ(program.SleepsForMs(), kTickMs) << "a scanned board";
        ASSERT_TRUE(PlayBySwitch(program));
        program.Advance(2000);
        EXPECT_GT(program.SleepsForMs(), 0) << "its closing screen, the ReturnButton scanned";
        EXPECT_LE(program.SleepsForMs(), kTickMs);
    }
}

// The second press of a double-click on the last answer lands on RETURN TO
// CHOOSER: it must not end the program before the pupil has seen "Well done".
TEST_F(SwitchAccessTest, ADoubleClickOnTheLastAnswerDoesNotLeaveTheFinishedScreen) {
    harness::Program program(TestWinMain);
    program.Click(kStart);
    program.Advance(shell::kSettleMs);
    for (int p = 0; p < 2; ++p) {
        program.Click(200 + p);
        program.Click(300 + p);
    }
    program.Click(202);
    program.ClickAt(kOnLastAnswer.x, kOnLastAnswer.y);
    ASSERT_EQ(shell::Shell().screen, shell::Screen::Finished);
    program.ClickAt(kOnLastAnswer.x, kOnLastAnswer.y);  // on the ReturnButton now
    program.Advance(200);
    program.ClickAt(kOnLastAnswer.x, kOnLastAnswer.y);
    EXPECT_FALSE(program.Ended());
    EXPECT_TRUE(program.ShowsText("Well done! You answered all the sums"));
    program.Advance(shell::kSettleMs);
    program.ClickAt(kOnLastAnswer.x, kOnLastAnswer.y);
    EXPECT_TRUE(program.Ended()) << "a click, once the screen has settled, presses it";
    EXPECT_EQ(program.ExitCode(), 0);
}

// After a board played by the switch, RETURN TO CHOOSER blinks as the board's
// buttons did, and a switch press while it blinks presses it.
TEST_F(SwitchAccessTest, TheFinishedScreenIsLeftByTheSwitch) {
    harness::Program program(TestWinMain);
    const int cursor = program.CursorCounter();
    StartScanned(program);
    ASSERT_TRUE(PlayBySwitch(program));
    ASSERT_EQ(shell::Shell().screen, shell::Screen::Finished);
    EXPECT_EQ(program.CursorCounter(), cursor) << "the press that ended the board shows the pointer";
    ASSERT_TRUE(program.Child(kReturn)->visible);

    // Shown, untouched, for the first second (the closing cue is heard); then its
    // turn: hide, show, hide, show, a quiet tick, and again. Every 100 ms:
    std::string seen;
    for (int at = 100; at <= 2600; at += 100) {
        program.Advance(100);
        seen += program.Child(kReturn)->visible ? 's' : 'h';
    }
    // 100-900 ms shown; hidden at 1000, shown at 1300, hidden at 1600, shown at 1900,
    // the quiet tick at 2200, hidden at 2500.
    EXPECT_EQ(seen, std::string("ssssssssshhhssshhhsssssshh"));
    ASSERT_FALSE(program.Child(kReturn)->visible);
    program.PressKey();
    EXPECT_TRUE(program.Ended());
    EXPECT_EQ(program.ExitCode(), 0);
}

// The closing screen is seen and heard: a pupil's presses in the first second
// after the last pick, or while the closing cue still plays, leave it alone; the
// ReturnButton's first turn begins after both, and a press then presses it.
// A closing cue longer than the second after the last pick: the ReturnButton's
// first turn begins when it has been heard to its end.
TEST_F(SwitchAccessTest, TheReturnButtonWaitsForALongClosingCueToEnd) {
    namespace fs = std::filesystem;
    constexpr int kCueMs = 2500;
    const fs::path previous = fs::current_path();
    std::string pattern = (fs::temp_directory_path() / "closing_cue.XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    fs::current_path(pattern);  // the cues are looked for here first
    fs::create_directories("Sounds");
    for (const char* name : {"Sounds/yes.wav", "Sounds/success1.wav"}) {
        // 16-bit stereo at 44100 Hz, quiet: a WAV header, then the samples.
        const std::uint32_t frames = 44100u * kCueMs / 1000u;
        const std::uint32_t data = frames * 4u;
        std::ofstream wav(name, std::ios::binary);
        auto put = [&wav](std::uint32_t value, int size) {
            for (int i = 0; i < size; ++i) wav.put(static_cast<char>(value >> (8 * i)));
        };
        wav.write("RIFF", 4);
        put(36 + data, 4);
        wav.write("WAVEfmt ", 8);
        for (const std::uint32_t field : {16u, 1u | (2u << 16), 44100u, 44100u * 4u, 4u | (16u << 16)}) put(field, 4);
        wav.write("data", 4);
        put(data, 4);
        for (std::uint32_t i = 0; i < data; ++i) wav.put(0);
    }
    {
        harness::Program program(TestWinMain);
        StartScanned(program);
        ASSERT_TRUE(PlayBySwitch(program));
        program.Advance(kCueMs - 1);
        EXPECT_TRUE(program.Child(kReturn)->visible) << "the closing cue still plays";
        program.PressKey();
        EXPECT_FALSE(program.Ended());
        program.Advance(1);
        EXPECT_FALSE(program.Child(kReturn)->visible) << "its first turn, as the cue ends";
        program.PressKey();
        EXPECT_TRUE(program.Ended());
    }
    fs::current_path(previous);
    std::error_code ignored;
    fs::remove_all(pattern, ignored);
}

TEST_F(SwitchAccessTest, TheReturnButtonWaitsForTheClosingCueAndBlinksOnlyAfterAScannedBoard) {
    for (const int pressAt : {0, 300, 500, 900, 999}) {
        SCOPED_TRACE("scanning on: a press " + std::to_string(pressAt) + " ms after the last pick");
        harness::Program program(TestWinMain);
        StartScanned(program);
        ASSERT_TRUE(PlayBySwitch(program));
        const int cursor = program.CursorCounter();
        program.Advance(pressAt);
        EXPECT_TRUE(program.Child(kReturn)->visible) << "nothing blinks yet";
        program.PressKey();
        EXPECT_FALSE(program.Ended());
        EXPECT_EQ(program.CursorCounter(), cursor + 1) << "the press shows the pointer all the same";
        program.Advance(999 - pressAt);
        EXPECT_TRUE(program.Child(kReturn)->visible);
        program.Advance(1);
        EXPECT_FALSE(program.Child(kReturn)->visible) << "its first turn, one second after the last pick";
        program.PressKey();
        EXPECT_TRUE(program.Ended()) << "in turn from its first hide";
    }
    {
        SCOPED_TRACE("scanning off");
        harness::Program program(TestWinMain);
        program.Click(kStart);
        FinishByMouse(program);
        for (int tick = 0; tick < 10; ++tick) {
            program.Advance(kTickMs);
            ASSERT_TRUE(program.Child(kReturn)->visible) << "tick " << tick;
        }
        program.PressKey();
        EXPECT_FALSE(program.Ended());
    }
}

}  // namespace
}  // namespace shelltest
