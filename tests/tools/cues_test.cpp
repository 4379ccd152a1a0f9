// The synthesised sound cues: valid 16-bit PCM WAV files that our player reads,
// short, matched in loudness without clipping, starting and ending in silence, all
// different.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "cuegen/cues.h"
#include "cuegen/loudness.h"
#include "platform/backend.h"
#include "platform/sound.h"

namespace {

namespace fs = std::filesystem;

std::uint32_t ReadLE(const std::vector<std::uint8_t>& bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) {
        value = (value << 8) | bytes.at(at + static_cast<std::size_t>(i));
    }
    return value;
}

std::string Tag(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return std::string(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                       bytes.begin() + static_cast<std::ptrdiff_t>(at + 4));
}

std::vector<std::uint8_t> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

double Milliseconds(const std::vector<std::int16_t>& samples) {
    return 1000.0 * static_cast<double>(samples.size()) / cues::kCueRate;
}

// Sign changes per second: a rough measure of how high a cue sounds.
double CrossingRate(const std::vector<std::int16_t>& samples) {
    int crossings = 0;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        crossings += (samples[i - 1] < 0) != (samples[i] < 0);
    }
    return crossings * 1000.0 / Milliseconds(samples) / 2.0;
}

const std::vector<std::string> kExpectedFiles = {"success2.wav", "click.wav", "success1.wav",  "fail.wav",
                                                 "ting.wav",     "yes.wav",   "continent.wav", "table.wav",
                                                 "notnow.wav",   "rest.wav"};
// The cues that answer a choice, at the suite's level; the others are soft.
const std::vector<std::string> kChoiceCues(kExpectedFiles.begin(), kExpectedFiles.begin() + 8);
const std::vector<std::string> kSoftCues = {"notnow.wav", "rest.wav"};

TEST(CueFiles, TheToolWritesEveryCueAsMono16BitPcmWav) {
    std::string pattern = (fs::temp_directory_path() / "cues_test.XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path folder = fs::path(pattern) / "Sounds";  // created by the tool
    std::string why;
    ASSERT_TRUE(cues::WriteCueFiles(folder.string(), why)) << why;

    EXPECT_EQ(cues::CueFileNames(), kExpectedFiles);
    for (const std::string& name : kExpectedFiles) {
        SCOPED_TRACE(name);
        const std::vector<std::uint8_t> bytes = ReadFile(folder / name);
        ASSERT_GE(bytes.size(), 44u);
        EXPECT_EQ(Tag(bytes, 0), "RIFF");
        EXPECT_EQ(ReadLE(bytes, 4, 4), bytes.size() - 8);
        EXPECT_EQ(Tag(bytes, 8), "WAVE");
        EXPECT_EQ(Tag(bytes, 12), "fmt ");
        EXPECT_EQ(ReadLE(bytes, 16, 4), 16u);
        EXPECT_EQ(ReadLE(bytes, 20, 2), 1u) << "PCM";
        EXPECT_EQ(ReadLE(bytes, 22, 2), 1u) << "channels";
        EXPECT_EQ(ReadLE(bytes, 24, 4), 44100u) << "rate";
        EXPECT_EQ(ReadLE(bytes, 28, 4), 44100u * 2) << "bytes per second";
        EXPECT_EQ(ReadLE(bytes, 32, 2), 2u) << "block";
        EXPECT_EQ(ReadLE(bytes, 34, 2), 16u) << "bits";
        EXPECT_EQ(Tag(bytes, 36), "data");
        ASSERT_EQ(ReadLE(bytes, 40, 4), bytes.size() - 44);
        // The file holds exactly the cue, and a second synthesis gives the same samples.
        const std::vector<std::int16_t> cue = cues::SynthesizeCue(name);
        ASSERT_EQ(cue.size() * 2, bytes.size() - 44);
        for (std::size_t i = 0; i < cue.size(); ++i) {
            ASSERT_EQ(static_cast<std::int16_t>(ReadLE(bytes, 44 + 2 * i, 2)), cue[i]) << "sample " << i;
        }

        // Our own player reads it: the same length in the device format.
        platform::Pcm pcm;
        ASSERT_TRUE(platform::DecodeWav((folder / name).string(), pcm, why)) << why;
        EXPECT_EQ(static_cast<std::size_t>(pcm.frames()), cue.size() * platform::kAudioRate / cues::kCueRate);
    }
    fs::remove_all(pattern);
}

TEST(CueFiles, AnUnwritableFolderIsReportedByName) {
    std::string why;
    EXPECT_FALSE(cues::WriteCueFiles("/proc/no-cues-here/Sounds", why));
    EXPECT_NE(why.find("/proc/no-cues-here/Sounds"), std::string::npos) << why;
}

struct LengthCase {
    const char* file;
    double ms;
};
void PrintTo(const LengthCase& length, std::ostream* out) { *out << length.file; }

class CueLength : public ::testing::TestWithParam<LengthCase> {};

// The lengths the games were timed with, short enough that the next choice's cue
// rarely has to cut one off; levelling the loudness must not change them.
TEST_P(CueLength, KeepsItsLength) {
    const double ms = Milliseconds(cues::SynthesizeCue(GetParam().file));
    EXPECT_NEAR(ms, GetParam().ms, 0.05);
}

INSTANTIATE_TEST_SUITE_P(Cues, CueLength,
                         ::testing::Values(LengthCase{"click.wav", 40}, LengthCase{"ting.wav", 400},
                                           LengthCase{"fail.wav", 420}, LengthCase{"yes.wav", 800},
                                           LengthCase{"success1.wav", 600}, LengthCase{"success2.wav", 700},
                                           LengthCase{"continent.wav", 400}, LengthCase{"table.wav", 400}),
                         [](const auto& info) {
                             std::string name = info.param.file;
                             return name.substr(0, name.find('.'));
                         });

TEST(CueLevels, NoCueClipsAndEveryCueStartsAndEndsInSilence) {
    const int ceiling = static_cast<int>(32768 * std::pow(10.0, -1.0 / 20.0));  // -1 dBFS of headroom
    for (const std::string& name : kExpectedFiles) {
        SCOPED_TRACE(name);
        const std::vector<std::int16_t> cue = cues::SynthesizeCue(name);
        ASSERT_GT(cue.size(), 100u);
        const auto [low, high] = std::minmax_element(cue.begin(), cue.end());
        const int peak = std::max<int>(*high, -*low);
        EXPECT_LE(peak, ceiling);
        EXPECT_GT(peak, ceiling / 10) << "barely audible";
        // Soft edges, no click: the sound rises from silence (the first tenth of a
        // millisecond stays low) and has faded out by its last millisecond.
        for (std::size_t i = 0; i < cues::kCueRate / 10000; ++i) {
            EXPECT_LT(std::abs(cue[i]), peak / 4) << "start, sample " << i;
        }
        for (std::size_t i = 0; i < cues::kCueRate / 1000; ++i) {
            EXPECT_LT(std::abs(cue[cue.size() - 1 - i]), peak / 100) << "end, sample " << i;
        }
        EXPECT_EQ(cue.front(), 0);
        EXPECT_EQ(cue.back(), 0);
    }
}

// ---- Loudness ---------------------------------------------------------------------

std::vector<double> Sine(double hertz, double dbfs, int rate, double seconds) {
    std::vector<double> samples(static_cast<std::size_t>(rate * seconds));
    const double amplitude = std::pow(10.0, dbfs / 20.0);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = amplitude * std::sin(2.0 * 3.14159265358979323846 * hertz * static_cast<double>(i) / rate);
    }
    return samples;
}

struct MeterCase {
    double hertz;
    double dbfs;
    int rate;
    double lkfs;  // what a broadcast loudness meter reads
    double tolerance;
};

// The meter's reference points: a full-scale 997 Hz sine reads -3.01 LKFS at any
// rate; the shelf adds close to 4 dB above a few kilohertz (0.7 of which the
// meter's offset takes back), the low cut takes about 14 dB off at 20 Hz.
TEST(CueLoudnessMeter, ReadsSinesAsTheLoudnessMetersDo) {
    // clang-format off
    const MeterCase cases[] = {
        // hertz  dBFS   rate     LKFS   tolerance
        {997,     0,     44100,  -3.01,  0.02},
        {997,     -20,   44100,  -23.01, 0.02},
        {997,     0,     48000,  -3.01,  0.02},
        {10000,   0,     44100,  0.3,    0.3},
        {20,      0,     44100,  -17.0,  0.5},
    };
    // clang-format on
    for (const MeterCase& c : cases) {
        const double lkfs = cues::IntegratedLoudness(Sine(c.hertz, c.dbfs, c.rate, 1.0), c.rate);
        EXPECT_NEAR(lkfs, c.lkfs, c.tolerance) << c.hertz << " Hz at " << c.dbfs << " dBFS, " << c.rate << " Hz rate";
    }
}

TEST(CueLoudnessMeter, MeasuresOnlyTheSoundingPart) {
    const std::vector<double> tone = Sine(997, -10, cues::kCueRate, 0.2);
    std::vector<double> padded(cues::kCueRate / 2, 0.0);  // silence before and after the tone
    padded.insert(padded.end(), tone.begin(), tone.end());
    padded.insert(padded.end(), cues::kCueRate / 2, 0.0);
    const cues::Span span = cues::SoundingPart(padded);
    EXPECT_NEAR(static_cast<double>(span.first), cues::kCueRate / 2, 2.0);
    EXPECT_NEAR(static_cast<double>(span.end - span.first), static_cast<double>(tone.size()), 2.0);
    EXPECT_NEAR(cues::IntegratedLoudness(padded, cues::kCueRate), cues::IntegratedLoudness(tone, cues::kCueRate), 0.05);
    EXPECT_EQ(cues::IntegratedLoudness(std::vector<double>(100, 0.0), cues::kCueRate),
              -std::numeric_limits<double>::infinity());
}

TEST(CueLoudness, EveryCueIsWithinOneLuOfTheSuitesLevel) {
    double quietest = 0.0, loudest = -100.0;
    for (const std::string& name : kChoiceCues) {
        const double lkfs = cues::CueLoudness(cues::SynthesizeCue(name));
        EXPECT_NEAR(lkfs, cues::kCueLoudness, cues::kCueLoudnessSpread + 0.02) << name;
        quietest = std::min(quietest, lkfs);
        loudest = std::max(loudest, lkfs);
    }
    EXPECT_LE(loudest - quietest, 2.0 * cues::kCueLoudnessSpread + 0.02);
}

// An ignored press and a rest are heard, but softer than any choice's cue.
TEST(CueLoudness, TheSoftCuesAreWellBelowEveryChoicesCue) {
    double quietest = 0.0;
    for (const std::string& name : kChoiceCues)
        quietest = std::min(quietest, cues::CueLoudness(cues::SynthesizeCue(name)));
    for (const std::string& name : kSoftCues) {
        const double lkfs = cues::CueLoudness(cues::SynthesizeCue(name));
        EXPECT_NEAR(lkfs, cues::kCueLoudness + cues::kSoftCueLu, 0.05) << name;
        EXPECT_LE(lkfs, quietest - 6.0) << name;
    }
}

TEST(CueLoudness, TheMismatchIsAboutTwoLuSofterThanTheRewards) {
    const double fail = cues::CueLoudness(cues::SynthesizeCue("fail.wav"));
    for (const char* reward : {"ting.wav", "success1.wav"}) {
        const double difference = cues::CueLoudness(cues::SynthesizeCue(reward)) - fail;
        EXPECT_GE(difference, 1.5) << reward;
        EXPECT_LE(difference, 2.5) << reward;
    }
}

// The share of a cue's energy below `hertz`, from its discrete Fourier transform.
double EnergyShareBelow(const std::vector<std::int16_t>& cue, double hertz) {
    const std::size_t n = cue.size();
    const auto bins = static_cast<std::size_t>(hertz * static_cast<double>(n) / cues::kCueRate);
    double total = 0.0;
    for (std::int16_t x : cue) total += static_cast<double>(x) * x;
    double below = 0.0;
    for (std::size_t k = 0; k <= bins; ++k) {
        // Goertzel's recurrence for bin k.
        const double w = 2.0 * 3.14159265358979323846 * static_cast<double>(k) / static_cast<double>(n);
        const double coefficient = 2.0 * std::cos(w);
        double s1 = 0.0, s2 = 0.0;
        for (std::int16_t x : cue) {
            const double s0 = x + coefficient * s1 - s2;
            s2 = s1;
            s1 = s0;
        }
        const double power = s1 * s1 + s2 * s2 - coefficient * s1 * s2;  // |X_k|^2
        below += (k == 0 ? 1.0 : 2.0) * power;                           // a real signal's bin k mirrors bin n - k
    }
    return below / (static_cast<double>(n) * total);
}

// Small whiteboard and laptop speakers hardly play below 400 Hz: the mismatch,
// which must be heard, keeps its energy above that.
TEST(CueCharacter, FailSoundsWhereSmallSpeakersPlay) {
    EXPECT_LT(EnergyShareBelow(cues::SynthesizeCue("fail.wav"), 400.0), 0.02);
    EXPECT_GT(EnergyShareBelow(cues::SynthesizeCue("success2.wav"), 400.0), 0.1) << "the measure sees a 392 Hz note";
}

// Correlation of two cues over the longer one's length, the shorter padded with silence.
double Correlation(const std::vector<std::int16_t>& a, const std::vector<std::int16_t>& b) {
    double ab = 0.0, aa = 0.0, bb = 0.0;
    for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        const double x = i < a.size() ? a[i] : 0.0;
        const double y = i < b.size() ? b[i] : 0.0;
        ab += x * y;
        aa += x * x;
        bb += y * y;
    }
    return ab / std::sqrt(aa * bb);
}

TEST(CueCharacter, EveryCueSoundsDifferentFromEveryOther) {
    for (std::size_t i = 0; i < kExpectedFiles.size(); ++i) {
        for (std::size_t j = i + 1; j < kExpectedFiles.size(); ++j) {
            const double similarity = Correlation(cues::SynthesizeCue(kExpectedFiles[i]),
                                                  cues::SynthesizeCue(kExpectedFiles[j]));
            EXPECT_LT(std::fabs(similarity), 0.5) << kExpectedFiles[i] << " and " << kExpectedFiles[j];
        }
    }
}

TEST(CueCharacter, FailSoundsLowerThanEveryRewardAndTingAmongTheBrightest) {
    const double failRate = CrossingRate(cues::SynthesizeCue("fail.wav"));
    const double tingRate = CrossingRate(cues::SynthesizeCue("ting.wav"));
    for (const char* reward : {"success1.wav", "ting.wav", "yes.wav"}) {
        EXPECT_GT(CrossingRate(cues::SynthesizeCue(reward)), failRate) << reward;
    }
    for (const std::string& name : kExpectedFiles) {
        if (name != "ting.wav" && name != "click.wav") {
            EXPECT_LT(CrossingRate(cues::SynthesizeCue(name)), tingRate) << name;
        }
    }
}

TEST(CueCharacter, AnUnknownNameGivesNoSamples) { EXPECT_TRUE(cues::SynthesizeCue("nothing.wav").empty()); }

}  // namespace
