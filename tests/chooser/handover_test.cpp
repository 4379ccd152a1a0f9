// The launcher's handover: the GAMES_* variables read, written and checked.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/handover.h"
#include "platform/report.h"

namespace {

using platform::DisplayMode;
using platform::Handover;

// An environment of its own for each case.
class Variables {
public:
    explicit Variables(std::map<std::string, std::string> values) : values_(std::move(values)) {}
    // The returned function captures this and hands out pointers into values_, so it may be called
    // only while this object lives. A name that is not in the map gives nullptr, the way getenv
    // answers for an unset variable, while a name held with an empty value would give a pointer to
    // an empty string.
    platform::Lookup Lookup() const {
        return [this](const char* name) -> const char* {
            auto it = values_.find(name);
            return it == values_.end() ? nullptr : it->second.c_str();
        };
    }

private:
    std::map<std::string, std::string> values_;
};

// Runs the reader over a made-up environment, so nothing set in the real one can reach a case. The
// named local keeps the strings alive until ReadHandover has returned.
Handover Read(const std::map<std::string, std::string>& values) {
    Variables variables(values);
    return platform::ReadHandover(variables.Lookup());
}

// The reports outlast a single test, so they are cleared first; otherwise a line left by an
// earlier case would make the emptiness check fail.
TEST(Handover, NothingSetIsAGameStartedByHand) {
    platform::ResetReports();
    EXPECT_EQ(Read({}), Handover{});
    EXPECT_TRUE(platform::Reports().empty());
}

// One variable with one value. The pointers are to string literals, which live as long as the
// program, so copying a case into the parameter list is harmless.
struct ValueCase {
    const char* variable;
    const char* value;
    bool accepted;  // false: reported and left unset
};

class HandoverValue : public testing::TestWithParam<ValueCase> {};

// Each value is read on its own; only the accepted ones change the handover, and
// every refused one is named in exactly one report line.
TEST_P(HandoverValue, IsTakenWhenInRangeAndReportedOtherwise) {
    const ValueCase& c = GetParam();
    platform::ResetReports();
    // The lookup answers nullptr for every other name, so a changed field or a report can come
    // only from this one variable.
    const Handover h = Read({{c.variable, c.value}});
    const auto reports = platform::Reports();
    if (c.accepted) {
        // An accepted value must leave a mark that differs from "unset". GAMES_VOLUME=0 is the
        // telling case: a handover that used 0 for "no volume given" would fail here.
        EXPECT_NE(h, Handover{}) << c.variable << "=" << c.value;
        // The message is evaluated only when the check fails, so front() is not called on an empty
        // list.
        EXPECT_TRUE(reports.empty()) << reports.front();
    } else {
        EXPECT_EQ(h, Handover{}) << c.variable << "=" << c.value;
        // ASSERT rather than EXPECT: with no report the test must stop before reports[0] is read.
        ASSERT_EQ(reports.size(), 1u);
        // The report has to quote the variable and the refused text together, for example
        // GAMES_BLINKS="6".
        EXPECT_NE(reports[0].find(std::string(c.variable) + "=\"" + c.value + "\""), std::string::npos) << reports[0];
    }
}

// Numbers are tried at the ends of their range and one step outside: blinks 2 and 5 pass, 1 and 6
// do not. The rest are malformed: a trailing letter (3x), a leading space, a trailing comma in a
// list, and a 20-digit number too large for 64 bits, which must be refused rather than wrapped
// into range.
INSTANTIATE_TEST_SUITE_P(
    Ranges, HandoverValue,
    testing::Values(
        ValueCase{"GAMES_DISPLAY", "fullscreen", true}, ValueCase{"GAMES_DISPLAY", "maximised", true},
        ValueCase{"GAMES_DISPLAY", "maximized", false}, ValueCase{"GAMES_SCANNING", "on", true},
        ValueCase{"GAMES_SCANNING", "yes", false}, ValueCase{"GAMES_BLINKS", "2", true},
        ValueCase{"GAMES_BLINKS", "5", true}, ValueCase{"GAMES_BLINKS", "1", false},
        ValueCase{"GAMES_BLINKS", "6", false}, ValueCase{"GAMES_BLINKS", "3x", false},
        ValueCase{"GAMES_SCAN_STEP_MS", "2000", true}, ValueCase{"GAMES_SCAN_STEP_MS", "299", false},
        ValueCase{"GAMES_SCAN_STEP_MS", "2001", false}, ValueCase{"GAMES_SCAN_STEP_MS", "-300", false},
        ValueCase{"GAMES_SCAN_STEP_MS", "99999999999999999999", false},
        ValueCase{"GAMES_SWITCH_GUARD_MS", "1500", true}, ValueCase{"GAMES_SWITCH_GUARD_MS", "1501", false},
        ValueCase{"GAMES_VOLUME", "0", true}, ValueCase{"GAMES_VOLUME", "101", false},
        ValueCase{"GAMES_VOLUME", " 50", false}, ValueCase{"GAMES_FEEDBACK_ADDRESS", "teacher@school.example", true},
        ValueCase{"GAMES_FEEDBACK_ADDRESS", "no at sign", false},
        ValueCase{"GAMES_FEEDBACK_ADDRESS", "@school.example", false},
        ValueCase{"GAMES_FEEDBACK_ADDRESS", "a-very-long-name-that-runs-past-the-closing-screen@school.example", false},
        ValueCase{"GAMES_CONTINENTS", "africa", true},
        ValueCase{"GAMES_CONTINENTS", "all-but-easy,africa,america,europe,asia", true},
        ValueCase{"GAMES_CONTINENTS", "africa,atlantis", false}, ValueCase{"GAMES_CONTINENTS", "africa,", false},
        ValueCase{"GAMES_PAIRS", "16", true}, ValueCase{"GAMES_PAIRS", "14", false},
        ValueCase{"GAMES_BIGGEST_FIRST", "100", true}, ValueCase{"GAMES_BIGGEST_SECOND", "5", true},
        ValueCase{"GAMES_BIGGEST_SECOND", "7", false}, ValueCase{"GAMES_SUMS", "9", true},
        ValueCase{"GAMES_SUMS", "10", false}, ValueCase{"GAMES_TABLES", "2,5,10", true},
        ValueCase{"GAMES_TABLES", "7", true}, ValueCase{"GAMES_TABLES", "1,2", false},
        ValueCase{"GAMES_TABLES", "11", false}, ValueCase{"GAMES_TABLES", "2;5", false},
        ValueCase{"GAMES_TARGET", "5", true}, ValueCase{"GAMES_TARGET", "20", true},
        ValueCase{"GAMES_TARGET", "21", false}, ValueCase{"GAMES_TARGET", "4", false}));

// Words must match whole and in case: "Frame" is refused, and so is "yellow", although
// "yellow-black" begins with it. Each instantiation of HandoverValue needs a prefix of its own.
INSTANTIATE_TEST_SUITE_P(
    Highlight, HandoverValue,
    testing::Values(ValueCase{"GAMES_HIGHLIGHT", "frame", true}, ValueCase{"GAMES_HIGHLIGHT", "Frame", false},
                    ValueCase{"GAMES_HIGHLIGHT_COLOUR", "red", true},
                    ValueCase{"GAMES_HIGHLIGHT_COLOUR", "yellow-black", true},
                    ValueCase{"GAMES_HIGHLIGHT_COLOUR", "yellow", false}, ValueCase{"GAMES_HIGHLIGHT_WIDTH", "4", true},
                    ValueCase{"GAMES_HIGHLIGHT_WIDTH", "16", true}, ValueCase{"GAMES_HIGHLIGHT_WIDTH", "3", false},
                    ValueCase{"GAMES_HIGHLIGHT_WIDTH", "17", false}));

// The on-variables take only the word "on"; "1" and "yes" are reported, not read as true.
INSTANTIATE_TEST_SUITE_P(
    SwitchTiming, HandoverValue,
    testing::Values(ValueCase{"GAMES_SWITCHES", "2", true}, ValueCase{"GAMES_SWITCHES", "0", false},
                    ValueCase{"GAMES_SWITCHES", "3", false}, ValueCase{"GAMES_HOLD_MS", "100", true},
                    ValueCase{"GAMES_HOLD_MS", "2000", true}, ValueCase{"GAMES_HOLD_MS", "2001", false},
                    ValueCase{"GAMES_COUNT_ON_RELEASE", "on", true}, ValueCase{"GAMES_COUNT_ON_RELEASE", "1", false},
                    ValueCase{"GAMES_FIRST_TURN_STEPS", "5", true}, ValueCase{"GAMES_FIRST_TURN_STEPS", "6", false},
                    ValueCase{"GAMES_REST_AFTER_LOOPS", "1", true}, ValueCase{"GAMES_REST_AFTER_LOOPS", "10", true},
                    ValueCase{"GAMES_REST_AFTER_LOOPS", "11", false}, ValueCase{"GAMES_IGNORED_CUE", "on", true},
                    ValueCase{"GAMES_IGNORED_CUE", "yes", false}));

// Sets all the fields that can be handed over, 16 here and 7 in choices, then goes from struct to
// NAME=value entries to map and back to a struct.
TEST(Handover, WrittenEntriesReadBackToTheSameHandover) {
    Handover h;
    h.display = DisplayMode::Fullscreen;
    h.scanningOn = true;
    h.blinkCount = 3;
    h.scanStepMs = 900;
    h.switchGuardMs = 400;
    // Zero is a real setting, so it must still be written out; if it were skipped as unset, the
    // count below would be 22.
    h.volumePercent = 0;
    h.highlight = 1;
    h.highlightColour = 3;
    h.highlightWidth = 12;
    h.switches = 2;
    h.holdMs = 700;
    h.countOnRelease = true;
    h.firstTurnSteps = 3;
    h.restAfterLoops = 4;
    h.ignoredCue = true;
    h.feedbackAddress = "it@school.example";
    // Bits 1, 2 and 4 are set, and they come out below as africa, america and asia.
    h.choices.continents = 0b10110;
    h.choices.pairCount = 12;
    h.choices.biggestFirst = 50;
    h.choices.biggestSecond = 5;
    h.choices.sumCount = 20;
    h.choices.tables = platform::TableBit(3) | platform::TableBit(10);
    h.choices.target = 17;
    std::map<std::string, std::string> values;
    for (const std::string& entry : platform::HandoverEnvironment(h)) {
        EXPECT_TRUE(platform::IsHandoverEntry(entry.c_str())) << entry;
        // Splits at the first equals sign, so a value containing another one would stay whole.
        const auto eq = entry.find('=');
        values[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    // The map keeps one value for each name, so a repeated name would lower this count. It is
    // checked before the lookups below because operator[] adds an empty entry for a missing name.
    EXPECT_EQ(values.size(), 23u);
    EXPECT_EQ(values["GAMES_SWITCHES"], "2");
    EXPECT_EQ(values["GAMES_COUNT_ON_RELEASE"], "on");
    EXPECT_EQ(values["GAMES_REST_AFTER_LOOPS"], "4");
    EXPECT_EQ(values["GAMES_HIGHLIGHT"], "frame");
    EXPECT_EQ(values["GAMES_HIGHLIGHT_COLOUR"], "yellow-black");
    EXPECT_EQ(values["GAMES_CONTINENTS"], "africa,america,asia");
    EXPECT_EQ(values["GAMES_TABLES"], "3,10");
    EXPECT_EQ(Read(values), h);
    EXPECT_TRUE(platform::HandoverEnvironment(Handover{}).empty()) << "nothing set, nothing handed over";
}

// A switch user's game makes every choice the Setup screen would ask for: what was
// handed over, and the defaults elsewhere, which every start button accepts.
TEST(Handover, ASwitchUsersChoicesFallBackToDefaultsTheStartButtonsAccept) {
    const platform::SetupChoices defaults = platform::SwitchUserChoices();
    EXPECT_EQ(defaults.continents, platform::kAllContinents);
    EXPECT_EQ(defaults.tables, platform::TableBit(2) | platform::TableBit(5) | platform::TableBit(10));
    // The product is zero as soon as one factor is, so this single check shows that all five
    // numbers are set.
    EXPECT_NE(defaults.pairCount * defaults.biggestFirst * defaults.biggestSecond * defaults.sumCount * defaults.target,
              0);
    EXPECT_EQ(platform::WithSwitchUserChoices({}), defaults);

    platform::SetupChoices handed;
    handed.tables = platform::TableBit(7);
    handed.target = 20;
    platform::SetupChoices expected = defaults;
    // Handed-over tables replace the default set and are not merged with it: the result is 7
    // alone, not 2, 5, 7 and 10.
    expected.tables = handed.tables;
    expected.target = 20;
    EXPECT_EQ(platform::WithSwitchUserChoices(handed), expected);
}

TEST(Handover, OnlyItsOwnVariablesAreHandoverEntries) {
    EXPECT_TRUE(platform::IsHandoverEntry("GAMES_VOLUME=3"));
    // The name must match right up to the equals sign; sharing the first twelve characters is not
    // enough.
    EXPECT_FALSE(platform::IsHandoverEntry("GAMES_VOLUMEX=3"));
    EXPECT_FALSE(platform::IsHandoverEntry("GAMES_SCALE=2")) << "the display scale is not the launcher's";
    EXPECT_FALSE(platform::IsHandoverEntry("HOME=/root"));
    EXPECT_TRUE(platform::IsHandoverEntry("GAMES_TABLES=2"));
    EXPECT_TRUE(platform::IsHandoverEntry("GAMES_TARGET=9"));
}

TEST(Handover, VolumeScalesEverySample) {
    platform::Pcm pcm;
    pcm.samples = {32767, -32768, 1000, -3};
    // Halves are cut towards zero: 32767 gives 16383.5 and so 16383, and -3 gives -1.5 and so -1,
    // where rounding down would give -2. The two extremes also show that the multiplication must
    // not overflow 16 bits.
    EXPECT_EQ(platform::ScaledPcm(pcm, 50).samples, (std::vector<std::int16_t>{16383, -16384, 500, -1}));
    // Volume 0 silences the samples but keeps all four, so the sound's length is unchanged.
    EXPECT_EQ(platform::ScaledPcm(pcm, 0).samples, (std::vector<std::int16_t>{0, 0, 0, 0}));
}

}  // namespace
