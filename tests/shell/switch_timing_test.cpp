// The teacher's switch preferences on a board, tick by tick: two switches (one
// moves the turn, one picks, nothing moves by itself), a hold time and counting on
// release (what is in turn when the press counts is what it picks), a longer first
// turn, a rest after idle passes, and the "not now" cue of an ignored press.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "shell/board.h"
#include "shell/highlight.h"
#include "shell/test_game.h"

namespace shelltest {
namespace {

constexpr POINT kOnBackground{700, 200};
constexpr const char* kFrameClass = "games-highlight";

// The preferences handed over for one program, unset again afterwards.
class Handed {
public:
    using Values = std::map<std::string, std::string>;
    explicit Handed(Values values) : values_(std::move(values)) {
        for (const auto& [name, value] : values_) setenv(name.c_str(), value.c_str(), 1);
    }
    ~Handed() {
        for (const auto& [name, value] : values_) unsetenv(name.c_str());
    }
    Handed(const Handed&) = delete;
    Handed& operator=(const Handed&) = delete;

private:
    std::map<std::string, std::string> values_;
};

std::string Text(int n) { return std::to_string(n); }

class SwitchTimingTest : public ShellTest {
protected:
    // Scanning on with `blinks` blinks and the board started; it has not settled.
    static void StartScanned(harness::Program& program, int blinks) {
        program.Click(kScanningBox);
        program.Click(kBlink2 + blinks - 2);
        program.Click(kStart);
        ASSERT_EQ(shell::Shell().screen, shell::Screen::Board);
    }
    // The ID of the button a press would pick now (0: none).
    static int PickableId() {
        const int item = shell::Press(shell::Scanning(), shell::kMatchBoardRules.view());
        if (item == shell::kNoSlot) return 0;
        return (shell::Scanning().column == 0 ? kPrompt0 : kAnswer0) + item;
    }
    // The hidden board button (0: none; at most one is).
    static int HiddenId(const harness::Program& program) {
        int hidden = 0;
        for (const auto& c : program.Children()) {
            if (c.visible || c.className == kFrameClass) continue;
            EXPECT_EQ(hidden, 0) << "two buttons hidden";
            hidden = c.id;
        }
        return hidden;
    }
    // The button the one frame surrounds (0: no frame).
    static int FramedId(const harness::Program& program) {
        RECT frame{};
        bool found = false;
        for (const auto& c : program.Children()) {
            if (c.className != kFrameClass || !c.visible) continue;
            EXPECT_FALSE(found) << "one frame at a time";
            frame = c.rect;
            found = true;
        }
        if (!found) return 0;
        RECT client{};
        GetClientRect(program.MainWindow(), &client);
        for (const auto& c : program.Children()) {
            if (c.className == kFrameClass) continue;
            const RECT around = shell::FrameRect(c.rect, shell::Highlight{}.width, client);
            if (std::memcmp(&around, &frame, sizeof around) == 0) return c.id;
        }
        ADD_FAILURE() << "the frame surrounds no button";
        return 0;
    }
    static std::optional<int> Chosen(shell::Column column) { return shell::Matching()[column].chosen; }
    static int Count(const std::vector<std::string>& cues, const char* cue) {
        int n = 0;
        for (const std::string& c : cues) n += c == cue;
        return n;
    }
};

// ---- Two switches ---------------------------------------------------------------

// Step scanning: the first prompt takes the turn when the board has settled and
// keeps it however long nobody presses (no timer runs: the program sleeps until
// input); Space and 1 move the turn to the next live button, past the last prompt
// to the first answer; Enter and 2 pick it. Blinks and the scan step change nothing.
TEST_F(SwitchTimingTest, TwoSwitchesMoveTheTurnByKeysAndNothingMovesByItself) {
    for (const int stepMs : {300, 2000}) {
        for (const int blinks : {2, 5}) {
            SCOPED_TRACE(Text(blinks) + " blinks at " + Text(stepMs) + " ms");
            Handed handed({{"GAMES_SWITCHES", "2"}, {"GAMES_SCAN_STEP_MS", Text(stepMs)}});
            harness::Program program(TestWinMain);
            StartScanned(program, blinks);
            program.Advance(shell::kSettleMs - 1);
            EXPECT_EQ(PickableId(), 0) << "nothing is in turn while the board settles";
            program.PressKey(VK_SPACE);
            EXPECT_EQ(HiddenId(program), 0) << "a move while the board settles moves nothing";
            program.Advance(1);
            EXPECT_EQ(HiddenId(program), kPrompt0);
            EXPECT_EQ(PickableId(), kPrompt0);
            EXPECT_EQ(program.SleepsForMs(), -1) << "no step timer: the program sleeps until a press";
            program.Advance(20 * stepMs);
            EXPECT_EQ(HiddenId(program), kPrompt0) << "the turn stays";

            const struct {
                WPARAM key;
                int inTurn;
            } moves[] = {{VK_SPACE, kPrompt0 + 1}, {'1', kPrompt0 + 2}, {VK_SPACE, kAnswer0}, {'1', kAnswer0 + 1}};
            for (const auto& move : moves) {
                program.PressKey(static_cast<int>(move.key));
                EXPECT_EQ(HiddenId(program), move.inTurn) << "the one in turn is hidden, the one before shown";
                EXPECT_EQ(PickableId(), move.inTurn);
            }
            EXPECT_FALSE(Chosen(shell::Column::Prompts) || Chosen(shell::Column::Answers)) << "a move picks nothing";
            program.PressKey(0x09);  // Tab: no switch of the two
            program.KeyDown(VK_MENU);
            program.PressKey(VK_RETURN);  // with Alt: the teacher's
            program.KeyUp(VK_MENU);
            EXPECT_EQ(PickableId(), kAnswer0 + 1);
            EXPECT_FALSE(Chosen(shell::Column::Answers));

            program.PressKey(VK_RETURN);
            EXPECT_EQ(Chosen(shell::Column::Answers), 1);
            EXPECT_EQ(HiddenId(program), kPrompt0) << "the prompts' first takes the turn at once";
            program.PressKey(VK_SPACE);
            program.PressKey('2');
            EXPECT_EQ(Chosen(shell::Column::Prompts), std::nullopt) << "prompt 1 and answer 1 were a pair: gone";
            EXPECT_FALSE(program.Child(kPrompt0 + 1).has_value());
            EXPECT_EQ(program.SleepsForMs(), -1);
        }
    }
}

// Left presses move and right presses pick, wherever they land (a left press on a
// board button does not pick it); with the frame the button in turn stays visible,
// framed until the next move.
TEST_F(SwitchTimingTest, TwoSwitchesByLeftAndRightClicksWithTheFrame) {
    for (const bool frame : {false, true}) {
        SCOPED_TRACE(frame ? "frame" : "vanish");
        Handed handed({{"GAMES_SWITCHES", "2"}, {"GAMES_HIGHLIGHT", frame ? "frame" : "vanish"}});
        harness::Program program(TestWinMain);
        StartScanned(program, 3);
        program.Advance(shell::kSettleMs);
        const auto inTurn = [&] { return frame ? FramedId(program) : HiddenId(program); };
        EXPECT_EQ(inTurn(), kPrompt0);
        if (frame) {
            EXPECT_EQ(HiddenId(program), 0) << "nothing vanishes with the frame";
        }
        program.ClickAt(130, 75);  // on prompt slot 1
        EXPECT_EQ(inTurn(), kPrompt0 + 1);
        program.ClickAt(kOnBackground.x, kOnBackground.y);
        EXPECT_EQ(inTurn(), kPrompt0 + 2);
        EXPECT_FALSE(Chosen(shell::Column::Prompts)) << "a left press only moves";
        program.RightClickAt(kOnBackground.x, kOnBackground.y);
        EXPECT_EQ(Chosen(shell::Column::Prompts), 2);
        EXPECT_EQ(inTurn(), kAnswer0);
        if (frame) {
            EXPECT_EQ(HiddenId(program), 0);
        }
        EXPECT_EQ(program.SleepsForMs(), -1);
    }
}

// With one switch (unset or 1), a right press is no switch at all.
TEST_F(SwitchTimingTest, WithOneSwitchARightPressIsNoPress) {
    harness::Program program(TestWinMain);
    StartScanned(program, 2);
    program.Advance(shell::kSettleMs + 300);
    program.RightClickAt(kOnBackground.x, kOnBackground.y);
    EXPECT_FALSE(Chosen(shell::Column::Prompts));
    program.PressKey();
    EXPECT_EQ(Chosen(shell::Column::Prompts), 0);
}

// ---- Hold time and counting on release ------------------------------------------

// A press counts once held for the hold time, and picks what is in turn then, not
// what was in turn as it went down: it went down late in the first prompt's turn
// (its quiet step). Let go sooner, it picks nothing and is heard as "not now".
TEST_F(SwitchTimingTest, AHeldPressCountsAtTheHoldTimeAndPicksWhatIsInTurnThen) {
    for (const int stepMs : {300, 2000}) {
        for (const int blinks : {2, 5}) {
            for (const int holdMs : {100, 1000}) {
                SCOPED_TRACE(Text(blinks) + " blinks at " + Text(stepMs) + " ms, held " + Text(holdMs) + " ms");
                const int downAt = shell::kSettleMs + 2 * blinks * stepMs + 10;  // the quiet step of the first turn
                int expected = 0;
                {
                    Handed handed(Handed::Values{{"GAMES_SCAN_STEP_MS", Text(stepMs)}});
                    harness::Program program(TestWinMain);
                    StartScanned(program, blinks);
                    program.Advance(downAt + holdMs);
                    expected = PickableId();
                }
                ASSERT_NE(expected, 0);
                Handed handed({{"GAMES_SCAN_STEP_MS", Text(stepMs)},
                               {"GAMES_HOLD_MS", Text(holdMs)},
                               {"GAMES_IGNORED_CUE", "on"}});
                harness::Program program(TestWinMain);
                StartScanned(program, blinks);
                program.Advance(downAt);
                EXPECT_EQ(PickableId(), kPrompt0);
                program.KeyDown(VK_SPACE);
                program.Advance(holdMs - 1);
                EXPECT_FALSE(Chosen(shell::Column::Prompts)) << "not yet held long enough";
                program.Advance(1);
                EXPECT_EQ(Chosen(shell::Column::Prompts), expected - kPrompt0);
                const auto mark = program.CueMark();
                program.KeyUp(VK_SPACE);
                EXPECT_TRUE(program.CuesSince(mark).empty()) << "its release does nothing more";

                program.Advance(1000);  // the click has been heard
                program.KeyDown(VK_SPACE);
                program.Advance(holdMs - 1);
                const auto short_ = program.CueMark();
                program.KeyUp(VK_SPACE);
                EXPECT_FALSE(Chosen(shell::Column::Answers)) << "let go too soon: ignored";
                EXPECT_EQ(program.CuesSince(short_), std::vector<std::string>{shell::kCueNotNow});
            }
        }
    }
}

// Counted on release: the press picks what is in turn as it is let go; with a hold
// time too, only if it was held that long.
TEST_F(SwitchTimingTest, CountedOnReleaseAPressPicksWhatIsInTurnAsItIsLetGo) {
    for (const int stepMs : {300, 2000}) {
        for (const int holdMs : {0, 1000}) {
            SCOPED_TRACE(Text(stepMs) + " ms, hold " + Text(holdMs) + " ms");
            Handed handed({{"GAMES_SCAN_STEP_MS", Text(stepMs)},
                           {"GAMES_COUNT_ON_RELEASE", "on"},
                           {"GAMES_HOLD_MS", Text(holdMs)}});
            harness::Program program(TestWinMain);
            StartScanned(program, 2);
            program.Advance(shell::kSettleMs + stepMs);
            program.KeyDown(VK_SPACE);
            EXPECT_EQ(PickableId(), kPrompt0);
            program.Advance(5 * stepMs);  // into the second prompt's turn
            EXPECT_FALSE(Chosen(shell::Column::Prompts)) << "held: nothing counts before the release";
            EXPECT_EQ(PickableId(), kPrompt0 + 1);
            program.KeyUp(VK_SPACE);
            EXPECT_EQ(Chosen(shell::Column::Prompts), 1) << "what was in turn at the release";
            if (holdMs == 0) continue;
            program.Advance(stepMs);
            program.MouseDown(kOnBackground.x, kOnBackground.y);
            program.Advance(holdMs - 1);
            program.MouseUp(kOnBackground.x, kOnBackground.y);
            EXPECT_FALSE(Chosen(shell::Column::Answers)) << "let go before the hold time";
            EXPECT_EQ(program.Children().size(), 6u) << "no pair left";
            program.MouseDown(kOnBackground.x, kOnBackground.y);
            program.Advance(holdMs);
            EXPECT_FALSE(Chosen(shell::Column::Answers));
            const int inTurn = PickableId();
            program.MouseUp(kOnBackground.x, kOnBackground.y);
            ASSERT_NE(inTurn, 0);
            // Chosen, or gone with its pair.
            EXPECT_TRUE(Chosen(shell::Column::Answers) == inTurn - kAnswer0 || !program.Child(inTurn).has_value());
        }
    }
}

// The guard measures from the last press that counted, at the moment it counted:
// a second press that counts 500 ms after the first, within a 1000 ms guard, is
// ignored however long it was held; the pick's own cue is never cut off by the
// "not now" of a bounce right after it.
TEST_F(SwitchTimingTest, HoldAndGuardTogether) {
    Handed handed({{"GAMES_HOLD_MS", "300"}, {"GAMES_SWITCH_GUARD_MS", "1000"}, {"GAMES_IGNORED_CUE", "on"}});
    harness::Program program(TestWinMain);
    StartScanned(program, 2);
    program.Advance(shell::kSettleMs + 1000);
    program.KeyDown(VK_SPACE);
    program.Advance(300);
    program.KeyUp(VK_SPACE);
    ASSERT_TRUE(Chosen(shell::Column::Prompts));
    const auto mark = program.CueMark();
    program.Advance(200);
    program.KeyDown(VK_SPACE);
    program.Advance(300);  // counts 500 ms after the first: within the guard
    program.KeyUp(VK_SPACE);
    EXPECT_FALSE(Chosen(shell::Column::Answers));
    EXPECT_EQ(Count(program.CuesSince(mark), shell::kCueNotNow), 1) << "heard once the click had ended";
    program.Advance(500);
    const auto third = program.CueMark();
    program.KeyDown(VK_SPACE);
    program.Advance(300);  // past the guard: the first answer is picked, the pair found
    const std::vector<std::string> heard = program.CuesSince(third);
    EXPECT_EQ(Count(heard, shell::kCueTing), 1);
    EXPECT_EQ(Count(heard, shell::kCueNotNow), 0);
}

// A bounce 10 ms after a pick, within the guard, is ignored but not heard over the
// pick's own cue.
TEST_F(SwitchTimingTest, ABounceDoesNotCutOffThePicksCue) {
    Handed handed({{"GAMES_SWITCH_GUARD_MS", "500"}, {"GAMES_IGNORED_CUE", "on"}});
    harness::Program program(TestWinMain);
    StartScanned(program, 2);
    program.Advance(shell::kSettleMs + 1000);
    const auto before = program.CueMark();
    program.PressKey();
    program.Advance(10);
    program.PressKey();
    EXPECT_EQ(program.CuesSince(before), std::vector<std::string>{shell::kCueClick});
    EXPECT_FALSE(Chosen(shell::Column::Answers));
}

// ---- A longer first turn ----------------------------------------------------------

// The first turn after the board settles, and after each choice, keeps its button
// in turn, shown, for the extra steps after its last blink; the turns after it are
// as without. Every blink count, the games' step and the slowest.
TEST_F(SwitchTimingTest, TheFirstTurnAfterANewScreenOrAChoiceHasTheExtraSteps) {
    for (const int stepMs : {300, 2000}) {
        for (int blinks = 2; blinks <= 5; ++blinks) {
            for (const int extra : {1, 5}) {
                SCOPED_TRACE(Text(blinks) + " blinks at " + Text(stepMs) + " ms, " + Text(extra) + " extra");
                Handed handed({{"GAMES_SCAN_STEP_MS", Text(stepMs)}, {"GAMES_FIRST_TURN_STEPS", Text(extra)}});
                harness::Program program(TestWinMain);
                StartScanned(program, blinks);
                program.Advance(shell::kSettleMs);
                const int turn = 2 * blinks + 1;
                // The first turn: blinks, then `extra` quiet steps, then the move-on.
                for (int k = 0; k < turn + extra; ++k) {
                    const bool hidden = k < 2 * blinks && k % 2 == 0;
                    EXPECT_EQ(HiddenId(program), hidden ? kPrompt0 : 0) << "tick " << k;
                    EXPECT_EQ(PickableId(), kPrompt0) << "tick " << k;
                    program.Advance(stepMs);
                }
                // The second prompt's turn is an ordinary one.
                for (int k = 0; k < turn; ++k) {
                    EXPECT_EQ(PickableId(), kPrompt0 + 1) << "second turn, tick " << k;
                    program.Advance(stepMs);
                }
                EXPECT_EQ(PickableId(), kPrompt0 + 2);
                // A choice: the answers' first gets the longer turn.
                program.PressKey();
                program.Advance(stepMs * (turn + extra - 1));
                EXPECT_EQ(PickableId(), kAnswer0) << "still the answers' first, at its last extra step";
                program.Advance(stepMs);
                EXPECT_EQ(PickableId(), kAnswer0 + 1);
            }
        }
    }
}

// ---- Rest after idle passes -----------------------------------------------------

// After the chosen number of whole passes over the board (prompts and answers) with
// no press, nothing blinks, nothing is in turn, the step timer stops and the rest
// cue is heard once. The next press wakes it without picking: the first prompt's
// turn begins at once, with the longer first turn when one is chosen.
TEST_F(SwitchTimingTest, ScanningRestsAfterIdlePassesAndAPressWakesItWithoutPicking) {
    for (const int stepMs : {300, 2000}) {
        for (const int blinks : {2, 5}) {
            for (const int loops : {1, 3}) {
                for (const int extra : {0, 2}) {
                    SCOPED_TRACE(Text(blinks) + " blinks at " + Text(stepMs) + " ms, rest after " + Text(loops) + ", " +
                                 Text(extra) + " extra");
                    Handed handed({{"GAMES_SCAN_STEP_MS", Text(stepMs)},
                                   {"GAMES_REST_AFTER_LOOPS", Text(loops)},
                                   {"GAMES_FIRST_TURN_STEPS", Text(extra)}});
                    harness::Program program(TestWinMain);
                    StartScanned(program, blinks);
                    program.Advance(shell::kSettleMs);
                    const int turn = 2 * blinks + 1;
                    // Each column's pass: three turns, the first of the board longer.
                    const int ticks = 2 * loops * 3 * turn + extra;
                    const auto mark = program.CueMark();
                    program.Advance((ticks - 2) * stepMs);
                    EXPECT_NE(program.SleepsForMs(), -1) << "still scanning one step before";
                    EXPECT_TRUE(program.CuesSince(mark).empty());
                    program.Advance(stepMs);
                    EXPECT_EQ(PickableId(), 0);
                    EXPECT_EQ(HiddenId(program), 0) << "nothing left hidden";
                    EXPECT_EQ(program.SleepsForMs(), -1) << "the timer stopped";
                    EXPECT_EQ(program.CuesSince(mark), std::vector<std::string>{shell::kCueRest});
                    program.Advance(10 * stepMs);
                    EXPECT_EQ(program.CuesSince(mark).size(), 1u) << "the rest cue once";

                    program.PressKey();
                    EXPECT_FALSE(Chosen(shell::Column::Prompts) || Chosen(shell::Column::Answers)) << "woken only";
                    EXPECT_EQ(HiddenId(program), kPrompt0) << "the first prompt's turn, at once";
                    program.Advance((turn + extra - 1) * stepMs);
                    EXPECT_EQ(PickableId(), kPrompt0);
                    program.Advance(stepMs);
                    EXPECT_EQ(PickableId(), kPrompt0 + 1);
                    program.PressKey();
                    EXPECT_EQ(Chosen(shell::Column::Prompts), 1);
                }
            }
        }
    }
}

// A press that counts begins the idle passes again, even one that picks nothing.
TEST_F(SwitchTimingTest, APressThatPicksNothingStillKeepsScanningAwake) {
    Handed handed(Handed::Values{{"GAMES_REST_AFTER_LOOPS", "1"}});
    harness::Program program(TestWinMain);
    StartScanned(program, 2);
    program.Advance(shell::kSettleMs);
    program.Advance(14 * 300);  // the prompts' pass ends: a press here picks nothing
    EXPECT_EQ(PickableId(), 0);
    program.PressKey();
    EXPECT_FALSE(Chosen(shell::Column::Prompts) || Chosen(shell::Column::Answers));
    program.Advance(15 * 300);  // the answers' pass: one column only since the press
    EXPECT_NE(program.SleepsForMs(), -1);
    program.Advance(15 * 300);
    EXPECT_EQ(program.SleepsForMs(), -1) << "both columns passed with no press";
}

// A switch user's Setup screen rests too: its start button blinks for the passes
// (one turn each), then stays shown with no timer; a press wakes it, the next one
// starts the board.
TEST_F(SwitchTimingTest, ASwitchUsersSetupRestsAndWakes) {
    Handed handed(Handed::Values{{"GAMES_SCANNING", "on"}, {"GAMES_BLINKS", "2"}, {"GAMES_REST_AFTER_LOOPS", "2"}});
    harness::Program program(TestWinMain);
    program.Advance(shell::kSettleMs);
    EXPECT_FALSE(program.Child(kStart)->visible) << "the start button's turn begins";
    program.Advance(9 * 300);
    EXPECT_TRUE(program.Child(kStart)->visible);
    EXPECT_EQ(program.SleepsForMs(), -1) << "two turns, then the rest";
    program.PressKey();
    EXPECT_EQ(shell::Shell().screen, shell::Screen::Setup) << "woken only";
    EXPECT_FALSE(program.Child(kStart)->visible);
    program.PressKey();
    EXPECT_EQ(shell::Shell().screen, shell::Screen::Board);
}

// ---- Ignored presses heard ------------------------------------------------------

// With the cue chosen, a press that picks nothing (the end of a pass) or comes
// within the guard is heard as "not now"; without it, silence as before.
TEST_F(SwitchTimingTest, AnIgnoredPressIsHeardOnlyWhenChosen) {
    for (const bool cue : {false, true}) {
        SCOPED_TRACE(cue ? "cue on" : "cue unset");
        Handed handed(Handed::Values{{"GAMES_SWITCH_GUARD_MS", "1500"}});
        if (cue) setenv("GAMES_IGNORED_CUE", "on", 1);
        harness::Program program(TestWinMain);
        StartScanned(program, 2);
        program.Advance(shell::kSettleMs + 14 * 300);  // nothing in turn
        auto mark = program.CueMark();
        program.PressKey();
        EXPECT_EQ(program.CuesSince(mark),
                  cue ? std::vector<std::string>{shell::kCueNotNow} : std::vector<std::string>{});
        program.Advance(1000);
        mark = program.CueMark();
        program.PressKey();  // within the guard of the press before
        EXPECT_EQ(program.CuesSince(mark),
                  cue ? std::vector<std::string>{shell::kCueNotNow} : std::vector<std::string>{});
        unsetenv("GAMES_IGNORED_CUE");
    }
}

}  // namespace
}  // namespace shelltest
