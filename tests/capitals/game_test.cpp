// The boards of Dazedizu and Fiftystar: the grid, the fonts, the header, the
// matching of pairs, whole games by mouse and by switch, and the ways out.
#include <gtest/gtest.h>

#include <set>

#include "capitals/board_grid.h"
#include "capitals_play.h"

namespace capitalstest {
namespace {

// Expected layout of one board size. Slots fill a column of four before going on to the next, so
// columnX needs pairCount / 4 entries: three for 12 pairs, four for 16, five for 20. The test
// indexes it with s / 4 and no bounds check, so a new size needs its full list of columns.
struct GridCase {
    int pairCount;
    std::vector<int> columnX;
    int width, height;
    int fontHeight;  // ButtonFont(size, 96) at 96 dpi
};

// More pairs mean more columns, so the buttons get narrower and the font smaller while the right
// edge hardly moves: 510 + 210 = 720, 560 + 160 = 720 and 608 + 124 = 732. A negative font height
// asks Windows for a character height rather than a cell height.
const GridCase kGrids[] = {
    {12, {30, 270, 510}, 210, 40, -28},
    {16, {20, 200, 380, 560}, 160, 30, -22},
    {20, {8, 158, 308, 458, 608}, 124, 30, -17},
};

struct ProgramCase {
    const char* name;
    harness::WinMainFunction winMain;
    bool needsContinent;
};

const ProgramCase kPrograms[] = {
    {"Dazedizu", capitals::DazedizuWinMain, true},
    {"Fiftystar", capitals::FiftystarWinMain, false},
};

// Takes a fresh program from Setup to the Board. The order matters: the blink options are disabled
// until the scanning box is ticked, and Dazedizu refuses to start without a continent. The ASSERT
// returns from this helper only, so after a failure here the calling test still runs on.
void StartBoard(harness::Program& program, const ProgramCase& pc, int pairCount, bool scanning = false) {
    program.Click(CountIdFor(pairCount));
    if (pc.needsContinent) program.Click(kEuropeBox);
    if (scanning) {
        program.Click(kScanningBox);
        program.Click(kBlink2);
    }
    program.Click(kStart);
    ASSERT_EQ(shell::Shell().screen, shell::Screen::Board) << pc.name;
    if (!scanning) program.Advance(shell::kSettleMs);  // from now on the board takes mouse clicks
}

// The size is worked out from the edges, since a RECT holds right and bottom rather than width and
// height.
void ExpectPlace(const harness::ChildInfo& c, int x, int y, int width, int height, const std::string& where) {
    EXPECT_EQ(c.rect.left, x) << where;
    EXPECT_EQ(c.rect.top, y) << where;
    EXPECT_EQ(c.rect.right - c.rect.left, width) << where;
    EXPECT_EQ(c.rect.bottom - c.rect.top, height) << where;
}

TEST(CapitalsBoardTest, ButtonsStandOnTheGridInTheirFonts) {
    for (const ProgramCase& pc : kPrograms) {
        for (const GridCase& g : kGrids) {
            harness::Program program(pc.winMain);
            StartBoard(program, pc, g.pairCount);
            EXPECT_EQ(program.Children().size(), static_cast<std::size_t>(2 * g.pairCount));
            // Slot 5 on the board of 12 is column 5 / 4 = 1 and row 5 % 4 = 1, so its prompt is
            // expected at x = 270, y = 50 + 50 = 100 and its answer at x = 270, y = 280 + 50 =
            // 330.
            for (int s = 0; s < g.pairCount; ++s) {
                const int x = g.columnX[s / 4];
                // The pair whose prompt stands in slot s. Button IDs follow the pair and not the
                // slot, so the prompt is looked up as 200 + p while its place on the grid comes
                // from s.
                const int p = shell::Matching().slotOrder[s];
                const std::string where = std::string(pc.name) + " " + std::to_string(g.pairCount) + " pairs, slot " +
                                          std::to_string(s);
                const auto prompt = program.Child(200 + p);
                ASSERT_TRUE(prompt.has_value()) << where;
                ExpectPlace(*prompt, x, 50 + 50 * (s % 4), g.width, g.height, where + " (prompt)");
                EXPECT_EQ(prompt->text, capitals::Capitals().pairSet.pairs[p].capitalText) << where;
                EXPECT_EQ(prompt->fontFace, "Tahoma") << where;
                EXPECT_EQ(prompt->fontHeight, g.fontHeight) << where;
                // Answers are not mixed: answer s stands in slot s, in draw order.
                const auto answer = program.Child(300 + s);
                ASSERT_TRUE(answer.has_value()) << where;
                ExpectPlace(*answer, x, 280 + 50 * (s % 4), g.width, g.height, where + " (answer)");
                EXPECT_EQ(answer->text, capitals::Capitals().pairSet.pairs[s].placeText) << where;
                EXPECT_EQ(answer->fontHeight, g.fontHeight) << where;
                EXPECT_EQ(answer->style, 0x50000000u) << where;
            }
        }
    }
}

TEST(CapitalsBoardTest, TheHeaderReadsCityAndState) {
    for (const ProgramCase& pc : kPrograms) {
        harness::Program program(pc.winMain);
        StartBoard(program, pc, 12);
        // Prompt 0 and answer 1 belong to different pairs, so they do not match and both choices
        // stay up to be read: the capital of pair 0 beside the place of pair 1.
        program.Click(200);
        program.Click(301);
        const auto runs = program.TextRuns();
        ASSERT_EQ(runs.size(), 4u) << pc.name;
        EXPECT_EQ(runs[0].text, "City = ");
        EXPECT_EQ(runs[1].text, capitals::Capitals().pairSet.pairs[0].capitalText);
        EXPECT_EQ(runs[1].x, 100);
        EXPECT_EQ(runs[2].text, "State = ");
        EXPECT_EQ(runs[2].x, 430);
        EXPECT_EQ(runs[3].text, capitals::Capitals().pairSet.pairs[1].placeText);
        EXPECT_EQ(runs[3].x, 530);
    }
}

// Equatorial Guinea stands once on an Africa board (its second, misspelt row is
// never drawn) and its capital matches it.
TEST(CapitalsBoardTest, EquatorialGuineaStandsOnceAndMatchesMalabo) {
    // A seed whose Africa board of 20 holds it (the program draws nothing before
    // the board, so a draw here replays the program's).
    unsigned seed = 0;
    int malabo = -1;
    // Seed 0 means "not found yet", which is why the search begins at 1. The loop ends at the
    // first seed that fits.
    for (unsigned s = 1; s < 5000 && seed == 0; ++s) {
        shell::ResetShell();
        capitals::ResetCapitals();
        // These are the choices the clicks below make: 20 pairs and Africa alone. The draw depends
        // on them, so if the two sides differed, the seed found here could give the program
        // another board.
        shell::Matching().pairCount = 20;
        capitals::Capitals().continentChosen[capitals::kAfrica] = true;
        shell::SeedRandom(s);
        capitals::DrawPairs();
        for (int p = 0; p < 20; ++p) {
            // Row 101 is the playable "Equ. Guinea" row. Its index p in the pair set also gives
            // both of its buttons, 200 + p and 300 + p.
            if (capitals::Capitals().pairSet.pairs[p].pickedRow == 101) {
                malabo = p;
                seed = s;
            }
        }
    }
    ASSERT_NE(seed, 0u);
    harness::Program program(capitals::DazedizuWinMain, Seeded(seed));
    program.Click(kCount20);
    program.Click(kAfricaBox);
    program.Click(kStart);
    program.Advance(shell::kSettleMs);
    int standing = 0;
    // Counted by caption and not by ID, because the second row has the same place text and would
    // show up as one more button.
    for (const auto& c : program.Children()) standing += c.text == "Equ. Guinea" ? 1 : 0;
    EXPECT_EQ(standing, 1);
    ASSERT_EQ(program.Child(300 + malabo)->text, "Equ. Guinea");
    ASSERT_EQ(program.Child(200 + malabo)->text, "Malabo");
    const auto mark = program.CueMark();
    program.Click(200 + malabo);
    program.Click(300 + malabo);
    EXPECT_EQ(program.CuesSince(mark).back(), shell::kCueTing);
    EXPECT_FALSE(program.Child(300 + malabo).has_value());
}

enum class Play { Mouse, Switch };

// A click-type switch: left clicks where the hidden pointer was left, on the start
// button's place, over an answer button of the board (and later the Finished
// screen's background): every click is one press of the switch.
TEST(CapitalsGameTest, AClickTypeSwitchPlaysAWholeBoardAndLeavesIt) {
    for (const ProgramCase& pc : kPrograms) {
        SCOPED_TRACE(pc.name);
        harness::Program program(pc.winMain);
        program.Click(CountIdFor(12));
        if (pc.needsContinent) program.Click(kEuropeBox);
        program.Click(kScanningBox);
        program.Click(kBlink2);
        // Read while Setup is still up, as the Board keeps none of its controls. For Dazedizu the
        // button at 260, 330 of 180 x 30 gives the point (350, 345), inside the answer button that
        // spans 270 to 480 and 330 to 370. For Fiftystar the point is (390, 295), inside the
        // answer button one row higher.
        const RECT ok = program.Child(kStart)->rect;
        const POINT at{(ok.left + ok.right) / 2, (ok.top + ok.bottom) / 2};
        const auto click = [&] { program.ClickAt(at.x, at.y); };
        click();
        ASSERT_EQ(shell::Shell().screen, shell::Screen::Board);
        bool overAnswer = false;
        for (const auto& c : program.Children()) {
            // Right and bottom are exclusive, as in any RECT, so a point on a shared edge cannot
            // lie in two buttons.
            const bool under = c.rect.left <= at.x && at.x < c.rect.right && c.rect.top <= at.y && at.y < c.rect.bottom;
            overAnswer = overAnswer || (c.id >= 300 && under);
        }
        EXPECT_TRUE(overAnswer) << "the clicks land on an answer button";
        const auto mark = program.CueMark();
        ASSERT_TRUE(PlayBySwitch(program, 20000, click));
        EXPECT_EQ(program.CuesSince(mark).back(), shell::kCueYes) << "a perfect game";
        // Two choices for each of the 12 pairs. Had a press also counted as a mouse choice of the
        // answer under the pointer, the total would not be 24.
        EXPECT_EQ(shell::Matching().clickCount, 24);
        ASSERT_TRUE(LeaveBySwitch(program, kReturn, 30, click));
        EXPECT_EQ(program.ExitCode(), 0);
    }
}

TEST(CapitalsGameTest, WholeGamesByMouseAndBySwitch) {
    for (const ProgramCase& pc : kPrograms) {
        for (Play play : {Play::Mouse, Play::Switch}) {
            for (int pairCount : {12, 16, 20}) {
                const std::string where = std::string(pc.name) + (play == Play::Mouse ? " mouse " : " switch ") +
                                          std::to_string(pairCount);
                harness::Program program(pc.winMain);
                // Taken on Setup as the base for the pointer checks below. A mouse board stands
                // one above it and a switch board one below, in the manner of the Windows
                // ShowCursor counter.
                const int cursor = program.CursorCounter();
                StartBoard(program, pc, pairCount, play == Play::Switch);
                EXPECT_EQ(program.CursorCounter(), play == Play::Switch ? cursor - 1 : cursor + 1) << where;
                const auto mark = program.CueMark();
                if (play == Play::Mouse)
                    PlayByMouse(program);
                else
                    ASSERT_TRUE(PlayBySwitch(program)) << where;
                EXPECT_EQ(shell::Shell().screen, shell::Screen::Finished) << where;
                EXPECT_EQ(program.CuesSince(mark).back(), shell::kCueYes) << where << ": a perfect game";
                EXPECT_EQ(shell::Matching().clickCount, 2 * pairCount) << where;
                if (play == Play::Switch) {
                    EXPECT_EQ(program.CursorCounter(), cursor) << where << ": the last press shows the pointer";
                }
                // Both programs use the same wording, so Fiftystar is held to this text too.
                EXPECT_TRUE(program.ShowsText("Well done! You found all the Dazedizu")) << where;
                EXPECT_TRUE(program.ShowsText("Why not try again?")) << where;
                const auto children = program.Children();
                // A single child means that the board's buttons are gone and only the way out is
                // left. The ASSERT also guards the index on the next line.
                ASSERT_EQ(children.size(), 1u) << where;
                EXPECT_EQ(children[0].text, "RETURN TO CHOOSER") << where;
                // As on the board, the mouse waits out the settle time of the new screen before it
                // clicks. The switch branch leaves any waiting to LeaveBySwitch.
                if (play == Play::Mouse) {
                    program.Advance(shell::kSettleMs);
                    program.Click(kReturn);
                } else {
                    LeaveBySwitch(program, kReturn);
                }
                EXPECT_TRUE(program.Ended()) << where;
                EXPECT_EQ(program.ExitCode(), 0) << where;
            }
        }
    }
}

enum class At { Setup, Board, Finished };

TEST(CapitalsGameTest, TheTitleBarCloseEndsWithExitCodeZero) {
    for (const ProgramCase& pc : kPrograms) {
        // Each screen is reached through the one before it: PlayByMouse needs the settled board
        // that StartBoard leaves. Closing ends the program, so every screen gets a new one.
        for (At at : {At::Setup, At::Board, At::Finished}) {
            harness::Program program(pc.winMain);
            if (at != At::Setup) StartBoard(program, pc, 12);
            if (at == At::Finished) PlayByMouse(program);
            program.CloseWindow();
            EXPECT_TRUE(program.Ended()) << pc.name << " screen " << static_cast<int>(at);
            EXPECT_EQ(program.ExitCode(), 0) << pc.name << " screen " << static_cast<int>(at);
        }
    }
}

// Pictures of the three screens, written to the test temp directory for a look;
// a few pixels say the right screen is up.
TEST(CapitalsGameTest, ScreensAsPictures) {
    for (const ProgramCase& pc : kPrograms) {
        // A fixed seed, so that the pictures show the same draw on each run.
        harness::Program program(pc.winMain, Seeded(3));
        const std::string base = ::testing::TempDir() + pc.name;
        // This pixel is clear of the buttons on the 16-pair board, whose grid ends at x = 560 +
        // 160 = 720 and begins at y = 50, so there it shows the background colour.
        EXPECT_EQ(program.Frame().At(740, 20), 0x00FFFFFFu) << pc.name << ": Setup is white";
        ASSERT_TRUE(program.SavePng(base + "_setup.png"));
        StartBoard(program, pc, 16);
        program.Click(200);
        program.Click(300);
        program.Click(201);
        program.Click(302);  // a mismatch: both choices stay in the header
        EXPECT_EQ(program.Frame().At(740, 20), 0x00FFFF00u) << pc.name << ": the Board is yellow";
        ASSERT_TRUE(program.SavePng(base + "_board.png"));
        // Pair 0 is already matched and off the board, so the loop starts at 1. Its first click
        // begins a new choice while the mismatch is still in the header.
        for (int p = 1; p < 16; ++p) {
            program.Click(200 + p);
            program.Click(300 + p);
        }
        ASSERT_EQ(shell::Shell().screen, shell::Screen::Finished);
        EXPECT_EQ(program.Frame().At(740, 20), 0x00FFFFFFu) << pc.name << ": Finished is white";
        ASSERT_TRUE(program.SavePng(base + "_finished.png"));
        std::printf("pictures: %s_{setup,board,finished}.png\n", base.c_str());
    }
}

}  // namespace
}  // namespace capitalstest
