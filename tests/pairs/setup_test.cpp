/*
 * Checks the Setup screen of each program: its controls, its texts, and how presses change the
 * limits, the ticked tables and the board size. There are two kinds of program, told apart by
 * ProgramCase::tables: one has two rows of number buttons, the other has table boxes, and both end
 * with a row for the count. Most tests press controls by id and then compare the button marks with
 * the state in pairs::Pairs() and shell::Matching(). The last test makes the same choices through
 * handed-over settings and starts the board with the switch.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "pairs/program.h"
#include "support/pairs_play.h"
#include "support/switch_setup.h"

namespace {

using pairs_test::kPrograms;
using pairs_test::ProgramCase;

// The radio buttons of all three rows share this one style, so nothing in a button itself tells
// where a row ends.
constexpr DWORD kAutoRadio = 0x50000009;
constexpr DWORD kTableBox = 0x50020003;
// Style of the hidden controls between the rows. They part the radio buttons into groups, so that
// marking one button clears the others of its own row only.
constexpr DWORD kSeparator = 0x40020000;

struct ControlCase {
    int id;
    const char* label;
    int x, y, width, height;
    DWORD style;
    // The mark before any press, with 1 for a chosen radio button or a ticked box.
    int check;
};

// clang-format off
const ControlCase kNumberRowControls[] = {
    { 0, "5",    20, 140, 50, 20, kAutoRadio, 0}, { 1, "10", 120, 140, 50, 20, kAutoRadio, 1},
    { 2, "20",  220, 140, 50, 20, kAutoRadio, 0}, { 3, "30", 320, 140, 50, 20, kAutoRadio, 0},
    { 4, "40",  420, 140, 50, 20, kAutoRadio, 0}, { 5, "50", 520, 140, 50, 20, kAutoRadio, 0},
    { 6, "100", 620, 140, 50, 20, kAutoRadio, 0},
    { 7, "5",    20, 250, 50, 20, kAutoRadio, 0}, { 8, "10", 120, 250, 50, 20, kAutoRadio, 1},
    { 9, "20",  220, 250, 50, 20, kAutoRadio, 0}, {10, "30", 320, 250, 50, 20, kAutoRadio, 0},
    {11, "40",  420, 250, 50, 20, kAutoRadio, 0}, {12, "50", 520, 250, 50, 20, kAutoRadio, 0},
    {13, "100", 620, 250, 50, 20, kAutoRadio, 0},
    {14, "9 Sums", 20, 340, 110, 20, kAutoRadio, 0}, {15, "20 Sums", 220, 340, 110, 20, kAutoRadio, 0},
    {16, "32 Sums", 420, 340, 110, 20, kAutoRadio, 1},
};
// The id of a box is the number of its table, which lets other tests press a table by its number.
// No box is ticked at the start, while the count row starts on 32 as in the number programs.
const ControlCase kTableControls[] = {
    { 2, "2 times table",  20, 140, 110, 20, kTableBox, 0}, { 3, "3 times table", 220, 140, 110, 20, kTableBox, 0},
    { 4, "4 times table", 420, 140, 110, 20, kTableBox, 0}, { 5, "5 times table",  20, 200, 110, 20, kTableBox, 0},
    { 6, "6 times table", 220, 200, 110, 20, kTableBox, 0}, { 7, "7 times table", 420, 200, 110, 20, kTableBox, 0},
    { 8, "8 times table",  20, 260, 110, 20, kTableBox, 0}, { 9, "9 times table", 220, 260, 110, 20, kTableBox, 0},
    {10, "10 times table", 420, 260, 110, 20, kTableBox, 0},
    {11, "9 Sums", 20, 340, 110, 20, kAutoRadio, 0}, {12, "20 Sums", 220, 340, 110, 20, kAutoRadio, 0},
    {13, "32 Sums", 420, 340, 110, 20, kAutoRadio, 1},
};
// clang-format on

TEST(PairsSetup, OptionControlsInCreationOrder) {
    // The order of creation matters as well as the places, because Windows forms radio groups from
    // the order of the child windows.
    for (const ProgramCase& program : kPrograms) {
        SCOPED_TRACE(program.name);
        auto game = pairs_test::Start(program);
        std::vector<harness::ChildInfo> children = game->Children();
        // The first options come first, with the two separators after the number rows.
        std::vector<int> expectedIds;
        if (program.tables) {
            expectedIds = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
        } else {
            // Id 101 stands twice, once after each number row. Without the first separator the two
            // number rows would be one group, and without the second the count row would join
            // them.
            expectedIds = {0, 1, 2, 3, 4, 5, 6, 101, 7, 8, 9, 10, 11, 12, 13, 101, 14, 15, 16, 17};
        }
        // More children may follow the listed ones, so just the start of the list is compared. The
        // check also keeps the index below in range.
        ASSERT_GE(children.size(), expectedIds.size());
        for (std::size_t i = 0; i < expectedIds.size(); ++i) {
            EXPECT_EQ(children[i].id, expectedIds[i]) << "child " << i;
        }
        // The two tables have different lengths and so different array types. Copying each into a
        // vector gives the conditional one common type.
        const std::vector<ControlCase> cases = program.tables ? std::vector<ControlCase>(std::begin(kTableControls),
                                                                                         std::end(kTableControls))
                                                              : std::vector<ControlCase>(std::begin(kNumberRowControls),
                                                                                         std::end(kNumberRowControls));
        for (const ControlCase& c : cases) {
            auto child = game->Child(c.id);
            // Ends the test if the control is missing, since the lines below read through the
            // result.
            ASSERT_TRUE(child) << "no control " << c.id;
            EXPECT_EQ(child->className, "button");
            EXPECT_EQ(child->text, c.label) << c.id;
            EXPECT_EQ(child->rect.left, c.x) << c.label;
            EXPECT_EQ(child->rect.top, c.y) << c.label;
            EXPECT_EQ(child->rect.right - child->rect.left, c.width) << c.label;
            EXPECT_EQ(child->rect.bottom - child->rect.top, c.height) << c.label;
            EXPECT_EQ(child->style, c.style) << c.label;
            EXPECT_EQ(child->check, c.check) << c.label;
            EXPECT_TRUE(child->visible) << c.label;
        }
        if (!program.tables) {
            int separators = 0;
            // The separators share an id, so they are found by walking over the children instead
            // of asking for the id.
            for (const auto& child : children) {
                if (child.id != 101) continue;
                ++separators;
                EXPECT_EQ(child.style, kSeparator);
                // A separator has no size and no text and stays hidden, so it does its work by its
                // place in the order alone.
                EXPECT_FALSE(child.visible);
                EXPECT_EQ(child.text, "");
                EXPECT_EQ(child.rect.right - child.rect.left, 0);
                EXPECT_EQ(child.rect.bottom - child.rect.top, 0);
            }
            EXPECT_EQ(separators, 2);
        }
    }
}

// The id must belong to a control on the screen, because the result is read without a check.
int CheckOf(const harness::Program& game, int id) { return game.Child(id)->check; }

// Pressing a button of one row moves the mark within that row only.
TEST(PairsSetup, NumberRowsAndCountRowAreSeparateRadioGroups) {
    struct PressCase {
        int pressed;
        std::vector<int> checkedAfter;  // the one checked button of each row
    };
    // The presses build on each other. The marks start at 1, 8 and 16; pressing 0 gives 0, 8, 16,
    // and pressing 13 then gives 0, 13, 16. The presses include the first and last button of both
    // number rows, where a wrong group border would show.
    const PressCase presses[] = {
        {0, {0, 8, 16}}, {13, {0, 13, 16}}, {14, {0, 13, 14}}, {6, {6, 13, 14}}, {7, {6, 7, 14}}, {15, {6, 7, 15}},
    };
    // First and last id of each row, both included.
    const int rows[3][2] = {{0, 6}, {7, 13}, {14, 16}};
    auto game = pairs_test::Start(kPrograms[0]);
    for (const PressCase& press : presses) {
        game->Click(press.pressed);
        for (int row = 0; row < 3; ++row) {
            for (int id = rows[row][0]; id <= rows[row][1]; ++id) {
                // Looks at every button of all three rows after each press, so a second mark or a
                // lost one is noticed in any row.
                EXPECT_EQ(CheckOf(*game, id), id == press.checkedAfter[row] ? 1 : 0)
                    << "after pressing " << press.pressed << ", button " << id;
            }
        }
    }
}

TEST(PairsSetup, LastPressedNumberIsUsed) {
    auto game = pairs_test::Start(kPrograms[1]);  // Twinminus
    // With no press made yet, the limits must already agree with the buttons that are marked at
    // the start.
    EXPECT_EQ(pairs::Pairs().limits.biggestFirst, 10);
    EXPECT_EQ(pairs::Pairs().limits.biggestSecond, 10);  // the mark starts on "10" too
    // Each step changes one limit and keeps the other from the step before. Button 6 is "100" in
    // the first row and gives 100 and 10; button 0 is "5" in the same row and gives 5 and 10;
    // button 12 is "50" in the second row and gives 5 and 50.
    const struct {
        int pressed;
        int first, second;
    } steps[] = {{6, 100, 10}, {0, 5, 10}, {12, 5, 50}, {2, 20, 50}, {7, 20, 5}, {9, 20, 20}};
    for (const auto& step : steps) {
        game->Click(step.pressed);
        EXPECT_EQ(pairs::Pairs().limits.biggestFirst, step.first) << "after " << step.pressed;
        EXPECT_EQ(pairs::Pairs().limits.biggestSecond, step.second) << "after " << step.pressed;
    }
    // The board is drawn with 20 and 20.
    game->Click(17);
    // No count was pressed, so this covers the 32 sums of the default board.
    for (int i = 0; i < shell::Matching().pairCount; ++i) {
        const pairs::Sum& sum = pairs::Pairs().sums[i];
        EXPECT_LE(sum.first, 20);
        // A subtraction never goes below zero, so the second number is held by the first as well
        // as by its own limit.
        EXPECT_LE(sum.second, sum.first);
    }
}

// Every option plays the click; the count buttons set the board's size, and the
// board then starts with a button for every question and every answer.
TEST(PairsSetup, EveryOptionClicksAndTheCountSetsTheBoardSize) {
    for (const ProgramCase& program : kPrograms) {
        SCOPED_TRACE(program.name);
        auto game = pairs_test::Start(program);
        // The default count is already in force before any press, together with the text size that
        // belongs to it.
        EXPECT_EQ(shell::Matching().pairCount, 32);
        EXPECT_EQ(shell::Matching().buttonTextSize, 17);
        // Presses on other options stand between the count presses and must leave the size alone.
        // Table 5, or the "30" of a number row, is pressed after 9 and again after 20, and the
        // expected values stay at 9 with 42 and 20 with 22.
        const struct {
            int id;
            int pairCount, textSize;
        } steps[] = {
            {program.firstCountId, 9, 42},     {program.tables ? 5 : 3, 9, 42},    {program.firstCountId + 1, 20, 22},
            {program.tables ? 5 : 10, 20, 22}, {program.firstCountId + 2, 32, 17}, {program.firstCountId, 9, 42},
        };
        for (const auto& step : steps) {
            std::size_t mark = game->CueMark();
            game->Click(step.id);
            // The whole list is compared, so a second sound after one press fails too.
            EXPECT_EQ(game->CuesSince(mark), std::vector<std::string>{"Sounds\\click.wav"}) << step.id;
            EXPECT_EQ(shell::Matching().pairCount, step.pairCount) << step.id;
            EXPECT_EQ(shell::Matching().buttonTextSize, step.textSize) << step.id;
        }
        // The steps above pressed table 5 twice, which left it unticked.
        if (program.tables) game->Click(5);  // a table ticked again, so the start is accepted
        game->Click(program.startId);
        ASSERT_EQ(shell::Shell().screen, shell::Screen::Board);
        // The last count pressed was 9, which makes nine questions and nine answers.
        EXPECT_EQ(shell::Matching().Remaining(), 18);
        EXPECT_EQ(game->Children().size(), 18u);
    }
}

TEST(PairsSetup, TableBoxesToggleAndTheFlagsFollow) {
    for (const ProgramCase& program : kPrograms) {
        if (!program.tables) continue;
        SCOPED_TRACE(program.name);
        auto game = pairs_test::Start(program);
        // An odd number of presses leaves a box ticked. Table 2 is pressed twice and ends clear,
        // table 6 once and table 10 three times, so both end ticked.
        const int presses[] = {2, 10, 2, 6, 10, 10};
        for (int table : presses) {
            game->Click(table);
            // All nine tables are compared after each press, so a press that also changes another
            // box or flag is noticed.
            for (int t = 2; t <= 10; ++t) {
                EXPECT_EQ(CheckOf(*game, t), pairs::Pairs().limits.tableChosen[t] ? 1 : 0)
                    << "table " << t << " after pressing " << table;
            }
        }
        // The loop above just compares boxes with flags and would pass if neither ever changed.
        // These fixed results rule that out.
        EXPECT_TRUE(pairs::Pairs().limits.tableChosen[6]);
        EXPECT_TRUE(pairs::Pairs().limits.tableChosen[10]);
        EXPECT_FALSE(pairs::Pairs().limits.tableChosen[2]);
    }
}

TEST(PairsSetup, StartWithoutATableIsRefusedWithTheTableCue) {
    for (const ProgramCase& program : kPrograms) {
        if (!program.tables) continue;
        SCOPED_TRACE(program.name);
        auto game = pairs_test::Start(program);
        // All attempts use one game, so the ticks add up. The second attempt clears table 4 again,
        // which leaves table 9 as the only one for the third.
        const std::vector<std::vector<int>> ticksBeforeOk = {{}, {4, 4}, {9}};  // none; tick and untick; one
        for (std::size_t attempt = 0; attempt < ticksBeforeOk.size(); ++attempt) {
            for (int table : ticksBeforeOk[attempt]) game->Click(table);
            std::size_t mark = game->CueMark();
            game->Click(program.startId);
            bool refused = attempt < 2;
            if (refused) {
                // The refusal cue is the only sound, so neither the click nor the start cue may
                // play with it.
                EXPECT_EQ(game->CuesSince(mark), std::vector<std::string>{"Sounds\\table.wav"}) << attempt;
                EXPECT_EQ(shell::Shell().screen, shell::Screen::Setup);
                EXPECT_TRUE(game->Child(program.startId)) << "the Setup controls stay";
                EXPECT_FALSE(game->Child(200));
            } else {
                EXPECT_EQ(game->CuesSince(mark), std::vector<std::string>{"Sounds\\success1.wav"});
                EXPECT_EQ(shell::Shell().screen, shell::Screen::Board);
                for (int i = 0; i < shell::Matching().pairCount; ++i) {
                    // The first number of a sum holds the table in both programs. In Twinshare
                    // that is the divisor: 45 / 9 has 9 as its first number.
                    EXPECT_EQ(pairs::Pairs().sums[i].first, 9) << "only the 9 times table is ticked";
                }
            }
        }
    }
}

// Both number rows start with a marked button, so there is always a limit to draw with and the
// start needs no choice beforehand.
TEST(PairsSetup, AddAndSubtractStartAtOnce) {
    for (const ProgramCase& program : kPrograms) {
        if (program.tables) continue;
        auto game = pairs_test::Start(program);
        std::size_t mark = game->CueMark();
        game->Click(program.startId);
        EXPECT_EQ(game->CuesSince(mark), std::vector<std::string>{"Sounds\\success1.wav"}) << program.name;
        EXPECT_EQ(shell::Shell().screen, shell::Screen::Board) << program.name;
    }
}

struct HeadingCase {
    const char* program;
    const char* heading;
};
// The rows follow the order of kPrograms, because the test finds them by index. The leading spaces
// are part of the drawn text.
const HeadingCase kHeadings[] = {
    {"Twinplus", "         Matching Pairs - Add"},
    {"Twinminus", "     Matching Pairs - Subtract"},
    {"Twintimes", "     Matching Pairs - Multiply"},
    {"Twinshare", "     Matching Pairs - Divide"},
};

struct LineCase {
    const char* text;
    int x, y;
};
const LineCase kNumberLines[] = {
    {"Please choose the biggest first number allowed in each sum", 30, 100},
    {"Please choose the biggest second number allowed in each sum", 30, 200},
    {"Now select how many sums you want to do - 9, 20 or 32", 30, 300},
    {"Press OK when you are ready - ", 10, 380},
};
// The lines about the count and OK are the same as in kNumberLines; the first line is what tells
// the two kinds of program apart.
const LineCase kTableLines[] = {
    {"Please choose which tables you want to be used in this game", 30, 100},
    {"Now select how many sums you want to do - 9, 20 or 32", 30, 300},
    {"Press OK when you are ready - ", 10, 380},
};

TEST(PairsSetup, HeadingAndInstructions) {
    for (std::size_t p = 0; p < 4; ++p) {
        const ProgramCase& program = kPrograms[p];
        SCOPED_TRACE(program.name);
        auto game = pairs_test::Start(program);
        std::vector<platform::TextRun> runs = game->TextRuns();
        // The heading is read as the first run below, so an empty list has to end the test here.
        ASSERT_FALSE(runs.empty());
        EXPECT_EQ(runs[0].text, kHeadings[p].heading);
        // The heading starts left of the window's edge, and its leading spaces bring the words
        // into view.
        EXPECT_EQ(runs[0].x, -30);
        EXPECT_EQ(runs[0].y, 0);
        EXPECT_EQ(runs[0].textColor, 0x00FF00FFu);
        EXPECT_EQ(runs[0].height, -61);
        const std::vector<LineCase> lines = program.tables
                                                ? std::vector<LineCase>(std::begin(kTableLines), std::end(kTableLines))
                                                : std::vector<LineCase>(std::begin(kNumberLines),
                                                                        std::end(kNumberLines));
        for (const LineCase& line : lines) {
            bool found = false;
            // Goes on after a match, so a line drawn a second time in another place or font fails
            // as well. The found flag catches a line that is not drawn at all.
            for (const auto& run : runs) {
                if (run.text != line.text) continue;
                found = true;
                EXPECT_EQ(run.x, line.x) << line.text;
                EXPECT_EQ(run.y, line.y) << line.text;
                EXPECT_EQ(run.textColor, 0u) << line.text;
                EXPECT_EQ(run.height, -24) << line.text;
                EXPECT_EQ(run.face, "Times New Roman") << line.text;
            }
            EXPECT_TRUE(found) << "missing \"" << line.text << "\"";
        }
        // Nothing of the other kind of program.
        EXPECT_EQ(game->ShowsText(kNumberLines[0].text), !program.tables);
        // Must be false for the number programs and true for the table programs, the reverse of
        // the check above.
        EXPECT_EQ(game->ShowsText(kTableLines[0].text), program.tables);
    }
}

}  // namespace

namespace {

// A switch user's Setup screen: the limits or tables and the count handed over,
// exactly as the teacher's clicks leave them; the StartButton is started by the switch.
TEST(PairsSetupBySwitch, TheHandedChoicesAreMadeAndTheSwitchStarts) {
    // Puts all that Setup can change into one string, so that two ways of choosing can be compared
    // at once. For the number settings below it holds "limits 20 5", then the table marks, then
    // "sums 20 size 22".
    const auto limits = [] {
        const pairs::DrawLimits& l = pairs::Pairs().limits;
        std::string state = "limits " + std::to_string(l.biggestFirst) + " " + std::to_string(l.biggestSecond) +
                            " tables ";
        // Adds one character for each table, so the place of a 1 tells which table is ticked.
        for (int table = pairs::kFirstTable; table <= pairs::kLastTable; ++table)
            state += l.tableChosen[table] ? '1' : '0';
        return state + " sums " + std::to_string(shell::Matching().pairCount) + " size " +
               std::to_string(shell::Matching().buttonTextSize);
    };
    // These settings stand for the presses 2, 7 and 15 in the cases below: "20" in the first row,
    // "5" in the second and "20 Sums". A case with no settings and no presses expects the choices
    // Setup starts with.
    const std::map<std::string, std::string> numbers = {
        {"GAMES_BIGGEST_FIRST", "20"}, {"GAMES_BIGGEST_SECOND", "5"}, {"GAMES_SUMS", "20"}};
    // Stands for the presses 3, 7 and 11, where 11 is "9 Sums". In the Twinshare case without
    // settings, tables 2, 5 and 10 are expected instead, and the count stays at its default.
    const std::map<std::string, std::string> tables = {{"GAMES_TABLES", "3,7"}, {"GAMES_SUMS", "9"}};
    // clang-format off
    const switch_setup::Case cases[] = {
        // the first row's "20", the second row's "5", "20 Sums"; a press over the first row's "100"
        {"Twinplus", TwinplusWinMain, numbers, {2, 7, 15}, 18, 17, {645, 150}, limits},
        {"Twinminus", TwinminusWinMain, numbers, {2, 7, 15}, 18, 17, {645, 150}, limits},
        {"Twinplus, the switch user's defaults", TwinplusWinMain, {}, {}, 18, 17, {645, 150}, limits},
        // the 3 and 7 tables, "9 Sums"; a press over the 2 times table
        {"Twintimes", TwintimesWinMain, tables, {3, 7, 11}, 15, 14, {75, 150}, limits},
        {"Twinshare", TwinshareWinMain, tables, {3, 7, 11}, 15, 14, {75, 150}, limits},
        {"Twinshare, the switch user's defaults", TwinshareWinMain, {}, {2, 5, 10}, 15, 14, {75, 150}, limits},
    };
    // clang-format on
    for (const switch_setup::Case& c : cases) switch_setup::ExpectSetupBySwitch(c);
}

}  // namespace
