// PlaySoundA: finding the cue file, decoding and converting it, the default beep.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "cue_files.h"
#include "platform/core.h"
#include "platform/sound.h"
#include "platform/winapi.h"

namespace {

namespace fs = std::filesystem;
using cuefiles::kDeviceFormat;
using cuefiles::WriteWav;
using platform::Pcm;

void WriteText(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

constexpr DWORD kCueFlags = SND_FILENAME | SND_ASYNC;

using SoundTest = cuefiles::CueFileTest;

TEST_F(SoundTest, BackslashNameIsFoundInTheCurrentDirectory) {
    WriteWav("Sounds/x.wav", kDeviceFormat, 441, 1000);

    EXPECT_EQ(PlaySoundA("Sounds\\x.wav", nullptr, kCueFlags), TRUE);

    ASSERT_EQ(platform::CueLog().size(), 1u);
    const platform::CueRecord& cue = platform::CueLog()[0];
    EXPECT_EQ(cue.name, "Sounds\\x.wav");
    EXPECT_EQ(cue.path, "Sounds/x.wav");
    EXPECT_TRUE(cue.found);
    ASSERT_EQ(Played().size(), 1u);
    // Already in the device format: played exactly as stored.
    EXPECT_EQ(Played()[0].samples, std::vector<std::int16_t>(441 * 2, 1000));
}

TEST_F(SoundTest, LowRateMonoByteWavIsConvertedToTheDeviceFormat) {
    // 100 ms at 22050 Hz, mono, unsigned 8-bit; 192 is half of full scale.
    WriteWav("Sounds/low.wav", {22050, 1, 8}, 2205, 192);

    PlaySoundA("Sounds\\low.wav", nullptr, kCueFlags);

    ASSERT_EQ(Played().size(), 1u);
    const Pcm& pcm = Played()[0];
    EXPECT_NEAR(pcm.frames(), 4410, 8);  // twice the frames at twice the rate
    ASSERT_EQ(pcm.samples.size() % 2, 0u);
    for (int frame = 100; frame < pcm.frames() - 100; ++frame) {  // away from the resampler's edges
        SCOPED_TRACE(frame);
        EXPECT_EQ(pcm.samples[2 * frame], pcm.samples[2 * frame + 1]);  // mono into both channels
        ASSERT_NEAR(pcm.samples[2 * frame], 16384, 300);
    }
}

struct FallbackCase {
    const char* what;
    const char* fileContent;  // nullptr: no file at all
};

class SoundFallbackTest : public SoundTest, public ::testing::WithParamInterface<FallbackCase> {};

TEST_P(SoundFallbackTest, PlaysTheDefaultSound) {
    const std::string unique = "Sounds/cue-" + std::to_string(getpid()) + ".wav";
    if (GetParam().fileContent != nullptr) {
        WriteText(unique, GetParam().fileContent);
    }
    std::string name = unique;
    std::replace(name.begin(), name.end(), '/', '\\');

    EXPECT_EQ(PlaySoundA(name.c_str(), nullptr, kCueFlags), TRUE);

    ASSERT_EQ(platform::CueLog().size(), 1u);
    EXPECT_FALSE(platform::CueLog()[0].found);
    EXPECT_EQ(platform::CueLog()[0].path, unique);
    ASSERT_EQ(Played().size(), 1u);
    EXPECT_FALSE(Played()[0].samples.empty());
    EXPECT_EQ(Played()[0].samples, platform::DefaultSoundPcm().samples);
}

INSTANTIATE_TEST_SUITE_P(Unplayable, SoundFallbackTest,
                         ::testing::Values(FallbackCase{"missing", nullptr}, FallbackCase{"empty", ""},
                                           FallbackCase{"garbage", "this is not a sound at all"},
                                           FallbackCase{"truncated_header", "RIFF"}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(SoundTest, NoDefaultFlagPlaysSilenceForAMissingFile) {
    EXPECT_EQ(PlaySoundA("Sounds\\nothing-here.wav", nullptr, SND_FILENAME | SND_ASYNC | SND_NODEFAULT), FALSE);
    ASSERT_EQ(Played().size(), 1u);
    EXPECT_TRUE(Played()[0].samples.empty());  // stops what plays, starts nothing
}

TEST_F(SoundTest, EveryCueIsHandedOnSoTheLastOneIsHeard) {
    WriteWav("Sounds/click.wav", kDeviceFormat, 100, 7);
    WriteWav("Sounds/ting.wav", kDeviceFormat, 200, -9);

    PlaySoundA("Sounds\\click.wav", nullptr, kCueFlags);
    PlaySoundA("Sounds\\ting.wav", nullptr, kCueFlags);

    ASSERT_EQ(Played().size(), 2u);
    EXPECT_EQ(Played()[0].frames(), 100);
    EXPECT_EQ(Played()[1].frames(), 200);
    EXPECT_EQ(Played()[1].samples[0], -9);
    ASSERT_EQ(platform::CueLog().size(), 2u);
    EXPECT_EQ(platform::CueLog()[1].name, "Sounds\\ting.wav");
}

// A clock that moves on by a millisecond at every reading, as a real one can
// between any two readings.
class TickingBackend : public cuefiles::RecordingBackend {
public:
    std::uint64_t NowMs() override { return ++now; }
    std::uint64_t now = 10000;
};

// What plays is told by its end, which stays the same however often it is asked; an
// end made again from the clock and the time left moves with the clock.
TEST_F(SoundTest, ASoundsEndTickIsTheSameAtEveryAskWhileTheClockMovesOn) {
    static TickingBackend ticking;  // outlives the test: the core may keep pointing at it
    ticking.now = 10000;
    platform::SetBackend(&ticking);
    WriteWav("Sounds/long.wav", kDeviceFormat, kDeviceFormat.rate, 100);  // a second
    ASSERT_EQ(PlaySoundA("Sounds\\long.wav", nullptr, kCueFlags), TRUE);
    const DWORD endsAt = GetSoundEndTick();
    EXPECT_NE(endsAt, 0u);
    for (int ask = 0; ask < 5; ++ask) EXPECT_EQ(GetSoundEndTick(), endsAt) << "ask " << ask;
    EXPECT_NE(GetTickCount() + GetSoundTimeLeft(), endsAt) << "made again from two readings, it moved";
    ticking.now = endsAt;
    EXPECT_EQ(GetSoundEndTick(), 0u) << "ended";
    ASSERT_EQ(PlaySoundA("Sounds\\long.wav", nullptr, kCueFlags), TRUE);
    PlaySoundA(nullptr, nullptr, 0);
    EXPECT_EQ(GetSoundEndTick(), 0u) << "stopped";
    platform::SetBackend(&Recorder());
}

TEST_F(SoundTest, DecodedCuesAreKeptUntilReset) {
    WriteWav("Sounds/click.wav", kDeviceFormat, 100, 7);
    PlaySoundA("Sounds\\click.wav", nullptr, kCueFlags);
    fs::remove("Sounds/click.wav");

    PlaySoundA("Sounds\\click.wav", nullptr, kCueFlags);  // from the cache
    EXPECT_EQ(Played().back().frames(), 100);
    EXPECT_TRUE(platform::CueLog().back().found);

    platform::ResetSound();
    EXPECT_TRUE(platform::CueLog().empty());
    PlaySoundA("Sounds\\click.wav", nullptr, kCueFlags);
    EXPECT_FALSE(platform::CueLog().back().found);
    EXPECT_EQ(Played().back().samples, platform::DefaultSoundPcm().samples);
}

TEST_F(SoundTest, FileBesideTheExecutableIsFoundWhenTheCurrentDirectoryHasNone) {
    const fs::path exeFolder = fs::read_symlink("/proc/self/exe").parent_path();
    const std::string file = "beside-" + std::to_string(getpid()) + ".wav";
    const fs::path beside = exeFolder / "Sounds" / file;
    const bool hadFolder = fs::exists(exeFolder / "Sounds");
    WriteWav(beside, kDeviceFormat, 50, 3);

    PlaySoundA(("Sounds\\" + file).c_str(), nullptr, kCueFlags);

    fs::remove(beside);
    if (!hadFolder) {
        std::error_code ignored;
        fs::remove(exeFolder / "Sounds", ignored);  // only if empty
    }
    ASSERT_EQ(platform::CueLog().size(), 1u);
    EXPECT_TRUE(platform::CueLog()[0].found);
    EXPECT_EQ(platform::CueLog()[0].path, beside.string());
    EXPECT_EQ(Played().back().frames(), 50);
}

TEST(DefaultSound, IsAShortSoftBeepWithoutClicks) {
    const Pcm& beep = platform::DefaultSoundPcm();
    const double seconds = static_cast<double>(beep.frames()) / platform::kAudioRate;
    EXPECT_GT(seconds, 0.1);
    EXPECT_LT(seconds, 0.25);
    const auto [low, high] = std::minmax_element(beep.samples.begin(), beep.samples.end());
    EXPECT_GT(*high, 3000);   // audible
    EXPECT_LT(*high, 20000);  // soft, far from clipping
    EXPECT_GT(*low, -20000);
    // Fades in and out.
    EXPECT_LT(std::abs(beep.samples.front()), 200);
    EXPECT_LT(std::abs(beep.samples.back()), 200);
}

}  // namespace
