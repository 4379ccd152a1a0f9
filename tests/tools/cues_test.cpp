// The synthesised sound cues: valid 16-bit PCM WAV files that our player reads,
// short, normalised without clipping, starting and ending in silence, all different.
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
#include <ostream>
#include <string>
#include <vector>

#include "cuegen/cues.h"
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

const std::vector<std::string> kExpectedFiles = {"success2.wav", "click.wav", "success1.wav", "fail.wav",
                                                 "ting.wav",     "yes.wav",   "continent.wav", "table.wav"};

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
    double minMs;
    double maxMs;
};
void PrintTo(const LengthCase& length, std::ostream* out) { *out << length.file; }

class CueLength : public ::testing::TestWithParam<LengthCase> {};

// Short enough that the next choice's cue rarely has to cut it off.
TEST_P(CueLength, StaysWithinItsLength) {
    const double ms = Milliseconds(cues::SynthesizeCue(GetParam().file));
    EXPECT_GE(ms, GetParam().minMs);
    EXPECT_LT(ms, GetParam().maxMs);
}

INSTANTIATE_TEST_SUITE_P(Cues, CueLength,
                         ::testing::Values(LengthCase{"click.wav", 15, 60}, LengthCase{"ting.wav", 250, 600},
                                           LengthCase{"fail.wav", 300, 600}, LengthCase{"yes.wav", 600, 1000},
                                           LengthCase{"success1.wav", 400, 800},
                                           LengthCase{"success2.wav", 500, 900},
                                           LengthCase{"continent.wav", 250, 600},
                                           LengthCase{"table.wav", 250, 600}),
                         [](const auto& info) {
                             std::string name = info.param.file;
                             return name.substr(0, name.find('.'));
                         });

TEST(CueLevels, EveryCuePeaksAtMinus3DbfsAndStartsAndEndsInSilence) {
    EXPECT_NEAR(20.0 * std::log10(cues::kCuePeak / 32767.0), -3.0, 0.01);
    for (const std::string& name : kExpectedFiles) {
        SCOPED_TRACE(name);
        const std::vector<std::int16_t> cue = cues::SynthesizeCue(name);
        ASSERT_GT(cue.size(), 100u);
        const auto [low, high] = std::minmax_element(cue.begin(), cue.end());
        EXPECT_EQ(std::max<int>(*high, -*low), cues::kCuePeak);
        EXPECT_GT(*low, -32768);  // never clipped
        EXPECT_LT(*high, 32767);
        // Soft edges, no click: the sound rises from silence (the first tenth of a
        // millisecond stays low) and has faded out by its last millisecond.
        for (std::size_t i = 0; i < cues::kCueRate / 10000; ++i) {
            EXPECT_LT(std::abs(cue[i]), cues::kCuePeak / 4) << "start, sample " << i;
        }
        for (std::size_t i = 0; i < cues::kCueRate / 1000; ++i) {
            EXPECT_LT(std::abs(cue[cue.size() - 1 - i]), cues::kCuePeak / 100) << "end, sample " << i;
        }
        EXPECT_EQ(cue.front(), 0);
        EXPECT_EQ(cue.back(), 0);
    }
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
            const double similarity =
                Correlation(cues::SynthesizeCue(kExpectedFiles[i]), cues::SynthesizeCue(kExpectedFiles[j]));
            EXPECT_LT(std::fabs(similarity), 0.5) << kExpectedFiles[i] << " and " << kExpectedFiles[j];
        }
    }
}

TEST(CueCharacter, FailIsTheLowestCueAndTingAmongTheBrightest) {
    double failRate = CrossingRate(cues::SynthesizeCue("fail.wav"));
    double tingRate = CrossingRate(cues::SynthesizeCue("ting.wav"));
    for (const std::string& name : kExpectedFiles) {
        const double rate = CrossingRate(cues::SynthesizeCue(name));
        if (name != "fail.wav") {
            EXPECT_GT(rate, failRate) << name;
        }
        if (name != "ting.wav" && name != "click.wav") {
            EXPECT_LT(rate, tingRate) << name;
        }
    }
    EXPECT_LT(failRate, 400.0);
}

TEST(CueCharacter, AnUnknownNameGivesNoSamples) { EXPECT_TRUE(cues::SynthesizeCue("nothing.wav").empty()); }

}  // namespace
