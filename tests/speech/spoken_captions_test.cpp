// Every caption the screens put in turn has its words in the build's Sounds folder:
// read off the buttons the programs show - each game's switch-user Setup start, its
// boards under every choice the handover can make, RETURN TO CHOOSER on the
// Finished screen, the Chooser's game tiles - not from the tables the speech is made
// from, so that a caption that reaches a screen without its speech is caught here.
#include <gtest/gtest.h>
#include <strings.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "chooser/chooser.h"
#include "chooser/games.h"
#include "chooser/state.h"
#include "platform/handover.h"
#include "programs/program_table.h"
#include "shell/random.h"
#include "shell/scan_sound.h"
#include "shell/shell.h"
#include "support/harness.h"
#include "support/play_by_switch.h"

namespace {

namespace fs = std::filesystem;

// The pieces of `caption` the scan sound would find no file for in `dataFolder`.
std::vector<std::string> Unspoken(const std::string& caption, const fs::path& dataFolder) {
    std::vector<std::string> missing;
    for (const std::string& piece : shell::SpokenPieces(caption.c_str())) {
        std::string cue = shell::SpeechCue(piece);
        for (char& c : cue) {
            if (c == '\\') c = '/';
        }
        std::error_code error;
        if (!fs::is_regular_file(dataFolder / cue, error) || fs::file_size(dataFolder / cue, error) <= 44) {
            missing.push_back(piece);
        }
    }
    return missing;
}

// The captions seen, each with the first place it was seen.
using Seen = std::map<std::string, std::string>;

bool IsPushButton(const harness::ChildInfo& c) {
    const DWORD type = c.style & BS_TYPEMASK;
    return strcasecmp(c.className.c_str(), "button") == 0 && (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON);
}

// Every push button the program shows now: the buttons a switch user's scanning
// puts in turn (the Setup start, the board, the return).
void NoteButtons(const harness::Program& program, const std::string& where, Seen& seen) {
    for (const harness::ChildInfo& c : program.Children()) {
        if (c.visible && IsPushButton(c) && c.text.find_first_not_of(' ') != std::string::npos) {
            seen.emplace(c.text, where);
        }
    }
}

// The n-th of the handover's Setup choices: each value of each choice comes round.
void HandChoices(int n) {
    const auto pick = [n](const auto& values, int stride) { return values[(n / stride) % std::size(values)]; };
    setenv("GAMES_SCANNING", "on", 1);
    setenv(platform::kContinentsVariable, pick(platform::kContinentNames, 1), 1);
    setenv(platform::kPairsVariable, std::to_string(pick(platform::kPairCounts, 1)).c_str(), 1);
    setenv(platform::kBiggestFirstVariable, std::to_string(pick(platform::kNumberLimits, 1)).c_str(), 1);
    setenv(platform::kBiggestSecondVariable,
           std::to_string(pick(platform::kNumberLimits, std::size(platform::kNumberLimits))).c_str(), 1);
    setenv(platform::kSumsVariable, std::to_string(pick(platform::kSumCounts, 1)).c_str(), 1);
    constexpr int kTableCount = platform::kMaxTable - platform::kMinTable + 1;
    setenv(platform::kTablesVariable, std::to_string(platform::kMinTable + n % kTableCount).c_str(), 1);
    setenv(platform::kTargetVariable,
           std::to_string(platform::kMinTarget + n % (platform::kMaxTarget - platform::kMinTarget + 1)).c_str(), 1);
}

void ClearChoices() {
    for (const char* name : {"GAMES_SCANNING", platform::kContinentsVariable, platform::kPairsVariable,
                             platform::kBiggestFirstVariable, platform::kBiggestSecondVariable, platform::kSumsVariable,
                             platform::kTablesVariable, platform::kTargetVariable}) {
        unsetenv(name);
    }
}

// A switch user's press on the Setup screen, once it has settled, starts the board.
bool StartBySwitch(harness::Program& program) {
    for (int tries = 0; tries < 20 && shell::Shell().screen == shell::Screen::Setup; ++tries) {
        program.PressKey();
        program.Advance(300);
    }
    return shell::Shell().screen == shell::Screen::Board;
}

// Boards per game: enough that every value of every choice, and (at random places
// on boards of 12 to 20 pairs) every row of the capitals' tables and every number
// of the sums, comes up.
constexpr int kBoardsPerGame = 400;

// One program's Setup start, its boards and (played through by switch) its
// Finished screen.
Seen GameCaptions(const programs::Program& p) {
    Seen seen;
    for (int n = 0; n < kBoardsPerGame; ++n) {
        const std::string where = std::string(p.name) + ", board " + std::to_string(n);
        HandChoices(n);
        harness::Options options;
        options.beforeStart = [n] { shell::ForceNextSeed(static_cast<unsigned>(n) + 1u); };
        harness::Program program(p.winMain, options);
        NoteButtons(program, where + " (Setup)", seen);
        EXPECT_TRUE(StartBySwitch(program)) << where;
        NoteButtons(program, where, seen);
        if (n == 0 && std::string(p.library) != "bonds") {
            EXPECT_TRUE(shelltest::PlayBySwitch(program)) << where;
            NoteButtons(program, where + " (Finished)", seen);
        }
        ClearChoices();
    }
    return seen;
}

// The Chooser's game tiles, as its games screen shows them.
Seen ChooserCaptions() {
    const fs::path root = fs::temp_directory_path() / ("spoken-captions-" + std::to_string(getpid()));
    fs::create_directories(root / "games");
    chooser::Options options;
    options.gamesFolder = (root / "games").string();
    options.paths.user = (root / "settings.ini").string();
    chooser::SetOptions(options);
    Seen seen;
    {
        harness::Program program(chooser::ChooserWinMain);
        for (int i = 0; i < chooser::kGameCount; ++i) {
            const auto tile = program.Child(chooser::kFirstGameId + i);
            EXPECT_TRUE(tile.has_value()) << "tile " << i;
            if (tile.has_value()) seen.emplace(tile->text, "the Chooser");
        }
    }
    fs::remove_all(root);
    return seen;
}

void ExpectAllSpoken(const Seen& seen) {
    const fs::path data = GAMES_BUILD_DATA_DIR;
    for (const auto& [caption, where] : seen) {
        EXPECT_FALSE(shell::SpokenPieces(caption.c_str()).empty()) << "\"" << caption << "\" (" << where << ")";
        for (const std::string& piece : Unspoken(caption, data)) {
            ADD_FAILURE() << "\"" << caption << "\" (" << where << "): no speech for \"" << piece << "\" ("
                          << shell::SpeechCue(piece) << ")";
        }
    }
}

// A caption of each kind each game shows, as it writes it: the walk saw the screens.
const std::map<std::string, std::vector<std::string>> kShown = {
    {"Dazedizu", {"I'll go with my choices", "Paris", "France", "N.Ireland", "RETURN TO CHOOSER"}},
    {"Fiftystar", {"OK", "Denver", "Colorado", "RETURN TO CHOOSER"}},
    {"Twinplus", {" 7 +  5", "12 ", "RETURN TO CHOOSER"}},
    {"Twinminus", {"10 -  4", " 6 ", "RETURN TO CHOOSER"}},
    {"Twintimes", {" 9 x  7", "63 ", "RETURN TO CHOOSER"}},
    {"Twinshare", {"12 /  3", " 4 ", "RETURN TO CHOOSER"}},
    {"Sumtales", {"7"}},
};

}  // namespace

namespace programs {
void PrintTo(const Program& p, std::ostream* out) { *out << p.name; }
}  // namespace programs

namespace {

class SpokenCaptions : public testing::TestWithParam<programs::Program> {};

TEST_P(SpokenCaptions, EveryCaptionOnItsScannedScreensHasItsWords) {
    const programs::Program& p = GetParam();
    const Seen seen = GameCaptions(p);
    if (const auto shown = kShown.find(p.name); shown != kShown.end()) {
        for (const std::string& caption : shown->second) {
            EXPECT_TRUE(seen.contains(caption)) << "\"" << caption << "\" was never shown";
        }
    }
    ExpectAllSpoken(seen);
}

std::vector<programs::Program> Games() {
    std::vector<programs::Program> games;
    for (const programs::Program& p : programs::kPrograms) {
        if (std::string(p.library) != "demo_program") games.push_back(p);
    }
    return games;
}
INSTANTIATE_TEST_SUITE_P(Games, SpokenCaptions, testing::ValuesIn(Games()),
                         [](const testing::TestParamInfo<programs::Program>& info) { return info.param.name; });

TEST(SpokenCaptionsOfTheChooser, EveryGameTileHasItsWords) {
    const Seen seen = ChooserCaptions();
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(chooser::kGameCount));
    EXPECT_TRUE(seen.contains("Twinplus"));
    ExpectAllSpoken(seen);
}

// The check itself: a caption that was never spoken, or one piece of a sum that
// was not, is found out.
TEST(SpokenCaptionsCheck, ACaptionWithoutItsWordsIsFoundOut) {
    const fs::path data = GAMES_BUILD_DATA_DIR;
    EXPECT_TRUE(Unspoken("Paris", data).empty());
    EXPECT_TRUE(Unspoken("12 / 3", data).empty());
    EXPECT_EQ(Unspoken("Atlantis", data), std::vector<std::string>{"Atlantis"});
    EXPECT_EQ(Unspoken("12 % 3", data), std::vector<std::string>{"12 % 3"});
    EXPECT_EQ(Unspoken("500 + 1", data), std::vector<std::string>{"five hundred"}) << "no game goes beyond 200";
}

}  // namespace
