// The frame: start-up, the command chain's order, StartBoard, the Finished check,
// the end of the program.
#include <gtest/gtest.h>

#include "shell/test_game.h"
#include "support/expect.h"

namespace shelltest {
namespace {

// Reduces the recorded hook calls to their names in call order, so one comparison covers which
// hooks ran, how often and in what order. The ID and the screen of a call have to be read from
// hookCalls itself.
std::vector<std::string> HooksSeen() {
    std::vector<std::string> names;
    for (const HookCall& c : hookCalls) names.push_back(c.hook);
    return names;
}

// The board just started: the pairs in order, each click once the board takes them.
void FinishByMouse(harness::Program& program) {
    // The board takes no mouse presses before this time has passed, so the clicks below would be
    // lost without it.
    program.Advance(shell::kSettleMs);
    // Relies on prompt p and answer p having the same key. The last answer found also moves the
    // program on to the Finished screen.
    for (int p = 0; p < config.pairCount; ++p) {
        program.Click(200 + p);
        program.Click(300 + p);
    }
}

TEST_F(ShellTest, StartUpShowsSetupWithTheGreetingCueAndTicksShowNothing) {
    harness::Program program(TestWinMain);
    // Mark 0 reaches back to the very start, so this covers the cues played while the program was
    // being built.
    EXPECT_EQ(program.CuesSince(0), std::vector<std::string>{shell::kCueSuccess2});
    EXPECT_EQ(shell::Shell().screen, shell::Screen::Setup);
    EXPECT_EQ(shell::Shell().mainWindow, program.MainWindow());
    EXPECT_EQ(HooksSeen(), std::vector<std::string>{"setDefaults"});
    char caption[32] = {};
    GetWindowTextA(program.MainWindow(), caption, sizeof caption);
    EXPECT_STREQ(caption, "Shelltest");
    // Time for timer ticks to pass. The count of cues must still be 1 afterwards, the greeting's.
    program.Advance(3000);
    EXPECT_EQ(program.CuesSince(0).size(), 1u);
    EXPECT_TRUE(program.ShowsText("Test heading"));
}

// Every command runs all eight tests in order: the game's option hook sees the
// StartButton on Setup before the start, and the command that finds the last pair
// already creates the ReturnButton.
TEST_F(ShellTest, TheCommandChainRunsEveryTestInOrder) {
    harness::Program program(TestWinMain);
    program.Click(kStart);
    // The lines below index entries 1 to 3, so a shorter list has to end the test here.
    ASSERT_GE(hookCalls.size(), 4u);
    // Entry 0 is the setDefaults call from start-up, so the calls caused by the click begin at 1.
    EXPECT_EQ(hookCalls[1].hook, "optionCommand");
    EXPECT_EQ(hookCalls[1].id, kStart);
    EXPECT_EQ(hookCalls[1].screen, shell::Screen::Setup);
    EXPECT_EQ(hookCalls[2].hook, "acceptStart");
    EXPECT_EQ(hookCalls[3].hook, "fillBoard");
    // Each entry keeps the screen as it was during the call, which is how the order of the two
    // steps can be seen after the command has ended.
    EXPECT_EQ(hookCalls[3].screen, shell::Screen::Board) << "StartBoard sets the screen before the board is filled";

    program.Advance(shell::kSettleMs);
    program.Click(kPrompt0);
    program.Click(kAnswer0);
    program.Click(kPrompt0 + 1);
    program.Click(kAnswer0 + 1);
    program.Click(kPrompt0 + 2);
    // Five of the six buttons are clicked and one pair is still open, so the ReturnButton must not
    // exist yet.
    EXPECT_FALSE(program.Child(kReturn).has_value());
    // Drops the calls made so far, so the next check sees those of the last click alone.
    hookCalls.clear();
    program.Click(kAnswer0 + 2);
    // The option hook gets the board's commands as well, not just those of Setup, and runs ahead
    // of the Finished check within the same command.
    EXPECT_EQ(HooksSeen(), (std::vector<std::string>{"optionCommand", "beforeFinished"}));
    EXPECT_EQ(hookCalls[1].screen, shell::Screen::Board) << "the score comes before the Finished screen";
    EXPECT_EQ(shell::Shell().screen, shell::Screen::Finished);
    // Exactly one RETURN TO CHOOSER button, made in the same command.
    const expect::Control returnButton[] = {{kReturn, "RETURN TO CHOOSER", 200, 300, 210, 90, 0x50020000}};
    expect::ExpectControls("Finished", program.Children(), returnButton);

    program.PressKey();  // a switch press on Finished makes no second button
    EXPECT_EQ(program.Children().size(), 1u);
    program.Advance(shell::kSettleMs);
    program.Click(kReturn);
    EXPECT_TRUE(program.Ended());
    EXPECT_EQ(program.ExitCode(), 0);
}

TEST_F(ShellTest, ARefusedStartChangesNothingButTheCue) {
    // Set before the click on the StartButton, when the acceptStart hook is asked.
    config.acceptStart = false;
    harness::Program program(TestWinMain);
    const auto before = program.Children();
    const auto mark = program.CueMark();
    program.Click(kStart);
    // The refusal cue stands alone: the success cue of a start that goes through must not be heard
    // as well.
    EXPECT_EQ(program.CuesSince(mark), std::vector<std::string>{shell::kCueTable});
    EXPECT_EQ(shell::Shell().screen, shell::Screen::Setup);
    EXPECT_EQ(program.Children().size(), before.size());
    EXPECT_FALSE(program.Child(kPrompt0).has_value()) << "no board button";
}

TEST_F(ShellTest, StartBoardReplacesTheSetupControlsWithTheBoard) {
    harness::Program program(TestWinMain);
    // ShowCursor keeps a counter rather than an on/off state, and ShowCursor(TRUE) adds 1. The
    // test therefore compares with the value before the start instead of a fixed number.
    const int cursor = program.CursorCounter();
    const auto mark = program.CueMark();
    program.Click(kStart);
    EXPECT_EQ(program.CuesSince(mark), std::vector<std::string>{shell::kCueSuccess1});
    EXPECT_EQ(shell::Shell().screen, shell::Screen::Board);
    EXPECT_EQ(program.CursorCounter(), cursor + 1) << "scanning off: ShowCursor(true)";
    const auto children = program.Children();
    // Ends the test on any other count, as the loop below reads children[0] to children[5].
    ASSERT_EQ(children.size(), 6u) << "only the board's buttons are left";
    // Prompts first in slot order, then the answers.
    const int ids[] = {200, 201, 202, 300, 301, 302};
    const char* captions[] = {"P0", "P1", "P2", "A0", "A1", "A2"};
    for (int i = 0; i < 6; ++i) {
        const auto& c = children[i];
        EXPECT_EQ(c.id, ids[i]);
        EXPECT_EQ(c.text, captions[i]);
        // WS_CHILD with WS_VISIBLE and no further style bits.
        EXPECT_EQ(c.style, 0x50000000u);
        // The six children map to two columns of three slots: i = 4 is an answer (4 >= 3) in slot
        // 4 % 3 = 1.
        const shell::Place place = TestSlotPlace(i < 3 ? shell::Column::Prompts : shell::Column::Answers, i % 3);
        EXPECT_EQ(c.rect.left, place.x) << c.text;
        EXPECT_EQ(c.rect.top, place.y) << c.text;
        EXPECT_EQ(c.fontFace, "Tahoma");
        // At 96 dpi, 17 * 96 / 95 = 17.18 rounds to 17 for the prompts, and 17 * 96 / 72 = 22.67
        // rounds to 23 for the answers.
        EXPECT_EQ(c.fontHeight, i < 3 ? -17 : -23) << "size 17 over the divisors 95 and 72";
    }
}

TEST_F(ShellTest, ThePromptColumnFollowsTheSlotOrder) {
    // Entry s names the prompt shown in slot s: slot 0 shows prompt 2, slot 1 prompt 0 and slot 2
    // prompt 1. The button ID goes with the prompt and not with the slot, so a click still names
    // the right prompt wherever it stands.
    config.slotOrder = {2, 0, 1};
    harness::Program program(TestWinMain);
    program.Click(kStart);
    EXPECT_EQ(program.Child(kPrompt0 + 2)->rect.left, TestSlotPlace(shell::Column::Prompts, 0).x);
    EXPECT_EQ(program.Child(kPrompt0)->rect.left, TestSlotPlace(shell::Column::Prompts, 1).x);
    EXPECT_EQ(program.Child(kPrompt0 + 1)->rect.left, TestSlotPlace(shell::Column::Prompts, 2).x);
    // The answers keep their own order: answer 0 stays in slot 0 although the prompts have moved.
    EXPECT_EQ(program.Child(kAnswer0)->rect.left, TestSlotPlace(shell::Column::Answers, 0).x);
}

TEST_F(ShellTest, ScanningBoxEnablesAndDisablesTheBlinkRadios) {
    harness::Program program(TestWinMain);
    // Stepping from one ID to the next needs the radio buttons' IDs to be consecutive.
    for (int id = kBlink2; id <= kBlink5; ++id) EXPECT_FALSE(program.Child(id)->enabled) << id;
    EXPECT_EQ(program.Child(kBlink4)->check, 1) << "\"4\" checked at start";
    const auto mark = program.CueMark();
    program.Click(kScanningBox);
    EXPECT_TRUE(shell::Scanning().scanningOn);
    EXPECT_EQ(program.Child(kScanningBox)->check, 1);
    for (int id = kBlink2; id <= kBlink5; ++id) EXPECT_TRUE(program.Child(id)->enabled) << id;
    // Works only after the box has enabled the radios, since Windows gives no mouse input to a
    // disabled control.
    program.Click(kBlink2);  // auto radio buttons: the system moves the check
    // The number on the radio button is stored, not its ID or its position in the group.
    EXPECT_EQ(shell::Scanning().blinkCount, 2);
    EXPECT_EQ(program.Child(19)->check, 1);
    EXPECT_EQ(program.Child(kBlink4)->check, 0);
    program.Click(kBlink5);
    EXPECT_EQ(shell::Scanning().blinkCount, 5);
    program.Click(kScanningBox);
    EXPECT_FALSE(shell::Scanning().scanningOn);
    EXPECT_EQ(program.Child(kScanningBox)->check, 0);
    for (int id = kBlink2; id <= kBlink5; ++id) EXPECT_FALSE(program.Child(id)->enabled) << id;
    // One click cue for each of the four clicks: the box, "2", "5" and the box again. Enabling and
    // disabling the radios adds none.
    EXPECT_EQ(program.CuesSince(mark), std::vector<std::string>(4, shell::kCueClick));
}

TEST_F(ShellTest, TheFinishedScreenShowsItsLinesAndTheGamesValues) {
    harness::Program program(TestWinMain);
    program.Click(kStart);
    FinishByMouse(program);
    // Each line is a text, its x and y, and its font height. -32 is 24 points at 96 dpi and -16 is
    // 12 points. The game's value is a run of its own, on the same y as the words before it.
    const expect::Line lines[] = {
        {"Well done! You answered all the sums", 50, 100, -32},
        {"VALUE", 250, 200, -32},
        {"and you scored", 50, 200, -32},
        {shell::FeedbackLine(), 50, 445, -16},
        {shell::NoticeLine(), 50, 465, -16},
    };
    expect::ExpectLines("Finished", program.TextRuns(), lines);
    EXPECT_EQ(program.Frame().At(700, 150), 0x00FFFFFFu) << "white background";
}

TEST_F(ShellTest, TheMakersWords) {
    EXPECT_STREQ(shell::GreetingLine(), "Enjoy learning - the Classroom Games team");
    // The test build keeps the placeholder address, so its line says none is set.
    EXPECT_STREQ(shell::FeedbackLine(),
                 "Your school has not yet set its contact address for bugs, complaints or suggestions");
    // Looks just for the year somewhere in the line, so its other wording can change without
    // failing here, while the two lines above are compared whole.
    EXPECT_NE(std::string(shell::NoticeLine()).find("2026"), std::string::npos);
}

// Where the program stands when its window is closed. The failure messages print the value as a
// number, 0 to 2 in this order.
enum class At { Setup, Board, Finished };

TEST_F(ShellTest, TheTitleBarCloseEndsWithExitCodeZeroOnEveryScreen) {
    for (At at : {At::Setup, At::Board, At::Finished}) {
        harness::Program program(TestWinMain);
        // The two steps build on each other: Finished needs the start as well as the game. On
        // Board the close comes right after the start, before the settle time has passed, and must
        // work there too.
        if (at != At::Setup) program.Click(kStart);
        if (at == At::Finished) FinishByMouse(program);
        program.CloseWindow();
        EXPECT_TRUE(program.Ended()) << "screen " << static_cast<int>(at);
        EXPECT_EQ(program.ExitCode(), 0) << "screen " << static_cast<int>(at);
    }
}

}  // namespace
}  // namespace shelltest
