// Every button stands out from what it stands on: measured on the rendered pixels
// of every screen of every program, at display scales 1, 1.5 and 2, the outermost ring
// of each button has at least 3:1 contrast (WCAG's measure for the boundary of a
// control) against the background it stands on, in every state a button shows
// there: normal, pushed, checked and disabled.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "bonds/sumtales.h"
#include "capitals/dazedizu.h"
#include "capitals/fiftystar.h"
#include "pairs/pairs.h"
#include "shell/layouts.h"
#include "shell/random.h"
#include "shell/shell.h"
#include "support/contrast.h"
#include "support/harness.h"
#include "support/story_split.h"
#include "support/sumtales_session.h"

namespace {

using contrast::Contrast;

TEST(ContrastMeasure, GivesTheKnownRatios) {
    EXPECT_NEAR(Contrast(0x000000, 0xFFFFFF), 21.0, 0.01);
    EXPECT_NEAR(Contrast(0xC0C0C0, 0xFFFF00), 1.69, 0.01);  // a grey face on a yellow board
    EXPECT_NEAR(Contrast(0x808080, 0xFFFFFF), 3.95, 0.01);
    EXPECT_DOUBLE_EQ(Contrast(0x123456, 0x123456), 1.0);
}

// ---- The boundary of every button on the screen -----------------------------------

struct Finding {
    std::string where;  // the button, the side and the pixel
    double contrast;
};

// The physical rectangle of a child's logical client rectangle (the harness's frame
// is the canvas at its physical size; edges scale one by one).
RECT Physical(const RECT& r, double scale) {
    return RECT{platform::ScaleCoordinate(r.left, scale), platform::ScaleCoordinate(r.top, scale),
                platform::ScaleCoordinate(r.right, scale), platform::ScaleCoordinate(r.bottom, scale)};
}

// The weakest boundary pixel of each visible button: every pixel of the outermost
// ring of its sides against the background the button stands on, the colour most
// of the pixels just outside that ring have. (Outside pixels that belong to another
// button or lie off the canvas do not count; a text that touches a button, such as
// "Press OK when you are ready -", is no background.)
std::vector<Finding> WeakestBoundaries(const harness::Program& program, const std::string& screen,
                                       const std::vector<int>& only = {}) {
    const platform::Surface& frame = program.Frame();
    const double scale = program.Canvas().scale;
    std::vector<RECT> buttons;
    std::vector<harness::ChildInfo> shown;
    for (const harness::ChildInfo& c : program.Children()) {
        if (!c.visible) continue;
        buttons.push_back(Physical(c.rect, scale));
        shown.push_back(c);
    }
    std::vector<Finding> findings;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if (!only.empty() && std::find(only.begin(), only.end(), shown[i].id) == only.end()) continue;
        const contrast::Boundary b = contrast::MeasureBoundary(frame, buttons[i], buttons);
        if (b.measured == 0) continue;
        std::ostringstream button;
        button << screen << ": button " << shown[i].id << " \"" << shown[i].text << "\" "
               << (shown[i].enabled ? "" : "(disabled) ") << (shown[i].check ? "(checked) " : "");
        EXPECT_GE(2 * b.backgroundPixels, b.measured) << button.str() << "stands on no one background";
        const Finding weakest{button.str() + b.where, b.weakest};
        findings.push_back(weakest);
    }
    return findings;
}

// ---- Every screen of every program --------------------------------------------------

struct ProgramCase {
    const char* name;
    harness::WinMainFunction winMain;
    std::vector<int> setupClicks;  // options that let the board start
    int startId;
};
void PrintTo(const ProgramCase& c, std::ostream* out) { *out << c.name; }

const ProgramCase kPrograms[] = {
    {"Dazedizu", capitals::DazedizuWinMain, {15, 27, 28}, 17},
    {"Fiftystar", capitals::FiftystarWinMain, {}, 17},
    {"Twinplus", TwinplusWinMain, {15}, 17},
    {"Twinminus", TwinminusWinMain, {15}, 17},
    {"Twintimes", TwintimesWinMain, {3, 5, 10, 12}, 14},
    {"Twinshare", TwinshareWinMain, {2, 5, 12}, 14},
    {"Sumtales", bonds::SumtalesWinMain, {7}, bonds::kStartId},
};

// Takes the board to its end with the mouse: each live prompt, then its answer
// (Sumtales: the first number that keeps the board finishable).
void FinishBoard(harness::Program& program, const ProgramCase& c) {
    if (c.winMain == bonds::SumtalesWinMain) {
        bonds_test::StorySplitter splitter(bonds::Sumtales().target);
        for (int guard = 0; guard < 200 && shell::Shell().screen == shell::Screen::Board; ++guard) {
            int pick = 0;
            while (pick < bonds_test::Board().numberCount && !bonds_test::SafeToTake(splitter, pick)) ++pick;
            ASSERT_LT(pick, bonds_test::Board().numberCount) << "no safe number left";
            program.Click(bonds::kFirstNumberId + pick);
        }
        return;
    }
    const shell::MatchBoard& board = shell::Matching();
    const shell::MatchColumn& prompts = board[shell::Column::Prompts];
    const shell::MatchColumn& answers = board[shell::Column::Answers];
    for (int p = 0; p < board.pairCount && shell::Shell().screen == shell::Screen::Board; ++p) {
        for (int a = 0; a < board.pairCount; ++a) {
            if (answers.items[a].live && answers.items[a].key == prompts.items[p].key && prompts.items[p].live) {
                program.Click(shell::kFirstPromptId + p);
                program.Click(shell::kFirstAnswerId + a);
                break;
            }
        }
    }
}

class ButtonBoundary : public ::testing::TestWithParam<ProgramCase> {
protected:
    // The findings below 3:1 of `screen`, with the weakest of all kept for the report.
    void Check(const harness::Program& program, const std::string& screen, const std::vector<int>& only = {}) {
        const std::vector<Finding> findings = WeakestBoundaries(program, screen, only);
        EXPECT_FALSE(findings.empty()) << screen << ": no button measured";
        for (const Finding& f : findings) {
            EXPECT_GE(f.contrast, 3.0) << f.where;
            if (f.contrast < weakest_.contrast) weakest_ = f;
        }
    }
    // Holds the mouse down on a button and measures it pushed in; the release on the
    // window's corner, off the button, clicks nothing.
    void CheckPushed(harness::Program& program, const std::string& screen, const harness::ChildInfo& button) {
        program.MouseDown((button.rect.left + button.rect.right) / 2, (button.rect.top + button.rect.bottom) / 2);
        Check(program, screen + ", pushed", {button.id});
        program.MouseUp(0, 0);
    }
    Finding weakest_{"", 1e9};
};

TEST_P(ButtonBoundary, StandsOutOnEveryScreenAtEveryScale) {
    const ProgramCase& c = GetParam();
    for (double scale : {1.0, 1.5, 2.0}) {
        std::ostringstream label;
        label << c.name << " at scale " << scale << ", ";
        const std::string at = label.str();
        harness::Options options;
        options.scale = scale;
        options.beforeStart = [] { shell::ForceNextSeed(2026); };
        harness::Program program(c.winMain, options);
        ASSERT_DOUBLE_EQ(program.Canvas().scale, scale);

        Check(program, at + "Setup (blink buttons disabled)");
        program.ClickCaption(shell::kScanningCaption);
        Check(program, at + "Setup (scanning ticked, blink buttons enabled)");
        program.ClickCaption(shell::kScanningCaption);
        for (int id : c.setupClicks) program.Click(id);
        Check(program, at + "Setup (options chosen)");
        CheckPushed(program, at + "Setup", *program.Child(c.startId));

        program.Click(c.startId);
        ASSERT_EQ(shell::Shell().screen, shell::Screen::Board) << at;
        program.Advance(shell::kSettleMs);  // the board takes mouse presses from now on
        Check(program, at + "Board");
        CheckPushed(program, at + "Board", program.Children().front());

        FinishBoard(program, c);
        ASSERT_EQ(shell::Shell().screen, shell::Screen::Finished) << at;
        program.Advance(shell::kSettleMs);
        Check(program, at + "Finished");
        CheckPushed(program, at + "Finished", program.Children().front());
    }
    RecordProperty("weakest", weakest_.where + " " + std::to_string(weakest_.contrast));
    std::printf("%s: weakest boundary %.2f:1 (%s)\n", c.name, weakest_.contrast, weakest_.where.c_str());
}

INSTANTIATE_TEST_SUITE_P(AllPrograms, ButtonBoundary, ::testing::ValuesIn(kPrograms),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
