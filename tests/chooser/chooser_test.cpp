// The Chooser as a pupil and a teacher use it: its screen, starting a game and
// coming back to it, --play, and the settings screen.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "chooser/chooser.h"
#include "chooser/state.h"
#include "platform/core.h"
#include "support/harness.h"

namespace {

namespace fs = std::filesystem;
using chooser::kGames;
using chooser::state;

// A folder of stand-in games (small shell scripts under the games' names) and a
// settings folder, fresh for each test.
class ChooserTest : public testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("chooser-" + std::to_string(::getpid()) + "-" +
                                             testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_ / "games");
        options_.gamesFolder = (root_ / "games").string();
        options_.paths.user = (root_ / "config/classroom-games/settings.ini").string();
        setenv("GAMES_SCAN_STEP_MS", "1999", 1);  // inherited: the Chooser hands over its own
    }
    void TearDown() override {
        unsetenv("GAMES_SCAN_STEP_MS");
        fs::remove_all(root_);
    }

    // A stand-in game: writes its environment beside itself, waits until the test
    // lets it end, and ends with `exitCode`.
    void AddGame(const std::string& name, int exitCode = 0) {
        const fs::path path = root_ / "games" / name;
        std::ofstream(path) << "#!/bin/sh\nenv > \"$0.part\" && mv \"$0.part\" \"$0.env\"\nwhile [ ! -e \"$0.end\" ]; do sleep 0.02; done\nexit "
                            << exitCode << "\n";
        fs::permissions(path, fs::perms::owner_all);
    }
    void EndGame(const std::string& name) { std::ofstream(root_ / "games" / (name + ".end")) << ""; }
    std::string EnvironmentOf(const std::string& name) {
        const fs::path path = root_ / "games" / (name + ".env");
        for (int i = 0; i < 250 && !fs::exists(path); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::unique_ptr<harness::Program> Start() {
        chooser::SetOptions(options_);
        return std::make_unique<harness::Program>(chooser::ChooserWinMain);
    }
    bool Shown(harness::Program& p) { return IsWindowVisible(p.MainWindow()) != FALSE; }
    // Lets the Chooser's timer look at the game until it is back (at most 5 s).
    bool WaitUntilShown(harness::Program& p) {
        for (int i = 0; i < 250 && !Shown(p); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            p.Advance(300);
        }
        return Shown(p);
    }

    fs::path root_;
    chooser::Options options_;
};

TEST_F(ChooserTest, ShowsEveryGameAsALargeButtonWithItsIconNameAndWords) {
    auto p = Start();
    ASSERT_TRUE(Shown(*p));
    EXPECT_TRUE(p->ShowsText("Classroom Games"));
    for (int i = 0; i < chooser::kGameCount; ++i) {
        SCOPED_TRACE(kGames[i].program);
        const auto tile = p->Child(chooser::kFirstGameId + i);
        ASSERT_TRUE(tile);
        EXPECT_GE(tile->rect.right - tile->rect.left, 150);
        EXPECT_GE(tile->rect.bottom - tile->rect.top, 120);
        std::vector<std::string> texts;
        for (const platform::TextRun& run : platform::LastPaintRuns(tile->hwnd)) texts.push_back(run.text);
        EXPECT_EQ(texts, (std::vector<std::string>{kGames[i].program, kGames[i].words}));
        // The icon's middle is the icon's colour, not the button's grey face.
        const int cx = (tile->rect.left + tile->rect.right) / 2;
        EXPECT_NE(p->Frame().At(cx, tile->rect.top + 12 + 10), 0xC0C0C0u);
    }
    EXPECT_EQ(p->LiveGdiObjects(), 0) << "every font of the paint deleted";
}

TEST_F(ChooserTest, AClickStartsTheGameWithThePreferencesAndTheChooserIsBackWhenItEnds) {
    AddGame("Twinplus");
    fs::create_directories(fs::path(options_.paths.user).parent_path());
    std::ofstream(options_.paths.user) << "[switch]\nscan-step-ms = 800\n[sound]\nvolume = 30\n";
    auto p = Start();
    p->Click(chooser::kFirstGameId + 2);  // Twinplus
    EXPECT_FALSE(Shown(*p)) << "the Chooser leaves the screen while the game runs";
    const std::string environment = EnvironmentOf("Twinplus");
    EXPECT_EQ(environment.find("GAMES_SCANNING="), std::string::npos) << environment;
    EXPECT_NE(environment.find("GAMES_VOLUME=30\n"), std::string::npos) << environment;
    EXPECT_NE(environment.find("GAMES_SCAN_STEP_MS=800\n"), std::string::npos) << environment;
    EXPECT_EQ(environment.find("GAMES_SCAN_STEP_MS=1999"), std::string::npos) << "the inherited value is replaced";
    EXPECT_NE(environment.find("GAMES_DISPLAY=maximised\n"), std::string::npos) << environment;
    p->Advance(900);
    EXPECT_FALSE(Shown(*p)) << "still playing";
    EndGame("Twinplus");
    EXPECT_TRUE(WaitUntilShown(*p));
    EXPECT_TRUE(state.notice.empty()) << state.notice;
    EXPECT_TRUE(p->Child(chooser::kFirstGameId + 6)) << "the games screen again";
}

// The window system names the Chooser's own window through its environment
// (SDL_VIDEO_X11_WMCLASS); a game must not inherit that, but what the Chooser was
// started with.
TEST_F(ChooserTest, AGameGetsTheEnvironmentTheChooserWasStartedWith) {
    AddGame("Twinshare");
    options_.environment = std::vector<std::string>{"CLASSROOM=7B", "GAMES_BLINKS=5"};
    setenv("SDL_VIDEO_X11_WMCLASS", "org.example.ClassroomGames.classroom-games", 1);
    auto p = Start();
    p->Click(chooser::kFirstGameId + 5);
    const std::string environment = EnvironmentOf("Twinshare");
    unsetenv("SDL_VIDEO_X11_WMCLASS");
    EXPECT_NE(environment.find("CLASSROOM=7B\n"), std::string::npos) << environment;
    EXPECT_EQ(environment.find("SDL_VIDEO_X11_WMCLASS"), std::string::npos) << environment;
    EXPECT_EQ(environment.find("GAMES_BLINKS"), std::string::npos) << "no switch preference, no blink count";
    EndGame("Twinshare");
    EXPECT_TRUE(WaitUntilShown(*p));
}

// For a switch user the game buttons blink in turn, as a board's do; any key, or
// a press anywhere (on another game's button too), starts the game that blinked
// last; the Settings button stays the teacher's.
TEST_F(ChooserTest, ASwitchUserPicksTheBlinkingGame) {
    AddGame("Twinminus");
    fs::create_directories(fs::path(options_.paths.user).parent_path());
    std::ofstream(options_.paths.user) << "[switch]\nscanning = on\nblinks = 2\nscan-step-ms = 500\n";
    auto p = Start();
    const int twinminus = chooser::kFirstGameId + 3;
    // Blink count 2: each button's turn is hide, show, hide, show, then a quiet tick.
    int ticks = 0;
    while (p->Child(twinminus)->visible && ticks < 40) {
        p->Advance(500);
        ++ticks;
    }
    ASSERT_FALSE(p->Child(twinminus)->visible) << "Twinminus never blinked";
    EXPECT_EQ(ticks, 16) << "the three games before it had their turns (5 + 5 + 5 ticks)";
    p->ClickAt(100, 150);  // on Dazedizu's button: still the switch
    EXPECT_FALSE(Shown(*p));
    const std::string environment = EnvironmentOf("Twinminus");
    EXPECT_NE(environment.find("GAMES_SCANNING=on\n"), std::string::npos) << environment;
    EXPECT_NE(environment.find("GAMES_BLINKS=2\n"), std::string::npos) << environment;
    EndGame("Twinminus");
    EXPECT_TRUE(WaitUntilShown(*p));
    p->Advance(500);  // the scanner begins again with a hide of the first game, then shows it
    for (int i = 0; i < chooser::kGameCount; ++i) {
        EXPECT_TRUE(p->Child(chooser::kFirstGameId + i)->visible) << "no button is left hidden: " << kGames[i].program;
    }
    p->ClickCaption("Settings...");
    EXPECT_TRUE(p->ShowsText("This pupil uses a switch")) << "the Settings button takes the mouse";
}

TEST_F(ChooserTest, AGameThatFailsOrCannotStartIsToldAndTheChooserStays) {
    AddGame("Sumtales", 3);
    auto p = Start();
    p->Click(chooser::kFirstGameId + 6);
    EndGame("Sumtales");
    EXPECT_TRUE(WaitUntilShown(*p));
    EXPECT_EQ(state.notice, "Sumtales ended with exit code 3");

    p->Click(chooser::kFirstGameId + 0);  // no Dazedizu in the folder
    EXPECT_TRUE(Shown(*p));
    EXPECT_EQ(state.notice, "cannot start " + options_.gamesFolder + "/Dazedizu: No such file or directory");
}

TEST_F(ChooserTest, PlayStartsTheGameAtOnceAndTheChooserComesWhenItEnds) {
    AddGame("Twintimes");
    options_.play = "Twintimes";
    auto p = Start();
    EXPECT_FALSE(Shown(*p)) << "nothing of the Chooser before the game";
    EndGame("Twintimes");
    EXPECT_TRUE(WaitUntilShown(*p));
    EXPECT_TRUE(p->ShowsText("Classroom Games"));
}

TEST_F(ChooserTest, PlayWithAnUnknownNameShowsTheChooserAndSaysSo) {
    options_.play = "Chess";
    auto p = Start();
    EXPECT_TRUE(Shown(*p));
    EXPECT_EQ(state.notice, "there is no game called \"Chess\"");
}

TEST_F(ChooserTest, SettingsAreEditedSavedAndReadAtTheNextStart) {
    {
        auto p = Start();
        p->ClickCaption("Settings...");
        EXPECT_TRUE(p->ShowsText("This pupil uses a switch"));
        EXPECT_FALSE(p->Child(chooser::kFirstBlinkId)->enabled) << "blinks only for a switch user";
        p->Click(chooser::kFirstDisplayId + 2);  // full screen
        p->Click(chooser::kSwitchUserId);
        p->Click(chooser::kFirstBlinkId + 1);    // 3 blinks
        for (int i = 0; i < 3; ++i) p->Click(chooser::kStepUpId);
        p->Click(chooser::kGuardUpId);
        p->Click(chooser::kVolumeDownId);
        EXPECT_TRUE(p->ShowsText("600 ms"));
        EXPECT_TRUE(p->ShowsText("90 %"));
        p->Click(chooser::kSaveId);
        EXPECT_TRUE(p->Child(chooser::kFirstGameId)) << "back on the games screen";
    }
    auto again = Start();
    chooser::Settings expected;
    expected.display = platform::DisplayMode::Fullscreen;
    expected.switchUser = true;
    expected.blinkCount = 3;
    expected.scanStepMs = 600;
    expected.switchGuardMs = 100;
    expected.volumePercent = 90;
    EXPECT_EQ(state.settings, expected);

    again->ClickCaption("Settings...");
    again->Click(chooser::kSwitchUserId);
    again->Click(chooser::kCancelId);
    EXPECT_TRUE(state.settings.switchUser) << "Cancel keeps what was saved";
}

TEST_F(ChooserTest, ABrokenSettingsFileGivesTheDefaultsAndSaysSoOnTheSettingsScreen) {
    fs::create_directories(fs::path(options_.paths.user).parent_path());
    std::ofstream(options_.paths.user) << "[switch]\nscanning = on\nblinks = 12\n";
    auto p = Start();
    EXPECT_EQ(state.settings, chooser::Settings{});
    const std::string expected = "the settings file " + options_.paths.user +
                                 " was not used: line 3, blinks: \"12\" is not a whole number from 2 to 5; using "
                                 "the defaults";
    EXPECT_EQ(state.notice, expected);
    p->ClickCaption("Settings...");
    EXPECT_TRUE(p->ShowsText(expected));
}

TEST(ChooserArguments, OnlyPlayWithAName) {
    struct Case {
        std::vector<const char*> argv;
        bool ok;
        const char* play;
    };
    const Case cases[] = {{{"classroom-games"}, true, ""},
                          {{"classroom-games", "--play", "Twinplus"}, true, "Twinplus"},
                          {{"classroom-games", "--play"}, false, ""},
                          {{"classroom-games", "Twinplus"}, false, ""},
                          {{"classroom-games", "--play", "a", "b"}, false, ""}};
    for (const Case& c : cases) {
        std::vector<char*> argv;
        for (const char* a : c.argv) argv.push_back(const_cast<char*>(a));
        std::string play = "unchanged";
        std::string message;
        EXPECT_EQ(chooser::ParseArguments(static_cast<int>(argv.size()), argv.data(), play, message), c.ok)
            << c.argv.size() << " arguments";
        EXPECT_EQ(play, c.play);
        if (!c.ok) {
            EXPECT_EQ(message, "usage: classroom-games [--play GAME]");
        }
    }
}

}  // namespace
