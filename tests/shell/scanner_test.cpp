// The Scanner, tick by tick: the timing table of shell/scanner.cpp replayed on a
// board of three pairs whose prompt slots show P2, P0, P1, once on the scanner
// alone and once on a running program, at a scan step of 300 and of 2000 ms.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>

#include "shell/board.h"
#include "shell/scanner.h"
#include "shell/test_game.h"
#include "support/play_by_switch.h"

namespace shelltest {
namespace {

constexpr int kTickMs = 300;
constexpr int kSlowestStepMs = 2000;  // the slowest step a launcher hands over
constexpr const char* kScanStepVariable = "GAMES_SCAN_STEP_MS";
using shell::kNoSlot;
constexpr shell::Column P = shell::Column::Prompts;
constexpr shell::Column A = shell::Column::Answers;

// Settle: the board's first moments are over (its first turn begins); Tick: one
// scan step later; Press: a switch press (a choice begins the next turn at once).
enum class Act { Settle, Tick, Press };
const char* Name(Act act) { return act == Act::Settle ? "settled" : act == Act::Tick ? "tick" : "press"; }

struct Step {
    Act act;
    int hiddenId;   // the board button hidden after the step (0: none)
    int candidate;  // what a press would pick after the step
    shell::Column column;
    const char* note;
};

class ScannerTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        config.slotOrder = {2, 0, 1};
    }
    void TearDown() override { unsetenv(kScanStepVariable); }

    // Scanning on, blink count chosen, board started.
    void StartScanned(harness::Program& program, int blinkId) {
        program.Click(kScanningBox);
        if (blinkId != 0) program.Click(blinkId);
        program.Click(kStart);
        ASSERT_EQ(shell::Shell().screen, shell::Screen::Board);
    }

    static int HiddenBoardButton(const harness::Program& program) {
        int hidden = 0;
        for (const auto& c : program.Children())
            if (c.id >= 200 && !c.visible) {
                EXPECT_EQ(hidden, 0) << "two board buttons hidden at once";
                hidden = c.id;
            }
        return hidden;
    }

    // Each step at its moment: a tick one scan step (`stepMs`) after the step before,
    // and nothing changes a millisecond sooner.
    void Replay(harness::Program& program, const Step* steps, int count, int stepMs = kTickMs) {
        for (int i = 0; i < count; ++i) {
            const Step& s = steps[i];
            std::ostringstream where;
            where << "step " << i + 1 << " (" << Name(s.act) << ": " << s.note << ") at " << stepMs << " ms";
            if (s.act == Act::Press) {
                program.PressKey();
            } else {
                const int wait = s.act == Act::Settle ? shell::kSettleMs : stepMs;
                const int hidden = HiddenBoardButton(program);
                const int candidate = shell::Press(shell::Scanning(), shell::kMatchBoardRules.view());
                program.Advance(wait - 1);
                EXPECT_EQ(HiddenBoardButton(program), hidden) << where.str() << ": too soon";
                EXPECT_EQ(shell::Press(shell::Scanning(), shell::kMatchBoardRules.view()), candidate)
                    << where.str() << ": too soon";
                program.Advance(1);
            }
            EXPECT_EQ(HiddenBoardButton(program), s.hiddenId) << where.str();
            EXPECT_EQ(shell::Press(shell::Scanning(), shell::kMatchBoardRules.view()), s.candidate) << where.str();
            EXPECT_EQ(static_cast<shell::Column>(shell::Scanning().column), s.column) << where.str();
        }
    }

    // The same table at the games' own step and at the slowest a launcher hands over.
    void ReplayAtBothSteps(const Step* steps, int count, int blinkId) {
        for (const int stepMs : {kTickMs, kSlowestStepMs}) {
            SCOPED_TRACE(std::to_string(stepMs) + " ms");
            if (stepMs != kTickMs) setenv(kScanStepVariable, std::to_string(stepMs).c_str(), 1);
            harness::Program program(TestWinMain);
            StartScanned(program, blinkId);
            Replay(program, steps, count, stepMs);
            unsetenv(kScanStepVariable);
        }
    }
};

// blinkCount 2, no choice: the table of shell/scanner.cpp.
constexpr Step kOnePass[] = {
    {Act::Press, 0, kNoSlot, P, "while the board settles: nothing is in turn"},
    {Act::Settle, 202, 2, P, "slot 0: hide P2"},
    {Act::Tick, 0, 2, P, "show P2: 1st"},
    {Act::Tick, 202, 2, P, "hide P2"},
    {Act::Tick, 0, 2, P, "show P2: 2nd"},
    {Act::Tick, 0, 2, P, "quiet: on to slot 1"},
    {Act::Tick, 200, 0, P, "hide P0"},
    {Act::Tick, 0, 0, P, "show P0: 1st"},
    {Act::Tick, 200, 0, P, "hide P0"},
    {Act::Tick, 0, 0, P, "show P0: 2nd"},
    {Act::Tick, 0, 0, P, "quiet: on to slot 2"},
    {Act::Tick, 201, 1, P, "hide P1"},
    {Act::Tick, 0, 1, P, "show P1: 1st"},
    {Act::Tick, 201, 1, P, "hide P1"},
    {Act::Tick, 0, 1, P, "show P1: 2nd"},
    {Act::Tick, 0, kNoSlot, A, "quiet: end of the pass"},
    {Act::Tick, 300, 0, A, "answer slot 0: hide A0"},
};

TEST_F(ScannerTest, OnePassWithTwoBlinks) {
    ReplayAtBothSteps(kOnePass, static_cast<int>(std::size(kOnePass)), kBlink2);
}

// blinkCount 4 (the default): a turn of 9 ticks.
constexpr Step kFourBlinks[] = {
    {Act::Settle, 202, 2, P, "hide P2"}, {Act::Tick, 0, 2, P, "show: 1st"}, {Act::Tick, 202, 2, P, "hide"},
    {Act::Tick, 0, 2, P, "show: 2nd"},   {Act::Tick, 202, 2, P, "hide"},    {Act::Tick, 0, 2, P, "show: 3rd"},
    {Act::Tick, 202, 2, P, "hide"},      {Act::Tick, 0, 2, P, "show: 4th"}, {Act::Tick, 0, 2, P, "quiet"},
    {Act::Tick, 200, 0, P, "hide P0"},   {Act::Tick, 0, 0, P, "show: 1st"}, {Act::Tick, 200, 0, P, "hide"},
    {Act::Tick, 0, 0, P, "show: 2nd"},   {Act::Tick, 200, 0, P, "hide"},    {Act::Tick, 0, 0, P, "show: 3rd"},
    {Act::Tick, 200, 0, P, "hide"},      {Act::Tick, 0, 0, P, "show: 4th"}, {Act::Tick, 0, 0, P, "quiet"},
    {Act::Tick, 201, 1, P, "hide P1"},
};

TEST_F(ScannerTest, DefaultFourBlinks) {
    harness::Program program(TestWinMain);
    StartScanned(program, 0);
    EXPECT_EQ(shell::Scanning().blinkCount, 4);
    Replay(program, kFourBlinks, static_cast<int>(std::size(kFourBlinks)));
}

// Choices by the switch, a dead slot skipped and the pause on the empty position.
// After each choice the next button gets a whole turn, starting with a hide at
// the moment of the choice: a press right after it picks that button.
constexpr Step kChoices[] = {
    {Act::Press, 0, kNoSlot, P, "while the board settles: ignored"},
    {Act::Settle, 202, 2, P, "hide P2"},
    {Act::Tick, 0, 2, P, "show P2"},
    {Act::Tick, 202, 2, P, "hide P2"},
    {Act::Tick, 0, 2, P, "show P2"},
    {Act::Tick, 0, 2, P, "quiet"},
    {Act::Tick, 200, 0, P, "hide P0"},
    {Act::Tick, 0, 0, P, "show P0"},
    {Act::Tick, 200, 0, P, "hide P0"},
    {Act::Tick, 0, 0, P, "show P0"},
    {Act::Tick, 0, 0, P, "quiet"},
    {Act::Tick, 201, 1, P, "hide P1"},
    {Act::Press, 300, 0, A, "picks P1 and shows it again; A0's turn at once: hidden"},
    {Act::Tick, 0, 0, A, "show A0: 1st"},
    {Act::Tick, 300, 0, A, "hide A0"},
    {Act::Tick, 0, 0, A, "show A0: 2nd"},
    {Act::Tick, 0, 0, A, "quiet"},
    {Act::Tick, 301, 1, A, "hide A1"},
    {Act::Press, 202, 2, P, "picks A1: the pair is found; P2's turn at once"},
    {Act::Tick, 0, 2, P, "show P2"},
    {Act::Tick, 202, 2, P, "hide P2"},
    {Act::Tick, 0, 2, P, "show P2"},
    {Act::Tick, 0, 2, P, "quiet"},
    {Act::Tick, 200, 0, P, "hide P0"},
    {Act::Tick, 0, 0, P, "show P0"},
    {Act::Tick, 200, 0, P, "hide P0"},
    {Act::Tick, 0, 0, P, "show P0"},
    {Act::Tick, 0, 0, P, "quiet"},
    {Act::Tick, 0, kNoSlot, P, "slot 2 is dead: the empty position"},
    {Act::Press, 0, kNoSlot, P, "on the empty position: ignored"},
    {Act::Tick, 0, kNoSlot, P, "empty: show"},
    {Act::Tick, 0, kNoSlot, P, "empty: hide"},
    {Act::Tick, 0, kNoSlot, P, "empty: show"},
    {Act::Tick, 0, kNoSlot, A, "quiet: end of the pass"},
    {Act::Tick, 300, 0, A, "hide A0"},
};

TEST_F(ScannerTest, ChoicesDeadSlotsAndTheEmptyPosition) {
    for (const int stepMs : {kTickMs, kSlowestStepMs}) {
        SCOPED_TRACE(std::to_string(stepMs) + " ms");
        if (stepMs != kTickMs) setenv(kScanStepVariable, std::to_string(stepMs).c_str(), 1);
        harness::Program program(TestWinMain);
        StartScanned(program, kBlink2);
        const auto mark = program.CueMark();
        Replay(program, kChoices, static_cast<int>(std::size(kChoices)), stepMs);
        unsetenv(kScanStepVariable);
        EXPECT_EQ(program.CuesSince(mark),
                  (std::vector<std::string>{shell::kCueClick, shell::kCueClick, shell::kCueTing}))
            << "the ignored presses play nothing";
        EXPECT_EQ(shell::Matching().clickCount, 2);
        EXPECT_FALSE(program.Child(kPrompt0 + 1).has_value());
        EXPECT_FALSE(program.Child(kAnswer0 + 1).has_value());
        EXPECT_EQ(shell::Matching().Remaining(), 4);
    }
}

// The same tables on the scanner alone: a two-column board of three pairs (prompt
// slots P2, P0, P1; prompt p matches answer p) that does with each pick what the
// matching board does: the other column next, a pair found leaves the board.
class PureBoard {
public:
    explicit PureBoard(int blinkCount) {
        scanner.scanningOn = true;
        scanner.blinkCount = blinkCount;
        shell::StartScan(scanner);
    }

    shell::BoardView View() const {
        shell::BoardView view;
        view.columns = 2;
        view.slots = 3;
        view.board = this;
        view.item = [](const void*, int column, int slot) { return column == 0 ? kSlotOrder[slot] : slot; };
        view.live = [](const void* board, int column, int item) {
            return static_cast<const PureBoard*>(board)->live_[column][item];
        };
        return view;
    }

    // The control ID of the one hidden button, as the program would show it (0: none).
    int HiddenId() const { return hidden_; }

    void Tick() {
        const shell::ScanStep step = shell::Tick(scanner, View());
        const int id = (step.column == 0 ? 200 : 300) + step.item;
        if (step.action == shell::Blink::Hide) hidden_ = id;
        if (step.action == shell::Blink::Show && hidden_ == id) hidden_ = 0;
    }

    void Press() {
        const int item = shell::Press(scanner, View());
        if (item == kNoSlot) return;
        const int column = scanner.column;
        chosen_[column] = item;
        if (hidden_ == (column == 0 ? 200 : 300) + item) hidden_ = 0;  // shown again
        shell::ScanFrom(scanner, 1 - column);
        if (chosen_[0] != kNoSlot && chosen_[0] == chosen_[1]) {
            live_[0][chosen_[0]] = live_[1][chosen_[1]] = false;
            chosen_[0] = chosen_[1] = kNoSlot;
            shell::ScanFrom(scanner, 0);
        }
        if (scanner.turnPending) Tick();  // the frame begins the new turn at once
    }

    shell::Scanner scanner;

private:
    static constexpr int kSlotOrder[3] = {2, 0, 1};
    bool live_[2][3] = {{true, true, true}, {true, true, true}};
    int chosen_[2] = {kNoSlot, kNoSlot};
    int hidden_ = 0;
};

void ReplayPure(int blinkCount, const Step* steps, int count) {
    PureBoard board(blinkCount);
    for (int i = 0; i < count; ++i) {
        const Step& s = steps[i];
        if (s.act == Act::Press)
            board.Press();
        else
            board.Tick();
        SCOPED_TRACE("step " + std::to_string(i + 1) + " (" + Name(s.act) + ": " + s.note + ")");
        EXPECT_EQ(board.HiddenId(), s.hiddenId);
        EXPECT_EQ(shell::Press(board.scanner, board.View()), s.candidate);
        EXPECT_EQ(static_cast<shell::Column>(board.scanner.column), s.column);
    }
}

TEST(ScannerTable, OnePassWithTwoBlinks) { ReplayPure(2, kOnePass, static_cast<int>(std::size(kOnePass))); }
TEST(ScannerTable, DefaultFourBlinks) { ReplayPure(4, kFourBlinks, static_cast<int>(std::size(kFourBlinks))); }
TEST(ScannerTable, ChoicesDeadSlotsAndTheEmptyPosition) {
    ReplayPure(2, kChoices, static_cast<int>(std::size(kChoices)));
}

// One turn as the ticks play it: h a hide, s a show, - a quiet tick; each tick's
// button must be `item` of `column` (a quiet tick has none).
std::string PlayTurn(PureBoard& board, int column, int item, int ticks) {
    std::string turn;
    for (int t = 0; t < ticks; ++t) {
        const shell::ScanStep step = shell::Tick(board.scanner, board.View());
        if (step.action == shell::Blink::None) {
            turn += '-';
            continue;
        }
        EXPECT_EQ(step.column, column) << "tick " << t + 1;
        EXPECT_EQ(step.item, item) << "tick " << t + 1;
        turn += step.action == shell::Blink::Hide ? 'h' : 's';
    }
    return turn;
}

// A turn for each blink count; and whenever in a turn a choice is made - on any of
// its ticks, the late ones included - the next button gets the same whole turn,
// starting with a hide at the moment of the choice: none is passed over, none stays
// pickable without being hidden.
TEST(ScannerTable, AWholeTurnForEveryBlinkCountAndAfterAPressOnEveryTick) {
    struct Turn {
        int blinks;
        const char* turn;  // slot 0's turn, then the first tick of slot 1
    };
    const Turn kTurns[] = {
        {2, "hshs-h"},
        {3, "hshshs-h"},
        {4, "hshshshs-h"},
        {5, "hshshshshs-h"},
    };
    for (const Turn& t : kTurns) {
        SCOPED_TRACE("blinkCount " + std::to_string(t.blinks));
        const int length = static_cast<int>(std::string(t.turn).size());
        PureBoard untouched(t.blinks);
        std::string turn = PlayTurn(untouched, 0, 2, length - 1);
        turn += PlayTurn(untouched, 0, 0, 1);
        EXPECT_EQ(turn, t.turn);
        for (int pressAfter = 1; pressAfter < length; ++pressAfter) {
            SCOPED_TRACE("a press after tick " + std::to_string(pressAfter));
            PureBoard board(t.blinks);
            PlayTurn(board, 0, 2, pressAfter);
            ASSERT_EQ(shell::Press(board.scanner, board.View()), 2) << "the prompt in its turn";
            board.Press();
            ASSERT_EQ(board.scanner.column, 1) << "the answers next";
            std::string next = board.HiddenId() == 300 ? "h" : "?";  // taken with the choice
            EXPECT_EQ(shell::Press(board.scanner, board.View()), 0) << "the answer in turn from the first instant";
            next += PlayTurn(board, 1, 0, length - 2);
            next += PlayTurn(board, 1, 1, 1);
            EXPECT_EQ(next, t.turn);
        }
    }
}

TEST_F(ScannerTest, APressDuringTheHiddenPhaseChoosesThatButton) {
    harness::Program program(TestWinMain);
    StartScanned(program, kBlink2);
    program.Advance(shell::kSettleMs + 2 * kTickMs);  // P2 hidden again
    ASSERT_FALSE(program.Child(kPrompt0 + 2)->visible);
    program.ClickAt(700, 200);  // the window background is the switch too
    EXPECT_TRUE(program.Child(kPrompt0 + 2)->visible);
    EXPECT_EQ(*shell::Matching()[shell::Column::Prompts].chosen, 2);
    EXPECT_TRUE(program.ShowsText("P2")) << "the header shows the chosen prompt";
    EXPECT_EQ(static_cast<shell::Column>(shell::Scanning().column), A);
    EXPECT_EQ(shell::Scanning().slot, 0);
}

TEST_F(ScannerTest, APressOnAHiddenWrongAnswerShowsItAgain) {
    harness::Program program(TestWinMain);
    StartScanned(program, kBlink2);
    program.Advance(shell::kSettleMs);  // P2 hidden
    program.PressKey();                 // P2 chosen; the answers are next, A0 hidden at once
    program.Advance(5 * kTickMs);       // A0's turn, on to A1, A1 hidden
    ASSERT_FALSE(program.Child(kAnswer0 + 1)->visible);
    const auto mark = program.CueMark();
    program.PressKey();
    EXPECT_EQ(program.CuesSince(mark), (std::vector<std::string>{shell::kCueClick, shell::kCueFail}));
    EXPECT_EQ(*shell::Matching()[shell::Column::Answers].chosen, 1);
    EXPECT_TRUE(program.Child(kAnswer0 + 1)->visible) << "the wrong answer stays on the board, visible";
    EXPECT_EQ(HiddenBoardButton(program), kPrompt0 + 2) << "the prompts' first slot is in turn at once";
}

TEST_F(ScannerTest, MouseClicksOnBoardButtonsAreIgnoredWhileScanning) {
    harness::Program program(TestWinMain);
    StartScanned(program, kBlink2);
    const auto mark = program.CueMark();
    program.Click(kPrompt0);
    program.Click(kAnswer0);
    EXPECT_TRUE(program.CuesSince(mark).empty());
    EXPECT_EQ(shell::Matching().clickCount, 0);
    EXPECT_EQ(shell::Matching().Remaining(), 6);
}

TEST_F(ScannerTest, TicksAndPressesOnTheSetupScreenChangeNothing) {
    harness::Program program(TestWinMain);
    program.Click(kScanningBox);
    const auto mark = program.CueMark();
    const auto before = program.Children();
    program.Advance(10 * kTickMs);
    program.PressKey();
    program.ClickAt(700, 250);
    program.Advance(10 * kTickMs);
    EXPECT_TRUE(program.CuesSince(mark).empty());
    const auto after = program.Children();
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i].id, before[i].id);
        EXPECT_EQ(after[i].visible, before[i].visible) << "control " << after[i].id;
        EXPECT_EQ(after[i].check, before[i].check) << "control " << after[i].id;
    }
    EXPECT_EQ(shell::Shell().screen, shell::Screen::Setup);
}

TEST_F(ScannerTest, TicksDoNothingWithScanningOff) {
    harness::Program program(TestWinMain);
    program.Click(kStart);
    const auto mark = program.CueMark();
    program.Advance(20 * kTickMs);
    program.PressKey();
    EXPECT_EQ(HiddenBoardButton(program), 0);
    EXPECT_TRUE(program.CuesSince(mark).empty());
    EXPECT_EQ(shell::Matching().clickCount, 0);
}

TEST_F(ScannerTest, ThePointerIsHiddenOnAScannedBoardAndShownOnFinished) {
    harness::Program program(TestWinMain);
    const int start = program.CursorCounter();
    StartScanned(program, kBlink2);
    EXPECT_EQ(program.CursorCounter(), start - 1);
    ASSERT_TRUE(PlayBySwitch(program));
    EXPECT_EQ(program.CursorCounter(), start) << "the last press shows the pointer again";
    EXPECT_TRUE(program.Child(kReturn).has_value());
    EXPECT_EQ(shell::Matching().clickCount, 6);
    ASSERT_TRUE(LeaveBySwitch(program, kReturn));
    EXPECT_EQ(program.ExitCode(), 0);
}

}  // namespace
}  // namespace shelltest
