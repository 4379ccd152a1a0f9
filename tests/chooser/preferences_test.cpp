// The preferences a launcher hands over, seen in the games themselves.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "bonds/sumtales.h"
#include "capitals/dazedizu.h"
#include "pairs/pairs.h"
#include "support/pairs_play.h"
#include "platform/backend/headless.h"
#include "platform/handover.h"
#include "shell/preferences.h"
#include "shell/main_window.h"
#include "shell/scanner.h"
#include "support/harness.h"

namespace {

// Every case starts and ends with no GAMES_* preference in the environment.
class HandedOver : public testing::Test {
protected:
    void SetUp() override { Clear(); }
    void TearDown() override { Clear(); }
    static void Clear() {
        for (const char* name : platform::HandoverVariables()) unsetenv(name);
    }
    static void Set(const std::map<std::string, std::string>& values) {
        for (const auto& [name, value] : values) setenv(name.c_str(), value.c_str(), 1);
    }
};

// ---- Sound ----------------------------------------------------------------------------

// The greeting cue's loudest sample, with GAMES_VOLUME as given (nullptr: unset).
int GreetingPeak(const char* volume) {
    if (volume != nullptr) setenv(platform::kVolumeVariable, volume, 1);
    harness::Program game(TwinplusWinMain);
    const int peak = static_cast<const platform::HeadlessBackend&>(platform::CurrentBackend()).LastPcmPeak();
    EXPECT_EQ(game.CuesSince(0).size(), 1u) << "the greeting is played whatever the volume";
    unsetenv(platform::kVolumeVariable);
    return peak;
}

TEST_F(HandedOver, VolumeScalesWhatTheGameSoundsLike) {
    const int full = GreetingPeak(nullptr);
    ASSERT_GT(full, 1000);
    EXPECT_EQ(GreetingPeak("100"), full);
    EXPECT_NEAR(GreetingPeak("50"), full / 2, 1);
    EXPECT_EQ(GreetingPeak("0"), 0) << "sound off";
    EXPECT_EQ(GreetingPeak("loud"), full) << "a value out of range is ignored";
}

// ---- The switch user's Setup screen -----------------------------------------------------

struct SetupCase {
    const char* name;
    harness::WinMainFunction winMain;
    int scanningId;
    int firstBlinkId;
    std::vector<int> switchUserClicks;  // the switch user's default choices, as the teacher clicks them
};
const SetupCase kSetups[] = {
    // Dazedizu: plain radio buttons, the program moves the check.
    {"Dazedizu", capitals::DazedizuWinMain, 18, 19, {24, 25, 26, 27, 28}},
    {"Twinplus", TwinplusWinMain, 18, 19, {}},
    {"Twintimes", TwintimesWinMain, 15, 16, {2, 5, 10}},
    {"Sumtales", bonds::SumtalesWinMain, bonds::kScanningId, bonds::kScanningId + 1, {}},
};

struct SetupSeen {
    platform::Surface frame;
    std::vector<harness::ChildInfo> children;
    std::vector<std::string> cues;
    bool scanningOn = false;
    int blinkCount = 0;
};

SetupSeen Seen(harness::Program& game) {
    return SetupSeen{game.Frame(), game.Children(), game.CuesSince(0), shell::Scanning().scanningOn,
                     shell::Scanning().blinkCount};
}

void ExpectSameControls(const std::vector<harness::ChildInfo>& a, const std::vector<harness::ChildInfo>& b) {
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        SCOPED_TRACE(a[i].text);
        EXPECT_EQ(a[i].id, b[i].id);
        EXPECT_EQ(a[i].check, b[i].check);
        EXPECT_EQ(a[i].enabled, b[i].enabled);
        EXPECT_EQ(a[i].visible, b[i].visible);
    }
}

// The switch preference opens the Setup screen exactly as the teacher's two
// clicks would leave it (the tick, the blink buttons enabled, the count chosen),
// but without their cues.
TEST_F(HandedOver, TheSwitchPreferenceIsTheTeachersClicksWithoutTheirCues) {
    for (const SetupCase& c : kSetups) {
        SCOPED_TRACE(c.name);
        SetupSeen clicked;
        {
            harness::Program game(c.winMain);
            for (const int id : c.switchUserClicks) game.Click(id);
            game.Click(c.scanningId);
            game.Click(c.firstBlinkId + 1);  // "3"
            clicked = Seen(game);
        }
        Set({{"GAMES_SCANNING", "on"}, {"GAMES_BLINKS", "3"}});
        harness::Program game(c.winMain);
        const SetupSeen preset = Seen(game);
        Clear();
        EXPECT_TRUE(preset.scanningOn);
        EXPECT_EQ(preset.blinkCount, 3);
        EXPECT_EQ(clicked.blinkCount, 3);
        ExpectSameControls(preset.children, clicked.children);
        EXPECT_TRUE(preset.frame.pixels == clicked.frame.pixels) << "the Setup screen differs from the clicked one";
        EXPECT_EQ(preset.cues, std::vector<std::string>{"Sounds\\success2.wav"}) << "only the greeting";
        clicked.cues.resize(1);  // the clicks' own cues apart
        EXPECT_EQ(clicked.cues, preset.cues);
    }
}

TEST_F(HandedOver, ABlinkCountWithoutTheSwitchPreferenceChangesNothing) {
    for (const SetupCase& c : kSetups) {
        SCOPED_TRACE(c.name);
        platform::Surface plain;
        std::vector<harness::ChildInfo> plainChildren;
        {
            harness::Program game(c.winMain);
            plain = game.Frame();
            plainChildren = game.Children();
        }
        Set({{"GAMES_BLINKS", "2"}, {"GAMES_SCANNING", "off"}});
        harness::Program game(c.winMain);
        Clear();
        EXPECT_FALSE(shell::Scanning().scanningOn);
        EXPECT_TRUE(game.Frame().pixels == plain.pixels);
        ExpectSameControls(game.Children(), plainChildren);
    }
}

// ---- The scanner's step and the switch guard ---------------------------------------------

// A Twinplus board of 9 sums played by the switch, started with these preferences.
std::unique_ptr<harness::Program> SwitchBoard(const std::map<std::string, std::string>& values) {
    const pairs_test::ProgramCase& twinplus = pairs_test::kPrograms[0];
    std::map<std::string, std::string> all = values;
    all.emplace("GAMES_SCANNING", "on");
    all.emplace("GAMES_BLINKS", "2");
    all.emplace("GAMES_SUMS", "9");
    for (const auto& [name, value] : all) setenv(name.c_str(), value.c_str(), 1);
    auto game = pairs_test::Start(twinplus, 5);
    pairs_test::StartBoard(*game, twinplus, 9);
    EXPECT_EQ(shell::Shell().screen, shell::Screen::Board);
    return game;
}

// The time of each change of a board button's visibility over `ms` milliseconds.
std::vector<std::uint64_t> BlinkTimes(harness::Program& game, int ms) {
    std::vector<std::uint64_t> times;
    std::map<int, bool> visible;
    for (const auto& c : game.Children()) visible[c.id] = c.visible;
    const std::uint64_t end = game.NowMs() + static_cast<std::uint64_t>(ms);
    while (game.NowMs() < end) {
        game.Advance(100);
        for (const auto& c : game.Children()) {
            if (visible[c.id] != c.visible) times.push_back(game.NowMs());
            visible[c.id] = c.visible;
        }
    }
    return times;
}

TEST_F(HandedOver, TheScanStepIsTheScannersTick) {
    for (const char* step : {"300", "900"}) {
        SCOPED_TRACE(step);
        auto game = SwitchBoard({{"GAMES_SCAN_STEP_MS", step}});
        const std::vector<std::uint64_t> times = BlinkTimes(*game, 20 * std::atoi(step));
        Clear();
        ASSERT_GE(times.size(), 4u);
        const std::uint64_t start = times[0];  // the first hide, once the board has settled
        for (std::size_t i = 1; i < times.size(); ++i) {
            EXPECT_EQ((times[i] - start) % static_cast<std::uint64_t>(std::atoi(step)), 0u)
                << "a blink at " << times[i] - start << " ms";
        }
        // Blink count 2: a turn is hide, show, hide, show and a quiet tick.
        EXPECT_EQ(times[1] - times[0], static_cast<std::uint64_t>(std::atoi(step)));
    }
}

TEST_F(HandedOver, TheSwitchGuardIgnoresASecondPressTooSoon) {
    struct Case {
        const char* guard;
        bool secondCounts;  // a press 300 ms after the first
    };
    for (const Case c : {Case{nullptr, true}, Case{"0", true}, Case{"500", false}, Case{"300", true}}) {
        SCOPED_TRACE(c.guard != nullptr ? c.guard : "no guard");
        auto game = c.guard != nullptr ? SwitchBoard({{"GAMES_SWITCH_GUARD_MS", c.guard}}) : SwitchBoard({});
        game->Advance(shell::kSettleMs);  // the first question's turn begins: a press picks it
        std::size_t mark = game->CueMark();
        game->PressKey();
        ASSERT_EQ(game->CuesSince(mark).size(), 1u) << "the first press picks";
        EXPECT_EQ(shell::Scanning().column, 1) << "the answers are scanned next";
        game->Advance(300);  // the first answer blinks
        mark = game->CueMark();
        game->PressKey();
        // An answer picked plays its click and the pair's ting or fail, and the
        // scanner goes back to the questions.
        EXPECT_EQ(game->CuesSince(mark).empty(), !c.secondCounts);
        EXPECT_EQ(shell::Scanning().column, c.secondCounts ? 0 : 1);
        if (!c.secondCounts) {
            game->Advance(300);  // past the guard
            game->PressKey();
            EXPECT_FALSE(game->CuesSince(mark).empty()) << "a press after the guard counts again";
            EXPECT_EQ(shell::Scanning().column, 0);
        }
        Clear();
    }
}

TEST(SwitchGuard, CountsFromTheLastPressLetThrough) {
    shell::SwitchGuard guard;
    EXPECT_TRUE(shell::AdmitSwitchPress(guard, 1000, 400));
    EXPECT_FALSE(shell::AdmitSwitchPress(guard, 1399, 400));
    EXPECT_FALSE(shell::AdmitSwitchPress(guard, 1200, 400)) << "ignored presses do not move the guard";
    EXPECT_TRUE(shell::AdmitSwitchPress(guard, 1400, 400));
    EXPECT_TRUE(shell::AdmitSwitchPress(guard, 1401, 0)) << "0: no guard";
}

// ---- The feedback address ---------------------------------------------------------------

TEST_F(HandedOver, TheFeedbackAddressIsOnTheClosingScreen) {
    const pairs_test::ProgramCase& twinplus = pairs_test::kPrograms[0];
    Set({{"GAMES_FEEDBACK_ADDRESS", "it@school.invalid"}});
    auto game = pairs_test::Start(twinplus, 3);
    pairs_test::StartBoard(*game, twinplus, 9);
    pairs_test::PlayWithMouse(*game);
    ASSERT_EQ(shell::Shell().screen, shell::Screen::Finished);
    Clear();
    EXPECT_TRUE(game->ShowsText("Please email me at it@school.invalid with any bugs, complaints or suggestions"));
}

}  // namespace
