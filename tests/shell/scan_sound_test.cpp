// The scan sound: when a turn's tick or spoken caption starts on the tick table, the
// words each kind of caption is spoken as, a pick's cue never cut by it, and
// nothing at all without it.
#include "shell/scan_sound.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "../platform/wav_bytes.h"
#include "platform/core.h"
#include "shell/test_game.h"

namespace shelltest {
namespace {

namespace fs = std::filesystem;

constexpr const char* kScanSoundVariable = "GAMES_SCAN_SOUND";
constexpr const char* kScanStepVariable = "GAMES_SCAN_STEP_MS";

// A 16-bit mono WAV of `ms` of a quiet tone.
void WriteWav(const fs::path& path, int ms) {
    const std::uint32_t frames = 8000u * static_cast<std::uint32_t>(ms) / 1000u;
    std::vector<std::uint8_t> samples;
    for (std::uint32_t i = 0; i < frames; ++i) wavbytes::Put(samples, i % 16 < 8 ? 2000u : 0xF830u, 2);
    wavbytes::Header header;
    header.channels = 1;
    header.rate = 8000;
    wavbytes::WriteFile(path, header, samples.size(), samples);
}

// Every spoken or tick cue played since `from` in the cue log.
std::vector<std::string> ScanCuesSince(std::size_t from) {
    std::vector<std::string> names;
    const auto& log = platform::CueLog();
    for (std::size_t i = from; i < log.size(); ++i) {
        if (log[i].name.rfind("Sounds\\speech\\", 0) == 0 || log[i].name == shell::kCueScanTick) {
            names.push_back(log[i].name);
        }
    }
    return names;
}

class ScanSoundTest : public ShellTest {
protected:
    void TearDown() override {
        unsetenv(kScanSoundVariable);
        unsetenv(kScanStepVariable);
        unsetenv("GAMES_SCANNING");
    }

    static void StartScanned(harness::Program& program, int blinks) {
        program.Click(kScanningBox);
        program.Click(kBlink2 + blinks - 2);
        program.Click(kStart);
        ASSERT_EQ(shell::Shell().screen, shell::Screen::Board);
    }
};

// The scan sound starts with each button's turn - the step that first hides it -
// and at no other step, for every blink count and at the fastest and slowest step.
// A board of three prompts: the turns begin at the end of the settling, then every
// 2 * blinks + 1 steps (hide and show `blinks` times, then the quiet step).
TEST_F(ScanSoundTest, ATurnsSoundStartsAtTheStepThatBeginsIt) {
    for (const char* sound : {"tick", "speak"}) {
        for (const int stepMs : {300, 2000}) {
            for (int blinks = 2; blinks <= 5; ++blinks) {
                SCOPED_TRACE(std::string(sound) + ", " + std::to_string(stepMs) + " ms, " + std::to_string(blinks) +
                             " blinks");
                setenv(kScanSoundVariable, sound, 1);
                setenv(kScanStepVariable, std::to_string(stepMs).c_str(), 1);
                harness::Program program(TestWinMain);
                StartScanned(program, blinks);
                const int turnSteps = 2 * blinks + 1;
                std::size_t seen = platform::CueLog().size();
                program.Advance(shell::kSettleMs - 1);
                EXPECT_TRUE(ScanCuesSince(seen).empty()) << "nothing while the board settles";
                program.Advance(1);
                const std::string pieces[] = {"p0", "p1", "p2", "a0"};
                for (int turn = 0; turn < 4; ++turn) {  // three prompts, then the first answer
                    const std::vector<std::string> heard = ScanCuesSince(seen);
                    const std::string expected = std::string(sound) == "tick"
                                                     ? std::string(shell::kCueScanTick)
                                                     : "Sounds\\speech\\" + pieces[turn] + ".wav";
                    ASSERT_EQ(heard, std::vector<std::string>{expected}) << "turn " << turn;
                    seen = platform::CueLog().size();
                    for (int step = 1; step < turnSteps; ++step) {
                        program.Advance(stepMs);
                        EXPECT_TRUE(ScanCuesSince(seen).empty()) << "turn " << turn << ", step " << step;
                    }
                    program.Advance(stepMs);
                }
            }
        }
    }
}

// Without the preference, and with "off", no turn plays anything: the cue log holds
// only what the board played before.
TEST_F(ScanSoundTest, WithoutItNothingSoundsAsTurnsBegin) {
    for (const char* sound : {static_cast<const char*>(nullptr), "off"}) {
        SCOPED_TRACE(sound != nullptr ? sound : "unset");
        if (sound != nullptr) setenv(kScanSoundVariable, sound, 1);
        harness::Program program(TestWinMain);
        EXPECT_EQ(shell::CurrentScanSound(), shell::ScanSound::Off);
        StartScanned(program, 2);
        const std::size_t before = platform::CueLog().size();
        program.Advance(shell::kSettleMs + 20 * 300);
        EXPECT_EQ(platform::CueLog().size(), before);
        unsetenv(kScanSoundVariable);
    }
}

// A pick's cue is never cut by the next turn's words: they wait for its end and come
// at the first step after it, while that turn lasts. The pick's cue cuts the words.
TEST_F(ScanSoundTest, APicksCueCutsTheWordsAndTheNextTurnWaitsForIt) {
    const fs::path folder = fs::temp_directory_path() / ("scan_sound_test." + std::to_string(getpid()));
    fs::create_directories(folder / "Sounds" / "speech");
    for (const char* piece : {"p0", "p1", "p2", "a0", "a1", "a2"}) {
        WriteWav(folder / "Sounds" / "speech" / (std::string(piece) + ".wav"), 1000);
    }
    WriteWav(folder / "Sounds" / "click.wav", 700);  // a pick's cue longer than a step
    const fs::path was = fs::current_path();
    fs::current_path(folder);
    setenv(kScanSoundVariable, "speak", 1);
    {
        harness::Program program(TestWinMain);
        StartScanned(program, 2);
        program.Advance(shell::kSettleMs);  // P0's turn: its words play for 1 s
        ASSERT_EQ(platform::CueLog().back().name, "Sounds\\speech\\p0.wav");
        ASSERT_GT(GetSoundTimeLeft(), 600u);
        const std::size_t seen = platform::CueLog().size();
        program.PressKey();  // P0 picked: the click cuts the words off
        ASSERT_EQ(platform::CueLog().size(), seen + 1);
        EXPECT_EQ(platform::CueLog().back().name, "Sounds\\click.wav");
        EXPECT_GT(GetSoundTimeLeft(), 600u) << "the click plays whole";
        // A0's turn began with the pick; the click plays for 700 ms: not at the 300 and
        // 600 ms steps, but at the 900 ms one.
        program.Advance(600);
        EXPECT_TRUE(ScanCuesSince(seen).empty());
        EXPECT_EQ(platform::CueLog().back().name, "Sounds\\click.wav");
        program.Advance(300);
        EXPECT_EQ(ScanCuesSince(seen), std::vector<std::string>{"Sounds\\speech\\a0.wav"});
    }
    fs::current_path(was);
    fs::remove_all(folder);
}

// A tick that would come late marks nothing: after a pick's cue it is left out.
TEST_F(ScanSoundTest, ATickIsLeftOutWhileAPicksCuePlays) {
    setenv(kScanSoundVariable, "tick", 1);
    harness::Program program(TestWinMain);
    StartScanned(program, 2);
    program.Advance(shell::kSettleMs);
    const std::size_t seen = platform::CueLog().size();
    program.PressKey();  // a pick: its click (the built-in beep here, 150 ms) plays
    program.Advance(5 * 300 - 1);
    EXPECT_TRUE(ScanCuesSince(seen).empty()) << "the turn that began with the pick has no tick";
    program.Advance(1);
    EXPECT_EQ(ScanCuesSince(seen), std::vector<std::string>{shell::kCueScanTick}) << "the next turn's";
}

struct PhraseCase {
    const char* caption;
    std::vector<std::string> pieces;
};

// Each kind of caption, as the games write it, in the words it is spoken as.
TEST(SpokenPieces, EveryKindOfCaption) {
    const PhraseCase cases[] = {
        {" 7 + 5", {"seven", "plus", "five"}},
        {"12 / 3", {"twelve", "divided by", "three"}},
        {"10 - 4", {"ten", "minus", "four"}},
        {" 9 x 7", {"nine", "times", "seven"}},
        {"100+  1", {"one hundred", "plus", "one"}},
        {"100 - 99", {"one hundred", "minus", "ninety nine"}},
        {"  0 x  0", {"zero", "times", "zero"}},
        {"17 ", {"seventeen"}},
        {"200", {"two hundred"}},
        {"115", {"one hundred and fifteen"}},
        {"40 ", {"forty"}},
        {"7", {"seven"}},
        {"Bogot\xC3\xA1", {"Bogot\xC3\xA1"}},
        {"N.Ireland", {"Northern Ireland"}},
        {"Addis Ababa", {"Addis Ababa"}},
        {"RETURN TO CHOOSER", {"Return to Chooser"}},
        {"I'll go with my choices", {"I'll go with my choices"}},
        {"Twinplus", {"Twinplus"}},
        {"7 + ", {"7 +"}},  // not a sum: read as written
        {"   ", {}},
    };
    for (const PhraseCase& c : cases) {
        EXPECT_EQ(shell::SpokenPieces(c.caption), c.pieces) << "\"" << c.caption << "\"";
    }
    EXPECT_EQ(shell::SpokenPhrase(" 7 + 5"), "seven plus five");
    EXPECT_EQ(shell::SpokenPhrase("12 / 3"), "twelve divided by three");
}

// The file a piece is kept in: a name that is safe in any folder, the same for the
// same words, different for different words.
TEST(SpeechKey, IsAPlainFileNameOfTheWords) {
    const std::pair<const char*, const char*> cases[] = {
        {"divided by", "divided-by"},
        {"Bogot\xC3\xA1", "bogotc3a1"},
        {"S\xC3\xA3o Tom\xC3\xA9", "sc3a3o-tomc3a9"},
        {"I'll go with my choices", "i-ll-go-with-my-choices"},
        {"../../etc/passwd", "etc-passwd"},
        {"Return to Chooser", "return-to-chooser"},
    };
    for (const auto& [words, key] : cases) EXPECT_EQ(shell::SpeechKey(words), key) << words;
    EXPECT_EQ(shell::SpeechCue("divided by"), "Sounds\\speech\\divided-by.wav");
}

}  // namespace
}  // namespace shelltest
