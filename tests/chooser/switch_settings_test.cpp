// The settings' "More..." page of switch preferences, and the Chooser's own games
// screen played with them: two switches, a hold time, a rest after idle passes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "chooser/chooser.h"
#include "chooser/settings.h"
#include "chooser/state.h"
#include "support/harness.h"

namespace {

namespace fs = std::filesystem;
using chooser::state;

constexpr int kSwitchesId = chooser::kFirstMoreId;  // one, two
constexpr int kHoldDownId = chooser::kFirstMoreId + 2;
constexpr int kHoldUpId = chooser::kFirstMoreId + 3;
constexpr int kReleaseId = chooser::kFirstMoreId + 4;  // pressed, let go
constexpr int kFirstTurnUpId = chooser::kFirstMoreId + 7;
constexpr int kRestUpId = chooser::kFirstMoreId + 9;
constexpr int kIgnoredId = chooser::kFirstMoreId + 10;  // silent, a soft sound

// A folder of stand-in games that note they were started, and a settings file.
class ChooserSwitchTest : public testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("chooser-switch-" + std::to_string(::getpid()) + "-" +
                                             testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_ / "games");
        fs::create_directories(root_ / "config");
        options_.gamesFolder = (root_ / "games").string();
        options_.paths.user = (root_ / "config/settings.ini").string();
        for (int i = 0; i < chooser::kGameCount; ++i) {
            const fs::path path = root_ / "games" / chooser::kGames[i].program;
            std::ofstream(path) << "#!/bin/sh\nenv > \"$0.part\" && mv \"$0.part\" \"$0.env\"\n";
            fs::permissions(path, fs::perms::owner_all);
        }
    }
    void TearDown() override { fs::remove_all(root_); }

    std::unique_ptr<harness::Program> Start(const std::string& settings = "") {
        if (!settings.empty()) std::ofstream(options_.paths.user) << settings;
        chooser::SetOptions(options_);
        return std::make_unique<harness::Program>(chooser::ChooserWinMain);
    }
    static int Tile(int game) { return chooser::kFirstGameId + game; }
    // The game whose tile is hidden (-1: none).
    static int HiddenGame(const harness::Program& p) {
        for (int i = 0; i < chooser::kGameCount; ++i) {
            if (!p.Child(Tile(i))->visible) return i;
        }
        return -1;
    }
    static bool Shown(const harness::Program& p) { return IsWindowVisible(p.MainWindow()) != FALSE; }
    std::string SavedFile() const {
        std::ifstream in(options_.paths.user);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::string EnvironmentOf(int game) const {
        const fs::path path = root_ / "games" / (std::string(chooser::kGames[game].program) + ".env");
        for (int i = 0; i < 250 && !fs::exists(path); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    fs::path root_;
    chooser::Options options_;
};

// "More..." is there for a switch user only, so the first page without one is as
// it was; its page says each preference in words, with its value, and what is
// saved there is kept in settings.ini and handed to every game.
TEST_F(ChooserSwitchTest, TheMorePageSetsSavesAndHandsOverTheSwitchPreferences) {
    auto p = Start();
    p->ClickCaption("Settings...");
    ASSERT_TRUE(p->Child(chooser::kMoreId));
    EXPECT_FALSE(p->Child(chooser::kMoreId)->visible) << "not for a pupil without a switch";
    p->Click(chooser::kSwitchUserId);
    ASSERT_TRUE(p->Child(chooser::kMoreId)->visible);
    p->Click(chooser::kMoreId);
    for (const char* words : {"The pupil's switches", "A press counts if held for", "It counts when the switch is",
                              "The first turn after a pick", "Blinking stops after", "A press that does nothing",
                              "0 ms (any)", "no longer", "never"}) {
        EXPECT_TRUE(p->ShowsText(words)) << words;
    }
    EXPECT_FALSE(p->ShowsText("This pupil uses a switch")) << "the first page's rows are not on it";
    EXPECT_FALSE(p->Child(chooser::kSwitchUserId).has_value());

    for (int i = 0; i < 2; ++i) p->Click(kFirstTurnUpId);
    EXPECT_TRUE(p->ShowsText("2 steps more"));
    EXPECT_TRUE(p->ShowsText("+0.6 s")) << "two steps of 300 ms";
    p->Click(kRestUpId);
    EXPECT_TRUE(p->ShowsText("1 round"));
    p->Click(kSwitchesId + 1);
    EXPECT_FALSE(p->Child(kFirstTurnUpId)->enabled) << "with two switches nothing moves by itself";
    EXPECT_FALSE(p->Child(kRestUpId)->enabled);
    for (int i = 0; i < 3; ++i) p->Click(kHoldUpId);
    p->Click(kHoldDownId);
    EXPECT_TRUE(p->ShowsText("200 ms"));
    p->Click(kReleaseId + 1);
    p->Click(kIgnoredId + 1);
    p->Click(chooser::kMoreBackId);
    EXPECT_TRUE(p->ShowsText("This pupil uses a switch"));
    p->Click(chooser::kSaveId);

    chooser::Settings expected;
    expected.switchUser = true;
    expected.switches = 2;
    expected.holdMs = 200;
    expected.countOnRelease = true;
    expected.firstTurnSteps = 2;
    expected.restAfterLoops = 1;
    expected.ignoredCue = true;
    EXPECT_EQ(state.settings, expected);
    const std::string saved = SavedFile();
    for (const char* line : {"switches = 2\n", "hold-ms = 200\n", "count-on-release = on\n", "first-turn-steps = 2\n",
                             "rest-after-loops = 1\n", "ignored-cue = on\n"}) {
        EXPECT_NE(saved.find(line), std::string::npos) << line << " in " << saved;
    }
    chooser::LoadResult again = chooser::LoadSettings(options_.paths);
    EXPECT_TRUE(again.messages.empty());
    EXPECT_EQ(again.settings, expected);

    const platform::Handover h = chooser::HandoverOf(expected, 0);
    EXPECT_EQ(h.switches, 2);
    EXPECT_EQ(h.holdMs, 200);
    EXPECT_TRUE(h.countOnRelease);
    EXPECT_EQ(h.firstTurnSteps, 2);
    EXPECT_EQ(h.restAfterLoops, 1);
    EXPECT_TRUE(h.ignoredCue);
    const platform::Handover unset = chooser::HandoverOf(chooser::Settings{}, 0);
    for (const std::string& entry : platform::HandoverEnvironment(unset)) {
        for (const char* name : {"GAMES_SWITCHES", "GAMES_HOLD_MS", "GAMES_COUNT_ON_RELEASE", "GAMES_FIRST_TURN_STEPS",
                                 "GAMES_REST_AFTER_LOOPS", "GAMES_IGNORED_CUE"}) {
            EXPECT_EQ(entry.find(name), std::string::npos) << "unset, not handed: " << entry;
        }
    }
}

// Cancel on the "More..." page keeps what was saved.
TEST_F(ChooserSwitchTest, CancelOnTheMorePageKeepsWhatWasSaved) {
    auto p = Start("[switch]\nscanning = on\nhold-ms = 500\n");
    p->KeyDown(chooser::kControlKey);
    p->PressKey(chooser::kSettingsKey);
    p->KeyUp(chooser::kControlKey);
    p->Click(chooser::kMoreId);
    EXPECT_TRUE(p->ShowsText("500 ms"));
    p->Click(kHoldUpId);
    p->Click(chooser::kCancelId);
    EXPECT_EQ(state.settings.holdMs, 500);
}

// Two switches on the games screen: the first game takes the turn at once and
// keeps it (no timer runs), Space and a left press move it, Enter or a right press
// starts the game in turn.
TEST_F(ChooserSwitchTest, TwoSwitchesStepThroughTheGamesByKeysAndClicks) {
    for (const bool byClicks : {false, true}) {
        SCOPED_TRACE(byClicks ? "clicks" : "keys");
        auto p = Start("[switch]\nscanning = on\nswitches = 2\nscan-step-ms = 500\n");
        EXPECT_EQ(HiddenGame(*p), 0);
        EXPECT_EQ(p->SleepsForMs(), -1) << "nothing moves by itself";
        p->Advance(5000);
        EXPECT_EQ(HiddenGame(*p), 0);
        for (int game = 1; game <= 2; ++game) {
            if (byClicks) {
                p->ClickAt(100, 150);  // on the first game's tile: still the switch that moves
            } else {
                p->PressKey(game == 1 ? VK_SPACE : '1');
            }
            EXPECT_EQ(HiddenGame(*p), game);
        }
        EXPECT_TRUE(Shown(*p));
        if (byClicks) {
            p->RightClickAt(100, 150);
        } else {
            p->PressKey(VK_RETURN);
        }
        EXPECT_FALSE(Shown(*p)) << "the game in turn started";
        const std::string environment = EnvironmentOf(2);
        EXPECT_NE(environment.find("GAMES_SWITCHES=2\n"), std::string::npos) << environment;
        EXPECT_NE(p->SleepsForMs(), -1) << "the timer looks at the running game";
    }
}

// A key held 100 ms is no press with a hold time of 1 s; held 1 s it starts the
// game in turn as the second passes.
TEST_F(ChooserSwitchTest, AHoldTimeIgnoresShortPresses) {
    auto p = Start("[switch]\nscanning = on\nblinks = 2\nscan-step-ms = 2000\nhold-ms = 1000\n");
    p->Advance(2000);
    EXPECT_EQ(HiddenGame(*p), 0);
    p->KeyDown(VK_SPACE);
    p->Advance(100);
    p->KeyUp(VK_SPACE);
    EXPECT_TRUE(Shown(*p));
    p->KeyDown(VK_SPACE);
    p->Advance(999);
    EXPECT_TRUE(Shown(*p));
    p->Advance(1);
    EXPECT_FALSE(Shown(*p));
    EXPECT_NE(EnvironmentOf(0).find("GAMES_HOLD_MS=1000\n"), std::string::npos);
}

// After one whole pass over the games with no press the Chooser rests: no tile
// hidden, its timer stopped. A press wakes it and starts no game; the first
// game's turn begins at the next step.
TEST_F(ChooserSwitchTest, TheGamesRestAfterIdlePassesAndAPressWakesThem) {
    auto p = Start("[switch]\nscanning = on\nblinks = 2\nscan-step-ms = 500\nrest-after-loops = 1\n");
    const int pass = chooser::kGameCount * 5;  // each game's turn: hide, show, hide, show, quiet
    p->Advance((pass - 1) * 500);
    EXPECT_NE(p->SleepsForMs(), -1);
    p->Advance(500);
    EXPECT_EQ(HiddenGame(*p), -1);
    EXPECT_EQ(p->SleepsForMs(), -1) << "resting: the timer stopped";
    p->PressKey();
    EXPECT_TRUE(Shown(*p)) << "woken, no game started";
    p->Advance(500);
    EXPECT_EQ(HiddenGame(*p), 0);
    p->PressKey();
    EXPECT_FALSE(Shown(*p));
}

}  // namespace
