// The frame highlight stands out on every screen it is drawn on: every program
// played by the switch from a switch user's Setup screen through its board to its
// closing screen, and the Chooser's games. On each, the outermost ring of the frame
// is measured in every colour against the background just outside it (pixels that
// lie on no button): at least 3:1, WCAG's measure for the boundary of a control.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "bonds/sumtales.h"
#include "capitals/dazedizu.h"
#include "capitals/fiftystar.h"
#include "chooser/chooser.h"
#include "chooser/state.h"
#include "pairs/pairs.h"
#include "shell/highlight.h"
#include "shell/random.h"
#include "shell/shell.h"
#include "support/contrast.h"
#include "support/harness.h"
#include "support/story_split.h"
#include "support/sumtales_session.h"

namespace {

using shell::HighlightColour;

using contrast::Contrast;

// CheckEveryColour draws and measures only the colours listed here, so a new HighlightColour goes
// untested until it is added.
constexpr HighlightColour kColours[] = {HighlightColour::Red, HighlightColour::Blue, HighlightColour::Black,
                                        HighlightColour::YellowBlack};
// The last branch catches every remaining value: a colour added to the enum needs its own case, or
// it is reported as yellow-black.
const char* Name(HighlightColour c) {
    return c == HighlightColour::Red     ? "red"
           : c == HighlightColour::Blue  ? "blue"
           : c == HighlightColour::Black ? "black"
                                         : "yellow-black";
}

// The weakest contrast of the frame's outermost ring against the background it
// stands on (the colour most pixels just outside the ring have), with where it is.
struct Finding {
    std::string where;
    // Far above 21, the highest ratio Contrast can give, so the first real measurement replaces it
    // as the weakest.
    double contrast = 1e9;
};

// Sorts the visible children by window class: the frame gives the ring, and the others are the
// buttons whose pixels MeasureBoundary leaves out of the background. The rectangles go in
// unscaled, which fits a display scale of 1, where logical and pixel coordinates agree.
Finding WeakestRing(const harness::Program& program, const std::string& screen) {
    const platform::Surface& frame = program.Frame();
    std::vector<RECT> buttons;
    RECT ring{};
    int frames = 0;
    for (const harness::ChildInfo& c : program.Children()) {
        if (!c.visible) continue;
        if (c.className == "games-highlight") {
            ring = c.rect;
            ++frames;
        } else {
            buttons.push_back(c.rect);
        }
    }
    // EXPECT lets the function go on: with no frame the ring stays the empty rectangle at 0,0, and
    // with several the last one found is measured.
    EXPECT_EQ(frames, 1) << screen << ": one frame";
    const contrast::Boundary b = contrast::MeasureBoundary(frame, ring, buttons);
    EXPECT_GT(b.measured, 0) << screen << ": the frame stands on no background";
    return Finding{screen + ": " + b.where, b.weakest};
}

class HighlightContrast : public ::testing::Test {
protected:
    // The frame on `access` drawn again in each colour and measured.
    void CheckEveryColour(const harness::Program& program, shell::Switch& access, const std::string& screen,
                          harness::Program& driven) {
        // In a helper, ASSERT returns from the helper alone, so the calling test runs on after a
        // failure here.
        ASSERT_NE(access.framed, nullptr) << screen << ": something is framed";
        const shell::Highlight chosen = access.highlight;
        for (const HighlightColour colour : kColours) {
            access.highlight.colour = colour;
            // The colour is set before the old window goes and ShowHighlight runs, so the frame
            // measured is one drawn with the new setting. WeakestRing expects a single frame.
            DestroyWindow(access.frame);
            shell::ShowHighlight(access);
            // Lets pending window messages run, so that the frame's pixels are painted before they
            // are read.
            driven.PumpUntilIdle();
            const Finding f = WeakestRing(program, screen + ", " + Name(colour));
            EXPECT_GE(f.contrast, 3.0) << f.where;
            if (f.contrast < weakest_[colour].contrast) weakest_[colour] = f;
        }
        // Restores the setting only; nothing is redrawn here.
        access.highlight = chosen;
    }
    void Report() {
        for (const HighlightColour colour : kColours) {
            std::printf("%s: weakest %.2f:1 (%s)\n", Name(colour), weakest_[colour].contrast,
                        weakest_[colour].where.c_str());
            RecordProperty(Name(colour), weakest_[colour].where + " " + std::to_string(weakest_[colour].contrast));
        }
    }
    // Indexing a colour for the first time creates a Finding at 1e9. Each test has its own fixture
    // object, so the two tests report separate minima.
    std::map<HighlightColour, Finding> weakest_;
};

struct ProgramCase {
    const char* name;
    harness::WinMainFunction winMain;
    int startId;
};

const ProgramCase kPrograms[] = {
    {"Dazedizu", capitals::DazedizuWinMain, 17},
    {"Fiftystar", capitals::FiftystarWinMain, 17},
    {"Twinplus", TwinplusWinMain, 17},
    {"Twinminus", TwinminusWinMain, 17},
    {"Twintimes", TwintimesWinMain, 14},
    {"Twinshare", TwinshareWinMain, 14},
    {"Sumtales", bonds::SumtalesWinMain, bonds::kStartId},
};

// The control ID of the framed button (0: none).
int FramedId() {
    const HWND framed = shell::Shell().access.framed;
    // A button can still be noted as framed while its frame window is gone. That counts as none,
    // so no press is made while nothing is shown.
    return framed != nullptr && IsWindow(shell::Shell().access.frame) ? GetDlgCtrlID(framed) : 0;
}

// Whether a press now picks what brings the board nearer its end: on a matching
// board any prompt, then the chosen prompt's answer; in Sumtales a number that
// keeps the board finishable.
bool Wanted(int framed, bonds_test::StorySplitter* splitter) {
    // A null splitter means a matching board. A false result makes the caller wait for the scan to
    // move instead of pressing.
    if (framed == 0) return false;
    if (splitter != nullptr) return bonds_test::SafeToTake(*splitter, framed - bonds::kFirstNumberId);
    const shell::MatchBoard& board = shell::Matching();
    const auto& prompts = board[shell::Column::Prompts];
    const auto& answers = board[shell::Column::Answers];
    if (!prompts.chosen.has_value()) return framed < shell::kFirstAnswerId;
    // With a prompt chosen, a framed prompt gives a negative index and is refused before the array
    // is read; kFirstAnswerId + 3 gives 3, and the press is made only if answer 3 has the chosen
    // prompt's key.
    const int a = framed - shell::kFirstAnswerId;
    return a >= 0 && answers.items[a].key == prompts.items[*prompts.chosen].key;
}

TEST_F(HighlightContrast, EveryColourStandsOutOnEveryScannedScreen) {
    const std::map<std::string, std::string> handed = {{"GAMES_SCANNING", "on"},
                                                       {"GAMES_BLINKS", "2"},
                                                       {"GAMES_PAIRS", "12"},
                                                       {"GAMES_SUMS", "9"},
                                                       {"GAMES_TARGET", "5"}};
    // The variables must be in place before harness::Program starts the program that reads them.
    for (const auto& [name, value] : handed) setenv(name.c_str(), value.c_str(), 1);
    for (const ProgramCase& c : kPrograms) {
        SCOPED_TRACE(c.name);
        const std::string at = std::string(c.name) + " ";
        harness::Options options;
        options.beforeStart = [] { shell::ForceNextSeed(2026); };
        harness::Program program(c.winMain, options);
        shell::Switch& access = shell::Shell().access;
        // Fixes style and width for every program; the style must be Frame, as WeakestRing looks
        // for the frame's window. Each redraw in CheckEveryColour uses these values.
        access.highlight = shell::Highlight{shell::HighlightStyle::Frame, HighlightColour::Red, 16};
        program.Advance(shell::kSettleMs);
        // The key press below acts on the framed button, so the board opens only if the scan
        // stands on the start button.
        ASSERT_EQ(FramedId(), c.startId);
        CheckEveryColour(program, access, at + "Setup", program);
        program.PressKey();
        ASSERT_EQ(shell::Shell().screen, shell::Screen::Board);
        program.Advance(shell::kSettleMs);
        CheckEveryColour(program, access, at + "Board", program);
        const bool sumtales = c.winMain == bonds::SumtalesWinMain;
        // The 5 only fills the constructor for matching games, where Wanted gets a null pointer
        // instead of the splitter.
        bonds_test::StorySplitter splitter(sumtales ? bonds::Sumtales().target : 5);
        // Bounds a game that never ends: 20000 waits of 300 ms are 6,000,000 ms of program time,
        // after which the Finished check fails.
        for (int tick = 0; tick < 20000 && shell::Shell().screen == shell::Screen::Board; ++tick) {
            if (Wanted(FramedId(), sumtales ? &splitter : nullptr)) {
                program.PressKey();
            } else {
                program.Advance(300);
            }
        }
        ASSERT_EQ(shell::Shell().screen, shell::Screen::Finished);
        // The closing screen may not show its frame at once; this waits up to 40 × 300 = 12,000 ms
        // for it.
        for (int tick = 0; tick < 40 && FramedId() == 0; ++tick) program.Advance(300);
        ASSERT_NE(FramedId(), 0) << "RETURN TO CHOOSER is framed";
        CheckEveryColour(program, access, at + "Finished", program);
    }
    for (const auto& [name, value] : handed) unsetenv(name.c_str());
    Report();
}

TEST_F(HighlightContrast, EveryColourStandsOutOnTheChoosersGames) {
    namespace fs = std::filesystem;
    // The process ID keeps test runs going on at the same time in separate folders.
    const fs::path root = fs::temp_directory_path() / ("highlight-contrast-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "games");
    fs::create_directories(root / "config");
    chooser::Options options;
    options.gamesFolder = (root / "games").string();
    options.paths.user = (root / "config/settings.ini").string();
    // The unnamed stream closes at the end of this statement, so the settings are on disk before
    // the Chooser starts.
    std::ofstream(options.paths.user)
        << "[switch]\nscanning = on\nblinks = 2\nhighlight = frame\nhighlight-colour = red\nhighlight-width = 16\n";
    chooser::SetOptions(options);
    {
        harness::Program program(chooser::ChooserWinMain);
        shell::Switch& access = chooser::state.access;
        EXPECT_EQ(access.highlight.style, shell::HighlightStyle::Frame) << "the teacher's settings";
        EXPECT_EQ(access.highlight.width, 16);
        // One pass lets 300 + 4 × 300 = 1500 ms go by, which has to match the scan's pace for the
        // next pass to meet another tile.
        for (int tile = 0; tile < 3; ++tile) {
            program.Advance(300);
            ASSERT_NE(access.framed, nullptr);
            CheckEveryColour(program, access, "Chooser, tile " + std::to_string(GetDlgCtrlID(access.framed)), program);
            program.Advance(4 * 300);  // on to the next game
        }
    }
    // Runs after the block above has destroyed the program, so the folders outlast the Chooser
    // using them.
    fs::remove_all(root);
    Report();
}

}  // namespace
