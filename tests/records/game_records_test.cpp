// Every program's board as the Chooser reads it: the real handover (a pipe's write
// end in GAMES_RECORD_FD), the program run headless, its lines read back with the
// Chooser's reader and held against what the pupil did, field by field.
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bonds/sumtales.h"
#include "capitals/dazedizu.h"
#include "capitals/fiftystar.h"
#include "game_channel.h"
#include "pairs/pairs.h"
#include "platform/handover.h"
#include "platform/report.h"
#include "shell/shell.h"
#include "support/harness.h"
#include "support/sumtales_session.h"

namespace {

using game_channel::Environment;
using game_channel::HandedPipe;
using game_channel::ReadLines;

constexpr int kStep = 400;   // the switch user's scan step
constexpr int kGuard = 300;  // ... and re-press guard
constexpr const char* kMousePreferences =
    "scanning=off blinks=4 scan-step-ms=300 guard-ms=0 highlight=vanish highlight-colour=blue highlight-width=8";
constexpr const char* kSwitchPreferences =
    "scanning=on blinks=2 scan-step-ms=400 guard-ms=300 highlight=vanish highlight-colour=red highlight-width=6";
const std::map<std::string, std::string> kSwitchUser = {
    {"GAMES_SCANNING", "on"},          {"GAMES_BLINKS", "2"},
    {"GAMES_SCAN_STEP_MS", "400"},     {"GAMES_SWITCH_GUARD_MS", "300"},
    {"GAMES_HIGHLIGHT_COLOUR", "red"}, {"GAMES_HIGHLIGHT_WIDTH", "6"},
};

struct ProgramCase {
    const char* name;
    harness::WinMainFunction winMain;
    bool numbers;                               // Sumtales' board of numbers, not a matching board
    std::vector<int> mouseClicks;               // the Setup choices a teacher clicks for a mouse board
    const char* mouseSetup;                     // ... as the start line gives them
    std::map<std::string, std::string> handed;  // a switch user's choices
    const char* switchSetup;
    int startId;
    int blinksByHand;  // the blink count a Setup screen opens with
};

// clang-format off
const ProgramCase kPrograms[] = {
    {"Dazedizu", capitals::DazedizuWinMain, false, {25, 27, 15}, "continents=africa,europe pairs=16",
     {{"GAMES_CONTINENTS", "america,asia"}, {"GAMES_PAIRS", "12"}}, "continents=america,asia pairs=12", 17, 4},
    {"Fiftystar", capitals::FiftystarWinMain, false, {14}, "pairs=12",
     {{"GAMES_PAIRS", "16"}}, "pairs=16", 17, 4},
    {"Twinplus", TwinplusWinMain, false, {14}, "biggest-first=10 biggest-second=10 sums=9",
     {{"GAMES_BIGGEST_FIRST", "20"}, {"GAMES_BIGGEST_SECOND", "5"}, {"GAMES_SUMS", "9"}},
     "biggest-first=20 biggest-second=5 sums=9", 17, 4},
    {"Twinminus", TwinminusWinMain, false, {15}, "biggest-first=10 biggest-second=10 sums=20",
     {{"GAMES_BIGGEST_FIRST", "30"}, {"GAMES_BIGGEST_SECOND", "10"}, {"GAMES_SUMS", "9"}},
     "biggest-first=30 biggest-second=10 sums=9", 17, 4},
    {"Twintimes", TwintimesWinMain, false, {3, 7, 11}, "tables=3,7 sums=9",
     {{"GAMES_TABLES", "4,9"}, {"GAMES_SUMS", "9"}}, "tables=4,9 sums=9", 14, 4},
    {"Twinshare", TwinshareWinMain, false, {10, 11}, "tables=10 sums=9",
     {{"GAMES_TABLES", "2,5"}, {"GAMES_SUMS", "9"}}, "tables=2,5 sums=9", 14, 4},
    {"Sumtales", bonds::SumtalesWinMain, true, {3}, "target=8",
     {{"GAMES_TARGET", "7"}}, "target=7", bonds::kStartId, 5},
};
// clang-format on

std::string PreferencesByHand(const ProgramCase& c) {
    std::string p = kMousePreferences;
    return p.replace(p.find("blinks=4"), 8, "blinks=" + std::to_string(c.blinksByHand));
}

// ---- The pupil -----------------------------------------------------------------------

// Plays a board and writes down, as it goes, the lines the Chooser must read of it.
class Pupil {
public:
    explicit Pupil(harness::Program& program) : program_(program) {}

    void BoardStarted() { startMs_ = program_.NowMs(); }
    std::uint32_t At() const { return static_cast<std::uint32_t>(program_.NowMs() - startMs_); }
    void Expect(const std::string& line) { expected_.push_back(line); }
    void ExpectPick(std::uint32_t turnMs, bool right, const char* by) {
        Expect("pick " + std::to_string(At()) + " " + std::to_string(turnMs) + (right ? " right " : " wrong ") + by);
    }
    void ExpectIgnored(const char* reason, const char* by) {
        Expect("ignored " + std::to_string(At()) + " " + reason + " " + by);
    }
    const std::vector<std::string>& Expected() const { return expected_; }

    // The mouse: a click on board item `item` of `column`, a pick `turnMs` after the last.
    void Click(int column, int item, std::uint32_t turnMs, bool right) {
        ExpectPick(turnMs, right, "mouse");
        program_.Click(shell::Shell().game->board->firstIds[column] + item);
    }

    // The switch: waits for the turn of an item that `wanted` takes to begin (its first
    // hide), then presses one step into it (at its first show). False when none comes.
    bool PressInTurn(const std::function<bool(int column, int item)>& wanted, bool right) {
        for (int tick = 0; tick < 2000 && shell::Shell().screen == shell::Screen::Board; ++tick) {
            const shell::Scanner& s = shell::Scanning();
            const shell::BoardView view = shell::Shell().game->board->view();
            const int item = shell::Press(s, view);
            const int id = shell::Shell().game->board->firstIds[s.column] + item;
            if (item != shell::kNoSlot && s.blinkTicks == 0 && !program_.Child(id)->visible && wanted(s.column, item)) {
                program_.Advance(kStep);
                ExpectPick(kStep, right, "switch");
                program_.PressKey();
                return true;
            }
            // On to the next step, to the millisecond (the first waits for the board to settle).
            const std::int64_t next = program_.SleepsForMs();
            program_.Advance(next > 0 ? static_cast<int>(next) : kStep);
        }
        return false;
    }

private:
    harness::Program& program_;
    std::uint64_t startMs_ = 0;
    std::vector<std::string> expected_;
};

// ---- The matching boards -------------------------------------------------------------

using shell::Column;
int KeyOf(Column column, int item) { return shell::Matching()[column].items[item].key; }
std::optional<int> Chosen(Column column) { return shell::Matching()[column].chosen; }

// The item that completes a pair with the choice standing, or any item when none stands.
bool Completes(int column, int item) {
    const Column mine = static_cast<Column>(column);
    const Column other = mine == Column::Prompts ? Column::Answers : Column::Prompts;
    if (!Chosen(other)) return !Chosen(Column::Prompts) && !Chosen(Column::Answers) ? true : false;
    return KeyOf(mine, item) == KeyOf(other, *Chosen(other));
}

// A live item of `column` that the choice standing in the other column does not match.
int WrongFor(Column column, int key) {
    for (int i = 0; i < shell::Matching().pairCount; ++i) {
        if (shell::Matching()[column].items[i].live && shell::Matching()[column].items[i].key != key) return i;
    }
    return shell::kNoSlot;
}
int RightFor(Column column, int key) {
    for (int i = 0; i < shell::Matching().pairCount; ++i) {
        if (shell::Matching()[column].items[i].live && shell::Matching()[column].items[i].key == key) return i;
    }
    return shell::kNoSlot;
}

void PlayMatchingByMouse(harness::Program& program, Pupil& pupil) {
    const int prompt = shell::ItemAt(Column::Prompts, 0);
    pupil.ExpectIgnored("settling", "mouse");
    program.Click(shell::kFirstPromptId + prompt);  // too soon: the board settles
    program.Advance(1200);
    pupil.Click(0, prompt, 1200, true);
    program.Advance(400);
    pupil.Click(1, WrongFor(Column::Answers, KeyOf(Column::Prompts, prompt)), 400, false);
    program.Advance(300);
    pupil.Click(1, RightFor(Column::Answers, KeyOf(Column::Prompts, prompt)), 300, true);
    for (int p = 0; p < shell::Matching().pairCount; ++p) {
        if (!shell::Matching()[Column::Prompts].items[p].live) continue;
        pupil.Click(0, p, 0, true);
        pupil.Click(1, RightFor(Column::Answers, KeyOf(Column::Prompts, p)), 0, true);
    }
}

void PlayMatchingBySwitch(harness::Program& program, Pupil& pupil) {
    program.Advance(100);
    pupil.ExpectIgnored("guard", "switch");
    program.PressKey();
    program.Advance(350);
    pupil.ExpectIgnored("settling", "switch");
    program.PressKey();
    // The first pass over the prompts ends (blink, blink, a quiet tick each): between
    // the columns nothing is in turn.
    program.Advance(500 + (5 * shell::Matching().pairCount - 1) * kStep - 450);
    pupil.ExpectIgnored("nothing-in-turn", "switch");
    program.PressKey();
    ASSERT_TRUE(pupil.PressInTurn([](int column, int) { return column == 1; }, true));
    const int answerKey = KeyOf(Column::Answers, *Chosen(Column::Answers));
    ASSERT_TRUE(pupil.PressInTurn(
        [answerKey](int column, int item) { return column == 0 && KeyOf(Column::Prompts, item) != answerKey; }, false));
    while (shell::Shell().screen == shell::Screen::Board) ASSERT_TRUE(pupil.PressInTurn(Completes, true));
}

// ---- Sumtales' board of numbers ------------------------------------------------------

using bonds_test::Board;

// A number that can be taken safely and that another number standing would overflow.
bool TakenThenOverflowed(bonds_test::StorySplitter& splitter, int i) {
    if (!bonds_test::SafeToTake(splitter, i)) return false;
    for (int w = 0; w < Board().numberCount; ++w) {
        if (w != i && Board().live[w] && Board().values[i] + Board().values[w] > bonds::Sumtales().target) return true;
    }
    return false;
}
bool Overflows(int i) { return Board().live[i] && Board().runningTotal + Board().values[i] > bonds::Sumtales().target; }
int FirstWhere(const std::function<bool(int)>& good) {
    for (int i = 0; i < Board().numberCount; ++i) {
        if (good(i)) return i;
    }
    return shell::kNoSlot;
}

void PlayNumbersByMouse(harness::Program& program, Pupil& pupil) {
    bonds_test::StorySplitter splitter(bonds::Sumtales().target);
    pupil.ExpectIgnored("settling", "mouse");
    program.Click(bonds::kFirstNumberId);
    program.Advance(1200);
    pupil.Click(0, FirstWhere([&](int i) { return TakenThenOverflowed(splitter, i); }), 1200, true);
    program.Advance(400);
    pupil.Click(0, FirstWhere(Overflows), 400, false);
    program.Advance(300);
    std::uint32_t turn = 300;
    while (shell::Shell().screen == shell::Screen::Board) {
        const int i = FirstWhere([&](int n) { return bonds_test::SafeToTake(splitter, n); });
        ASSERT_NE(i, shell::kNoSlot);
        pupil.Click(0, i, turn, true);
        turn = 0;
    }
}

void PlayNumbersBySwitch(harness::Program& program, Pupil& pupil) {
    bonds_test::StorySplitter splitter(bonds::Sumtales().target);
    program.Advance(100);
    pupil.ExpectIgnored("guard", "switch");
    program.PressKey();
    program.Advance(350);
    pupil.ExpectIgnored("settling", "switch");
    program.PressKey();
    ASSERT_TRUE(pupil.PressInTurn([&](int, int i) { return TakenThenOverflowed(splitter, i); }, true));
    ASSERT_TRUE(pupil.PressInTurn([](int, int i) { return Overflows(i); }, false));
    // Still in the refused number's turn: it cannot be picked again at once.
    program.Advance(kStep);
    pupil.ExpectIgnored("picked-last", "switch");
    program.PressKey();
    while (shell::Shell().screen == shell::Screen::Board)
        ASSERT_TRUE(pupil.PressInTurn([&](int, int i) { return bonds_test::SafeToTake(splitter, i); }, true));
}

// ---- The boards, for every program ----------------------------------------------------

class EveryProgram : public testing::TestWithParam<ProgramCase> {};

TEST_P(EveryProgram, AMouseBoardIsToldLineByLine) {
    const ProgramCase& c = GetParam();
    HandedPipe pipe;
    std::vector<std::string> expected;
    {
        harness::Program program(c.winMain, bonds_test::SeededOptions(7));
        for (int id : c.mouseClicks) program.Click(id);
        Pupil pupil(program);
        pupil.Expect(std::string("start ") + c.name + " " + c.mouseSetup + " " + PreferencesByHand(c));
        program.Click(c.startId);
        pupil.BoardStarted();
        ASSERT_EQ(shell::Shell().screen, shell::Screen::Board);
        if (c.numbers)
            PlayNumbersByMouse(program, pupil);
        else
            PlayMatchingByMouse(program, pupil);
        ASSERT_EQ(shell::Shell().screen, shell::Screen::Finished);
        pupil.Expect("end finished");
        program.Advance(shell::kSettleMs);
        program.Click(shell::Shell().game->controls.returnId);  // after the end: nothing more
        EXPECT_TRUE(program.Ended());
        expected = pupil.Expected();
    }
    EXPECT_EQ(ReadLines(pipe.TakeReadFd()), expected);
}

TEST_P(EveryProgram, ASwitchBoardIsToldLineByLine) {
    const ProgramCase& c = GetParam();
    HandedPipe pipe;
    std::map<std::string, std::string> handed = kSwitchUser;
    handed.insert(c.handed.begin(), c.handed.end());
    Environment environment(handed);
    std::vector<std::string> expected;
    {
        harness::Program program(c.winMain, bonds_test::SeededOptions(7));
        Pupil pupil(program);
        pupil.Expect(std::string("start ") + c.name + " " + c.switchSetup + " " + kSwitchPreferences);
        program.Advance(shell::kSettleMs);
        program.PressKey();  // the StartButton, in turn
        pupil.BoardStarted();
        ASSERT_EQ(shell::Shell().screen, shell::Screen::Board);
        if (c.numbers)
            PlayNumbersBySwitch(program, pupil);
        else
            PlayMatchingBySwitch(program, pupil);
        ASSERT_EQ(shell::Shell().screen, shell::Screen::Finished);
        pupil.Expect("end finished");
        program.CloseWindow();  // after the end: nothing more
        EXPECT_TRUE(program.Ended());
        expected = pupil.Expected();
    }
    EXPECT_EQ(ReadLines(pipe.TakeReadFd()), expected);
}

// A board left unfinished when the window is closed; the closing screen not reached.
TEST_P(EveryProgram, AWindowClosedMidBoardEndsTheBoardClosed) {
    const ProgramCase& c = GetParam();
    HandedPipe pipe;
    {
        harness::Program program(c.winMain, bonds_test::SeededOptions(7));
        for (int id : c.mouseClicks) program.Click(id);
        program.Click(c.startId);
        program.Advance(2000);
        program.CloseWindow();
        EXPECT_TRUE(program.Ended());
    }
    const std::vector<std::string> lines = ReadLines(pipe.TakeReadFd());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].rfind(std::string("start ") + c.name + " ", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1], "end closed");
}

INSTANTIATE_TEST_SUITE_P(Records, EveryProgram, testing::ValuesIn(kPrograms),
                         [](const testing::TestParamInfo<ProgramCase>& info) { return info.param.name; });

// ---- What is not handed over, or not a pipe's write end --------------------------------

// Some of a board by mouse: a start, two picks and the end.
void PlaySomeOfABoard(harness::Program& program) {
    program.Click(14);  // 9 sums
    program.Click(17);  // OK
    program.Advance(shell::kSettleMs);
    const int prompt = shell::ItemAt(Column::Prompts, 0);
    program.Click(shell::kFirstPromptId + prompt);
    program.Click(shell::kFirstAnswerId + RightFor(Column::Answers, KeyOf(Column::Prompts, prompt)));
    program.CloseWindow();
}

bool Empty(int fd) {
    pollfd ready{fd, POLLIN, 0};
    return poll(&ready, 1, 0) == 0;
}

TEST(GameRecords, AGameStartedByHandWritesNothing) {
    records::ChannelPipe stray;
    ASSERT_TRUE(records::OpenChannelPipe(&stray));
    ASSERT_TRUE(records::KeepForGame(stray.writeFd));  // open, as an inherited descriptor would be
    unsetenv(records::kRecordFdVariable);
    {
        harness::Program program(TwinplusWinMain);
        EXPECT_FALSE(shell::Recording());
        PlaySomeOfABoard(program);
        EXPECT_TRUE(program.Ended());
    }
    EXPECT_TRUE(Empty(stray.readFd)) << "nothing written to any descriptor";
    EXPECT_EQ(fcntl(stray.writeFd, F_GETFD) & FD_CLOEXEC, 0) << "a descriptor not handed over is left alone";
    close(stray.readFd);
    close(stray.writeFd);
}

// A value that does not name an open pipe's write end is reported once, and the game
// plays as started by hand.
TEST(GameRecords, ADescriptorThatIsNotAPipesWriteEndIsReportedAndIgnored) {
    records::ChannelPipe pipe;
    ASSERT_TRUE(records::OpenChannelPipe(&pipe));
    const int file = open("/dev/null", O_WRONLY | O_CLOEXEC);
    const int closed = dup(file);
    close(closed);
    const struct {
        std::string value;
        const char* what;
    } cases[] = {
        {"abc", "not a number"},
        {"1", "standard output"},
        {std::to_string(pipe.readFd), "a pipe's read end"},
        {std::to_string(file), "a file open for writing"},
        {std::to_string(closed), "a closed descriptor"},
        {"70000", "beyond any descriptor"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Environment environment({{records::kRecordFdVariable, c.value}});
        harness::Program program(TwinplusWinMain);
        EXPECT_FALSE(shell::Recording());
        PlaySomeOfABoard(program);
        std::vector<std::string> reports;
        for (const std::string& report : platform::Reports()) {
            if (report.find("GAMES_RECORD_FD") != std::string::npos) reports.push_back(report);
        }
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0], "GAMES_RECORD_FD=\"" + c.value + "\" is not the write end of an open pipe; ignored");
        EXPECT_NE(fcntl(pipe.readFd, F_GETFD), -1) << "the read end was not closed";
    }
    EXPECT_TRUE(Empty(pipe.readFd));
    close(pipe.readFd);
    close(pipe.writeFd);
    close(file);
}

// A launcher drops an inherited descriptor with the rest of the handover, and hands its own.
TEST(GameRecords, TheDescriptorIsOneOfTheHandoversVariables) {
    EXPECT_TRUE(platform::IsHandoverEntry("GAMES_RECORD_FD=9"));
    const std::vector<const char*> names = platform::HandoverVariables();
    EXPECT_NE(std::find_if(names.begin(), names.end(),
                           [](const char* name) { return std::string(name) == records::kRecordFdVariable; }),
              names.end());
    platform::Handover handover;
    EXPECT_TRUE(platform::HandoverEnvironment(handover).empty()) << "none by hand";
    handover.recordFd = 9;
    EXPECT_EQ(platform::HandoverEnvironment(handover), std::vector<std::string>{"GAMES_RECORD_FD=9"});
}

// The descriptor is the game's own: it does not outlive the program into another.
TEST(GameRecords, TheHandedDescriptorIsClosedOnExecAndAtTheEnd) {
    HandedPipe pipe;
    EXPECT_EQ(fcntl(pipe.WriteFd(), F_GETFD) & FD_CLOEXEC, 0) << "as the Chooser hands it over";
    harness::Program program(TwinplusWinMain);
    EXPECT_TRUE(shell::Recording());
    EXPECT_NE(fcntl(pipe.WriteFd(), F_GETFD) & FD_CLOEXEC, 0);
    EXPECT_NE(fcntl(pipe.WriteFd(), F_GETFL) & O_NONBLOCK, 0) << "a pick never waits for the Chooser";
    struct stat handed {};
    ASSERT_EQ(fstat(pipe.WriteFd(), &handed), 0);
    PlaySomeOfABoard(program);
    EXPECT_TRUE(program.Ended());
    // Once closed, its number may be taken again by anything this process opens
    // (a sanitizer's threads do): closed means it no longer names the pipe.
    struct stat now {};
    const bool stillThePipe = fstat(pipe.WriteFd(), &now) == 0 && now.st_dev == handed.st_dev &&
                              now.st_ino == handed.st_ino;
    EXPECT_FALSE(stillThePipe) << "closed when the program ends";
    const std::vector<std::string> lines = ReadLines(pipe.TakeReadFd());
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[3], "end closed");
}

// A Chooser that does not read: the pipe fills, the picks go on, the lines lost are
// counted and said once there is room again.
TEST(GameRecords, AFullPipeNeverStallsAPick) {
    HandedPipe pipe;
    harness::Program program(TwinplusWinMain);
    ASSERT_TRUE(shell::Recording());
    std::size_t filled = 0;
    const std::string block(4096, 'z');
    while (true) {
        const ssize_t n = write(pipe.WriteFd(), block.data(), block.size());  // non-blocking: the game's own end
        if (n <= 0) break;
        filled += static_cast<std::size_t>(n);
    }
    while (write(pipe.WriteFd(), "z", 1) == 1) ++filled;
    ASSERT_GT(filled, 0u);
    program.Click(14);  // 9 sums
    program.Click(17);  // the start, lost
    program.Advance(shell::kSettleMs);
    for (int p = 0; p < 3; ++p) {  // three pairs, six picks, all lost
        const int prompt = shell::ItemAt(Column::Prompts, p);
        program.Click(shell::kFirstPromptId + prompt);
        program.Click(shell::kFirstAnswerId + RightFor(Column::Answers, KeyOf(Column::Prompts, prompt)));
    }
    EXPECT_EQ(shell::Matching().Remaining(), 12) << "every pick was taken";
    EXPECT_EQ(shell::RecordsDropped(), 7u);
    std::string drained(filled, '\0');
    std::size_t got = 0;
    while (got < filled) {
        const ssize_t n = read(pipe.ReadFd(), drained.data() + got, filled - got);
        ASSERT_GT(n, 0);
        got += static_cast<std::size_t>(n);
    }
    const int prompt = shell::ItemAt(Column::Prompts, 3);
    program.Click(shell::kFirstPromptId + prompt);
    program.CloseWindow();
    const std::vector<std::string> lines = ReadLines(pipe.TakeReadFd());
    const std::vector<std::string> expected = {"dropped 7", "pick 500 0 right mouse", "end closed"};
    EXPECT_EQ(lines, expected);
}

}  // namespace
