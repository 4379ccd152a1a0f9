// The Setup screens of Dazedizu and Fiftystar: every control, every painted line,
// the options and the start rule.
#include <gtest/gtest.h>

#include "capitals_play.h"
#include "support/expect.h"
#include "support/switch_setup.h"

namespace capitalstest {
namespace {

// In creation order: ID, caption, x, y, width, height, style, check, enabled.
const expect::Control kDazedizuControls[] = {
    {14, "12 Dazedizu", 100, 270, 110, 20, 0x50000004, 0, true},
    {15, "16 Dazedizu", 300, 270, 110, 20, 0x50000004, 0, true},
    {16, "20 Dazedizu", 500, 270, 110, 20, 0x50000004, 1, true},
    {17, "I'll go with my choices", 260, 330, 180, 30, 0x50020000, 0, true},
    {24, "All but Easy", 20, 170, 100, 30, 0x50000003, 0, true},
    {25, "Africa", 155, 170, 100, 30, 0x50000003, 0, true},
    {26, "America", 290, 170, 100, 30, 0x50000003, 0, true},
    {27, "Europe", 425, 170, 100, 30, 0x50000003, 0, true},
    {28, "Asia and Australasia", 560, 170, 155, 30, 0x50000003, 0, true},
    {18, "Scanning On??", 440, 400, 120, 30, 0x50020003, 0, true},
    {19, "2", 300, 440, 30, 30, 0x50000004, 0, false},
    {20, "3", 350, 440, 30, 30, 0x50000004, 0, false},
    {21, "4", 400, 440, 30, 30, 0x50000004, 1, false},
    {22, "5", 450, 440, 30, 30, 0x50000004, 0, false},
};

// There are no continent boxes here, so IDs 24 to 28 are absent and the start button and the
// switch controls stand higher than in the table above. The count captions are the same in both
// programs. An untouched screen has 20 pairs and 4 blinks marked, with the blink options disabled
// until scanning is ticked.
const expect::Control kFiftystarControls[] = {
    {14, "12 Dazedizu", 100, 200, 110, 20, 0x50000004, 0, true},
    {15, "16 Dazedizu", 300, 200, 110, 20, 0x50000004, 0, true},
    {16, "20 Dazedizu", 500, 200, 110, 20, 0x50000004, 1, true},
    {17, "OK", 340, 280, 100, 30, 0x50020000, 0, true},
    {18, "Scanning On??", 440, 350, 120, 30, 0x50020003, 0, true},
    {19, "2", 300, 410, 30, 30, 0x50000004, 0, false},
    {20, "3", 350, 410, 30, 30, 0x50000004, 0, false},
    {21, "4", 400, 410, 30, 30, 0x50000004, 1, false},
    {22, "5", 450, 410, 30, 30, 0x50000004, 0, false},
};

// Text, x, y, height (at 96 dpi), colour.
const expect::Line kDazedizuTexts[] = {
    {"                World Dazedizu", -30, 0, -61, 0x00FF00FF},
    {shell::GreetingLine(), 48, 70, -37, 0x00FF0000},
    {"Please choose in which continents you wish to find the capitals", 30, 130, -24, 0},
    {"Select how many World Dazedizu you want to find - 12, 16 or 20", 30, 230, -24, 0},
    {"Confident? - Click here - ", 10, 330, -24, 0},
    {"Switch access - click here to set scanning - ", 10, 400, -24, 0},
    {"Number of blinks?", 100, 440, -24, 0},
};

// A line that labels a control shares its y: 280 for the OK button, 350 for the scanning box, 410
// for the blink options. Moving a control in the table above means moving its line here as well.
// The count line is the exception, 50 above its options (150 against 200).
const expect::Line kFiftystarTexts[] = {
    {"                State Dazedizu", -30, 0, -61, 0x00FF00FF},
    {shell::GreetingLine(), 48, 80, -37, 0x00FF0000},
    {"Select how many State Dazedizu you want to find - 12, 16 or 20", 30, 150, -24, 0},
    {"Press OK when you are ready - ", 10, 280, -24, 0},
    {"Switch access - click here to set scanning - ", 10, 350, -24, 0},
    {"Number of blinks?", 100, 410, -24, 0},
};

// The spans point at the tables above and carry their lengths, so the programs can differ in size
// (14 controls against 9) with no count kept by hand.
struct ProgramCase {
    const char* name;
    harness::WinMainFunction winMain;
    std::span<const expect::Control> controls;
    std::span<const expect::Line> texts;
};

const ProgramCase kPrograms[] = {
    {"Dazedizu", capitals::DazedizuWinMain, kDazedizuControls, kDazedizuTexts},
    {"Fiftystar", capitals::FiftystarWinMain, kFiftystarControls, kFiftystarTexts},
};

TEST(CapitalsSetupTest, EveryControlAsCreated) {
    for (const ProgramCase& pc : kPrograms) {
        harness::Program program(pc.winMain);
        expect::ExpectControls(std::string(pc.name) + " Setup", program.Children(), pc.controls);
        // The stored defaults have to agree with the marks in the control tables: ID 16 is the
        // checked count, 20 pairs at text size 17, and ID 21 the checked blink option, 4. A start
        // without any other click plays with these values.
        EXPECT_EQ(shell::Matching().pairCount, 20);
        EXPECT_EQ(shell::Matching().buttonTextSize, 17);
        EXPECT_EQ(shell::Scanning().blinkCount, 4);
    }
}

TEST(CapitalsSetupTest, EveryPaintedLine) {
    for (const ProgramCase& pc : kPrograms) {
        harness::Program program(pc.winMain);
        // Read with no click made first, so these are the lines of the untouched screen.
        expect::ExpectLines(std::string(pc.name) + " Setup", program.TextRuns(), pc.texts);
    }
}

TEST(CapitalsSetupTest, CountOptionsMarkExactlyOneAndSetTheBoardSize) {
    struct Step {
        int id;
        int pairCount, textSize;
    };
    // The first step leaves the default of 20, so the mark really has to move. The last returns to
    // 12, which shows that an earlier choice can be made again and fixes the board size checked
    // after the loop.
    const Step steps[] = {{kCount12, 12, 28}, {kCount16, 16, 22}, {kCount20, 20, 17}, {kCount12, 12, 28}};
    for (const ProgramCase& pc : kPrograms) {
        harness::Program program(pc.winMain);
        for (const Step& s : steps) {
            const auto mark = program.CueMark();
            program.Click(s.id);
            // Walks the options by ID, which works only while the three IDs are consecutive, as 14
            // to 16 are in the control tables.
            for (int id = kCount12; id <= kCount20; ++id)
                EXPECT_EQ(program.Child(id)->check, id == s.id ? 1 : 0) << pc.name << " after " << s.id << ": " << id;
            EXPECT_EQ(shell::Matching().pairCount, s.pairCount) << pc.name;
            EXPECT_EQ(shell::Matching().buttonTextSize, s.textSize) << pc.name;
            // Comparing the whole list catches a second sound as well as a missing one.
            EXPECT_EQ(program.CuesSince(mark), std::vector<std::string>{shell::kCueClick}) << pc.name;
        }
        // The board starts with a button for each capital and each place of the last count.
        if (pc.winMain == capitals::DazedizuWinMain) program.Click(kAsiaBox);
        program.Click(kStart);
        ASSERT_EQ(shell::Shell().screen, shell::Screen::Board) << pc.name;
        // The last step chose 12 pairs, so 12 capitals and 12 places make 24. The child count
        // below also shows that no Setup control is left on the board.
        EXPECT_EQ(shell::Matching().Remaining(), 24) << pc.name;
        EXPECT_EQ(program.Children().size(), 24u) << pc.name;
    }
}

// Plain radio buttons: the program moves the blink check itself.
TEST(CapitalsSetupTest, BlinkTwoMovesTheCheck) {
    for (const ProgramCase& pc : kPrograms) {
        harness::Program program(pc.winMain);
        // The blink options start disabled, so scanning is ticked before one of them is clicked.
        // The click on 2 then has to take the mark away from the default, 4.
        program.Click(kScanningBox);
        for (int id = 19; id <= 22; ++id) EXPECT_TRUE(program.Child(id)->enabled) << pc.name << " " << id;
        program.Click(kBlink2);
        EXPECT_EQ(shell::Scanning().blinkCount, 2) << pc.name;
        for (int id = 19; id <= 22; ++id)
            EXPECT_EQ(program.Child(id)->check, id == kBlink2 ? 1 : 0) << pc.name << " " << id;
        // A second click unticks the box, and all four options must go back to disabled. Whether
        // the mark or the blink count changes with it is not checked.
        program.Click(kScanningBox);
        for (int id = 19; id <= 22; ++id) EXPECT_FALSE(program.Child(id)->enabled) << pc.name << " " << id;
    }
}

TEST(CapitalsSetupTest, DazedizuRefusesToStartWithoutAContinent) {
    harness::Program program(capitals::DazedizuWinMain);
    program.Click(kAfricaBox);
    program.Click(kAfricaBox);  // ticked twice: unticked again
    // The box and the stored choice are checked separately: if only one of them followed the
    // second click, the screen and the start rule would disagree.
    EXPECT_EQ(program.Child(kAfricaBox)->check, 0);
    EXPECT_FALSE(capitals::Capitals().continentChosen[capitals::kAfrica]);
    // Kept to show that the refused start neither adds nor removes a control.
    const auto before = program.Children();
    const auto mark = program.CueMark();
    program.Click(kStart);
    EXPECT_EQ(program.CuesSince(mark), std::vector<std::string>{shell::kCueContinent});
    EXPECT_EQ(shell::Shell().screen, shell::Screen::Setup);
    EXPECT_EQ(program.Children().size(), before.size());
    // A ticked box plays no cue and lets the start through.
    const auto tick = program.CueMark();
    program.Click(kAsiaBox);
    EXPECT_TRUE(program.CuesSince(tick).empty());
    EXPECT_TRUE(capitals::Capitals().continentChosen[capitals::kAsia]);
    EXPECT_EQ(program.Child(kAsiaBox)->check, 1);
    program.Click(kStart);
    EXPECT_EQ(shell::Shell().screen, shell::Screen::Board);
    // The list runs from before the tick, so it holds the start's cue alone: the tick was silent
    // and the refusal did not sound again.
    EXPECT_EQ(program.CuesSince(tick), std::vector<std::string>{shell::kCueSuccess1});
}

TEST(CapitalsSetupTest, FiftystarStartsAtOnce) {
    harness::Program program(capitals::FiftystarWinMain);
    // One caption stands for all the continent boxes. Without them there is no choice to wait for,
    // so the first click on the start button is enough.
    EXPECT_FALSE(program.ChildByCaption("Europe").has_value());
    const auto mark = program.CueMark();
    program.Click(kStart);
    EXPECT_EQ(program.CuesSince(mark), std::vector<std::string>{shell::kCueSuccess1});
    EXPECT_EQ(shell::Shell().screen, shell::Screen::Board);
    // Nothing was chosen, so the default of 20 pairs holds: 20 capitals and 20 places make 40
    // buttons.
    EXPECT_EQ(program.Children().size(), 40u);
}

}  // namespace
}  // namespace capitalstest

namespace capitalstest {
namespace {

// A switch user's Setup screen: the continents and the pair count handed over,
// exactly as the teacher's clicks leave them; the StartButton is started by the switch.
TEST(CapitalsSetupBySwitch, TheHandedChoicesAreMadeAndTheSwitchStarts) {
    // Puts the choices into one string, a 0 or 1 for each entry of continentChosen in array order
    // and then the pair count and text size, so a difference in any of them changes the text. It
    // reads the shared state at the moment it is called. With 12 pairs the text ends in "pairs 12
    // size 28".
    const auto continents = [] {
        std::string state = "continents ";
        for (bool chosen : capitals::Capitals().continentChosen) state += chosen ? '1' : '0';
        return state + " pairs " + std::to_string(shell::Matching().pairCount) + " size " +
               std::to_string(shell::Matching().buttonTextSize);
    };
    // The same for Fiftystar, which has no continents to report: 16 pairs give "pairs 16 size 22".
    const auto pairs = [] {
        return "pairs " + std::to_string(shell::Matching().pairCount) + " size " +
               std::to_string(shell::Matching().buttonTextSize);
    };
    // clang-format off
    const switch_setup::Case cases[] = {
        {"Dazedizu", capitals::DazedizuWinMain, {{"GAMES_CONTINENTS", "africa,europe"}, {"GAMES_PAIRS", "12"}},
         {25, 27, 14}, 18, 17, {637, 185}, continents},
        {"Dazedizu, the switch user's defaults", capitals::DazedizuWinMain, {}, {24, 25, 26, 27, 28}, 18, 17,
         {155, 280}, continents},
        {"Fiftystar", capitals::FiftystarWinMain, {{"GAMES_PAIRS", "16"}}, {15}, 18, 17, {155, 210}, pairs},
    };
    // clang-format on
    for (const switch_setup::Case& c : cases) switch_setup::ExpectSetupBySwitch(c);
}

}  // namespace
}  // namespace capitalstest
