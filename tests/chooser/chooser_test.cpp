// The Chooser as a pupil and a teacher use it: its screen, starting a game and
// coming back to it, --play, and the settings screen.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "chooser/chooser.h"
#include "chooser/state.h"
#include "platform/core.h"
#include "shell/layouts.h"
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
        std::ofstream(path) << "#!/bin/sh\nenv > \"$0.part\" && mv \"$0.part\" \"$0.env\"\nwhile [ ! -e \"$0.end\" ]; "
                               "do sleep 0.02; done\nexit "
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

    static void TeachersCtrlS(harness::Program& p) {
        p.KeyDown(chooser::kControlKey);
        p.PressKey(chooser::kSettingsKey);
        p.KeyUp(chooser::kControlKey);
    }
    // The settings screen's notice, its lines put together without the breaks.
    static std::string Unbroken(const std::string& text) {
        std::string out;
        for (char c : text) {
            if (c != ' ') out += c;
        }
        return out;
    }
    static std::string NoticeShown(harness::Program& p, int* lines = nullptr) {
        std::string shown;
        int count = 0;
        for (const platform::TextRun& run : p.TextRuns()) {
            if (run.textColor != shell::kRed) continue;
            shown += run.text;
            ++count;
        }
        if (lines != nullptr) *lines = count;
        return Unbroken(shown);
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
    // Twinminus's own Setup choices (the defaults), and no other game's.
    for (const char* entry : {"GAMES_BIGGEST_FIRST=10\n", "GAMES_BIGGEST_SECOND=10\n", "GAMES_SUMS=32\n"}) {
        EXPECT_NE(environment.find(entry), std::string::npos) << entry << " in " << environment;
    }
    for (const char* name : {"GAMES_CONTINENTS", "GAMES_PAIRS", "GAMES_TABLES", "GAMES_TARGET"}) {
        EXPECT_EQ(environment.find(name), std::string::npos) << name << " in " << environment;
    }
    EndGame("Twinminus");
    EXPECT_TRUE(WaitUntilShown(*p));
    p->Advance(500);  // the scanner begins again with a hide of the first game, then shows it
    for (int i = 0; i < chooser::kGameCount; ++i) {
        EXPECT_TRUE(p->Child(chooser::kFirstGameId + i)->visible) << "no button is left hidden: " << kGames[i].program;
    }
    TeachersCtrlS(*p);
    EXPECT_TRUE(p->ShowsText("This pupil uses a switch")) << "the teacher's Ctrl+S";
}

// Seven tiles stand where they always stood: four, then three centred. Eight stand
// in two rows of four, every tile inside the window above the Settings button and
// none on another.
TEST(ChooserTiles, SevenStandAsTheyDidAndEightFitTheWindow) {
    const auto at = [](int x, int y) { return shell::Place{x, y, 170, 150}; };
    const shell::Place seven[] = {at(13, 100),  at(195, 100), at(377, 100), at(559, 100),
                                  at(104, 262), at(286, 262), at(468, 262)};
    for (int i = 0; i < 7; ++i) {
        const shell::Place p = chooser::TilePlace(i, 7);
        EXPECT_EQ(std::tie(p.x, p.y, p.width, p.height),
                  std::tie(seven[i].x, seven[i].y, seven[i].width, seven[i].height))
            << "tile " << i;
    }
    for (int count = 1; count <= 8; ++count) {
        for (int i = 0; i < count; ++i) {
            const shell::Place p = chooser::TilePlace(i, count);
            SCOPED_TRACE(testing::Message() << "tile " << i << " of " << count);
            EXPECT_GE(p.x, 0);
            EXPECT_LE(p.x + p.width, 742);
            EXPECT_LE(p.y + p.height, 452) << "above the Settings button";
            for (int j = 0; j < i; ++j) {
                const shell::Place q = chooser::TilePlace(j, count);
                const bool apart = p.x >= q.x + q.width || q.x >= p.x + p.width || p.y >= q.y + q.height ||
                                   q.y >= p.y + p.height;
                EXPECT_TRUE(apart) << "on tile " << j;
            }
        }
    }
}

// A game started while its button was hidden in its turn, and a settings screen
// opened then, leave no button hidden: when the games screen is back every game is
// seen, but the one whose new turn has just begun.
TEST_F(ChooserTest, EveryGameIsSeenAgainAfterAGameAndAfterSettings) {
    AddGame("Fiftystar");
    fs::create_directories(fs::path(options_.paths.user).parent_path());
    std::ofstream(options_.paths.user) << "[switch]\nscanning = on\nblinks = 2\n";
    auto p = Start();
    const int fiftystar = chooser::kFirstGameId + 1;
    const auto hiddenGames = [&p] {
        std::vector<int> hidden;
        for (int i = 0; i < chooser::kGameCount; ++i) {
            if (!p->Child(chooser::kFirstGameId + i)->visible) hidden.push_back(i);
        }
        return hidden;
    };
    // Dazedizu's turn: hide, show, hide, show, quiet; then Fiftystar's first hide.
    const auto hideFiftystar = [&p, fiftystar] {
        for (int tick = 0; tick < 6; ++tick) p->Advance(300);
        ASSERT_FALSE(p->Child(fiftystar)->visible);
    };

    hideFiftystar();
    p->PressKey(' ');
    ASSERT_FALSE(Shown(*p)) << "Fiftystar started";
    EndGame("Fiftystar");
    ASSERT_TRUE(WaitUntilShown(*p));
    EXPECT_EQ(hiddenGames(), std::vector<int>{0}) << "Fiftystar is seen again; Dazedizu's new turn began with a hide";

    p->Advance(300);
    EXPECT_TRUE(hiddenGames().empty());
    for (int tick = 0; tick < 4; ++tick) p->Advance(300);  // Dazedizu's turn ends, Fiftystar's begins
    ASSERT_FALSE(p->Child(fiftystar)->visible);
    TeachersCtrlS(*p);
    ASSERT_EQ(state.view, chooser::View::Settings);
    p->Click(chooser::kCancelId);
    ASSERT_EQ(state.view, chooser::View::Games);
    EXPECT_TRUE(hiddenGames().empty()) << "back from the settings, every game is seen";
    p->Advance(300);
    EXPECT_EQ(hiddenGames(), std::vector<int>{0}) << "the scan begins again at the first game";
}

// While the games scan, every press is the switch: no text speaks of clicking, no
// press lands on Settings (a click-type switch resting where the button stands
// starts the blinking game), and the teacher's way in is the Ctrl+S written there.
TEST_F(ChooserTest, AScanningChooserSpeaksOfTheSwitchAndKeepsSettingsForTheTeacher) {
    AddGame("Dazedizu");
    fs::create_directories(fs::path(options_.paths.user).parent_path());
    std::ofstream(options_.paths.user) << "[switch]\nscanning = on\nblinks = 2\n";
    auto p = Start();
    EXPECT_TRUE(p->ShowsText("Choose a game - press your switch when it blinks"));
    EXPECT_TRUE(p->ShowsText("Settings: Ctrl+S"));
    EXPECT_FALSE(p->ShowsText("Choose a game - click it to play"));
    EXPECT_FALSE(p->ChildByCaption("Settings...")) << "no button a switch could land on";

    p->Advance(300);  // Dazedizu's turn begins: hidden
    ASSERT_FALSE(p->Child(chooser::kFirstGameId)->visible);
    p->KeyDown(chooser::kControlKey);  // the teacher's Ctrl is no switch press
    p->KeyUp(chooser::kControlKey);
    EXPECT_TRUE(Shown(*p));
    p->ClickAt(677, 467);  // where the Settings button stood
    EXPECT_FALSE(Shown(*p)) << "the press was the switch: Dazedizu started";
    EXPECT_EQ(state.view, chooser::View::Games);
    EndGame("Dazedizu");
    EXPECT_TRUE(WaitUntilShown(*p));
    TeachersCtrlS(*p);
    EXPECT_EQ(state.view, chooser::View::Settings);
    EXPECT_TRUE(Shown(*p));
}

TEST_F(ChooserTest, TheSettingsScreenShowsATurnsTimeAndAWholeLongMessage) {
    fs::create_directories(fs::path(options_.paths.user).parent_path());
    std::ofstream(options_.paths.user) << "[switch]\nscanning = on\n[twintimes]\ntables = 2,5,10,11,12,13,14\n";
    auto p = Start();
    ASSERT_FALSE(state.notice.empty());
    p->ClickCaption("Settings...");
    // Every run of the notice's colour together is the whole message.
    int lines = 0;
    EXPECT_EQ(NoticeShown(*p, &lines), Unbroken(state.notice));
    EXPECT_GE(lines, 2) << "wrapped";

    p->Click(chooser::kSwitchUserId);
    EXPECT_TRUE(p->ShowsText("one button's turn: 2.7 s")) << "4 blinks at 300 ms";
    p->Click(chooser::kFirstBlinkId);  // 2 blinks
    p->Click(chooser::kStepUpId);      // 400 ms
    EXPECT_TRUE(p->ShowsText("one button's turn: 2 s"));
    EXPECT_EQ(chooser::TurnText(5, 2000), "22 s");
    EXPECT_EQ(chooser::TurnText(3, 700), "4.9 s");
}

// The second page: each game's Setup choices, kept and handed to that game.
TEST_F(ChooserTest, EachGamesSetupChoicesAreSetSavedAndHandedToThatGame) {
    AddGame("Dazedizu");
    {
        auto p = Start();
        p->ClickCaption("Settings...");
        EXPECT_FALSE(p->Child(chooser::kChoicesId)->visible) << "only for a switch user";
        p->Click(chooser::kSwitchUserId);
        p->Click(chooser::kChoicesId);
        EXPECT_TRUE(p->ShowsText("Each game's Setup"));
        EXPECT_TRUE(p->ShowsText("20 pairs"));
        EXPECT_TRUE(p->ShowsText("target 9"));
        const int africa = chooser::ChoiceId(0, chooser::kContinentBoxes + 1);
        EXPECT_EQ(p->Child(africa)->check, BST_CHECKED) << "every continent by default";
        for (int box : {0, 1, 2, 3}) p->Click(chooser::ChoiceId(0, chooser::kContinentBoxes + box));
        const int asia = chooser::ChoiceId(0, chooser::kContinentBoxes + 4);
        p->Click(asia);
        EXPECT_EQ(p->Child(asia)->check, BST_CHECKED) << "the last continent cannot be unticked";
        p->Click(chooser::ChoiceId(0, chooser::kPairsDown));
        EXPECT_TRUE(p->ShowsText("16 pairs"));
        const int two = chooser::ChoiceId(4, chooser::kTableBoxes);
        p->Click(two);  // Twintimes: the 2 table off
        EXPECT_EQ(p->Child(two)->check, BST_UNCHECKED);
        for (int i = 0; i < 20; ++i) p->Click(chooser::ChoiceId(6, chooser::kTargetUp));
        EXPECT_TRUE(p->ShowsText("target 20"));
        p->Click(chooser::kBackId);
        p->Click(chooser::kSaveId);
    }
    std::ifstream in(options_.paths.user);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("[dazedizu]\ncontinents = asia\npairs = 16\n"), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("[twintimes]\ntables = 5,10\n"), std::string::npos) << text.str();

    auto again = Start();
    EXPECT_EQ(state.settings.choices[6].target, 20);
    again->Advance(300);
    again->PressKey();  // Dazedizu blinks first
    const std::string environment = EnvironmentOf("Dazedizu");
    EXPECT_NE(environment.find("GAMES_CONTINENTS=asia\n"), std::string::npos) << environment;
    EXPECT_NE(environment.find("GAMES_PAIRS=16\n"), std::string::npos) << environment;
    EXPECT_EQ(environment.find("GAMES_TARGET"), std::string::npos) << environment;
    EndGame("Dazedizu");
    EXPECT_TRUE(WaitUntilShown(*again));
}

// A named pipe where the settings file should be: the Chooser opens at once with
// the defaults and says why.
TEST_F(ChooserTest, AFifoAsTheSettingsFileDoesNotHoldTheChooserUp) {
    fs::create_directories(fs::path(options_.paths.user).parent_path());
    ASSERT_EQ(::mkfifo(options_.paths.user.c_str(), 0644), 0);
    auto p = Start();
    EXPECT_TRUE(Shown(*p));
    EXPECT_EQ(state.settings, chooser::Settings{});
    EXPECT_NE(state.notice.find("a named pipe (FIFO), not a file"), std::string::npos) << state.notice;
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
        p->Click(chooser::kFirstBlinkId + 1);  // 3 blinks
        for (int i = 0; i < 3; ++i) p->Click(chooser::kStepUpId);
        p->Click(chooser::kGuardUpId);
        EXPECT_FALSE(p->Child(chooser::kFirstHighlightColourId)->enabled) << "a colour only for the frame";
        p->Click(chooser::kFirstHighlightId + 1);        // stays, framed
        p->Click(chooser::kFirstHighlightColourId + 3);  // yellow-black
        for (int i = 0; i < 2; ++i) p->Click(chooser::kFrameUpId);
        EXPECT_TRUE(p->ShowsText("12 px"));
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
    expected.highlight = 1;
    expected.highlightColour = 3;
    expected.highlightWidth = 12;
    expected.volumePercent = 90;
    EXPECT_EQ(state.settings, expected);

    TeachersCtrlS(*again);  // a switch user's Chooser has no Settings button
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
    EXPECT_EQ(NoticeShown(*p), Unbroken(expected));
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
