// Cue files as a hostile classroom machine has them: each plays itself or the
// default sound, within a bound on the bytes read and allocated, and says why.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "cue_files.h"
#include "platform/core.h"
#include "platform/cue_decode.h"
#include "platform/report.h"
#include "platform/sound.h"
#include "platform/winapi.h"
#include "wav_bytes.h"

namespace {

namespace fs = std::filesystem;
using wavbytes::Header;

constexpr const char* kName = "Sounds\\cue.wav";
constexpr const char* kPath = "Sounds/cue.wav";
constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;
// What refusing a file may cost: its header chunks, nothing allocated.
constexpr std::uint64_t kHeaderBytes = 128;

Header Mono16(std::uint32_t rate) {
    Header h;
    h.channels = 1;
    h.rate = rate;
    return h;
}

std::vector<std::uint8_t> Prefix(const Header& h, std::uint64_t sampleBytes, std::size_t keep) {
    std::vector<std::uint8_t> bytes = wavbytes::HeaderBytes(h, sampleBytes);
    bytes.resize(keep);
    return bytes;
}

struct CueFileCase {
    const char* what;
    std::function<void(const fs::path&)> make;
    long expectedFrames;  // device frames played; -1: the default sound
    const char* problem;  // part of the reason given ("" when the file plays)
};
void PrintTo(const CueFileCase& c, std::ostream* out) { *out << c.what; }

const CueFileCase kCases[] = {
    // The formats a cue may have, at the edges of the limits.
    {"cd_quality_one_second", [](const fs::path& p) { wavbytes::WriteFile(p, Header{}, 44100 * 4); }, 44100, ""},
    {"lowest_rate", [](const fs::path& p) { wavbytes::WriteFile(p, Mono16(4000), 4000 * 2); }, 44100, ""},
    {"highest_rate_eight_channels",
     [](const fs::path& p) {
         Header h;
         h.channels = 8;
         h.rate = 384000;
         wavbytes::WriteFile(p, h, 38400 * 16);
     },
     4410, ""},
    {"exactly_ten_seconds", [](const fs::path& p) { wavbytes::WriteFile(p, Mono16(8000), 80000 * 2); }, 441000, ""},
    // A length of 4 GB in a small file: what is really there plays.
    {"data_claims_4_gb",
     [](const fs::path& p) {
         Header h;
         h.dataLength = 0xFFFFFFFFu;
         wavbytes::WriteFile(p, h, 441 * 4);
     },
     441, ""},
    {"riff_claims_4_gb",
     [](const fs::path& p) {
         Header h;
         h.riffLength = 0xFFFFFFFFu;
         wavbytes::WriteFile(p, h, 441 * 4);
     },
     441, ""},
    // What no cue can be.
    {"one_hertz_8_kb", [](const fs::path& p) { wavbytes::WriteFile(p, Mono16(1), 8192); }, -1, "sample rate 1 Hz"},
    {"just_below_the_lowest_rate", [](const fs::path& p) { wavbytes::WriteFile(p, Mono16(3999), 2000); }, -1,
     "sample rate 3999 Hz"},
    {"just_over_ten_seconds", [](const fs::path& p) { wavbytes::WriteFile(p, Mono16(8000), 80001 * 2); }, -1,
     "lasts 10.0 s"},
    {"zero_channels",
     [](const fs::path& p) {
         Header h;
         h.channels = 0;
         h.blockAlign = 2;
         wavbytes::WriteFile(p, h, 1000);
     },
     -1, "no channels"},
    {"65535_channels",
     [](const fs::path& p) {
         Header h;
         h.channels = 65535;
         wavbytes::WriteFile(p, h, 1000);
     },
     -1, "65535 channels"},
    {"zero_block_align",
     [](const fs::path& p) {
         Header h;
         h.blockAlign = 0;
         wavbytes::WriteFile(p, h, 1000);
     },
     -1, "block align 0"},
    {"adpcm",
     [](const fs::path& p) {
         Header h;
         h.tag = 2;
         wavbytes::WriteFile(p, h, 1000);
     },
     -1, "format 0x0002"},
    {"five_mb_of_samples_in_half_a_second",
     [](const fs::path& p) {
         Header h;
         h.channels = 8;
         h.rate = 384000;
         h.bits = 32;
         wavbytes::WriteFile(p, h, 5 * kMiB);
     },
     -1, "5242880 bytes"},
    {"truncated_in_the_riff_header", [](const fs::path& p) { wavbytes::WriteBytes(p, Prefix(Header{}, 0, 7)); }, -1,
     "too short"},
    {"truncated_in_the_format_chunk", [](const fs::path& p) { wavbytes::WriteBytes(p, Prefix(Header{}, 0, 30)); }, -1,
     "ends inside its format chunk"},
    {"truncated_before_the_data", [](const fs::path& p) { wavbytes::WriteBytes(p, Prefix(Header{}, 0, 40)); }, -1,
     "no sample data"},
    {"header_without_samples", [](const fs::path& p) { wavbytes::WriteFile(p, Header{}, 0); }, -1, "no sound"},
    {"not_a_wav",
     [](const fs::path& p) {
         wavbytes::WriteBytes(p, {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', '!'});
     },
     -1, "not a RIFF WAVE"},
    {"folder", [](const fs::path& p) { fs::create_directories(p); }, -1, "folder"},
    {"fifo",
     [](const fs::path& p) {
         fs::create_directories(p.parent_path());
         ASSERT_EQ(mkfifo(p.c_str(), 0644), 0);
     },
     -1, "not a regular file"},
    // Long recordings, sparse on disk: refused from their headers alone.
    {"ten_mb_at_8_khz", [](const fs::path& p) { wavbytes::WriteFile(p, Mono16(8000), 10 * kMiB); }, -1,
     "lasts 655.4 s"},
    {"fifty_mb_at_8_khz", [](const fs::path& p) { wavbytes::WriteFile(p, Mono16(8000), 50 * kMiB); }, -1,
     "lasts 3276.8 s"},
    {"two_hundred_mb_cd_quality", [](const fs::path& p) { wavbytes::WriteFile(p, Header{}, 200 * kMiB); }, -1,
     "lasts 1188.9 s"},
};

class CueFileTest : public cuefiles::CueFileTest, public ::testing::WithParamInterface<CueFileCase> {};

TEST_P(CueFileTest, PlaysItselfOrTheDefaultSoundWithinBoundedWork) {
    const CueFileCase& c = GetParam();
    c.make(kPath);
    if (HasFatalFailure()) return;

    EXPECT_EQ(PlaySoundA(kName, nullptr, SND_FILENAME | SND_ASYNC), TRUE);

    ASSERT_EQ(platform::CueLog().size(), 1u);
    const platform::CueRecord& cue = platform::CueLog()[0];
    ASSERT_EQ(Played().size(), 1u);
    EXPECT_EQ(cue.path, kPath);
    if (c.expectedFrames < 0) {
        EXPECT_FALSE(cue.found);
        EXPECT_EQ(Played()[0].samples, platform::DefaultSoundPcm().samples);
        EXPECT_NE(cue.problem.find(c.problem), std::string::npos) << "said: " << cue.problem;
        EXPECT_LE(cue.bytesRead, kHeaderBytes);
        EXPECT_EQ(cue.bytesAllocated, 0u);
    } else {
        EXPECT_TRUE(cue.found) << cue.problem;
        EXPECT_EQ(Played()[0].frames(), c.expectedFrames);
        const std::uint64_t sound = static_cast<std::uint64_t>(c.expectedFrames) * 4;
        EXPECT_LE(cue.bytesRead, fs::file_size(kPath));
        EXPECT_LE(cue.bytesAllocated, sound + 64 * 1024);
    }
}

INSTANTIATE_TEST_SUITE_P(Pathological, CueFileTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.what); });

using CueMessageTest = cuefiles::CueFileTest;

TEST_F(CueMessageTest, AnUnplayableFileIsNamedOncePerRun) {
    wavbytes::WriteFile(kPath, Mono16(1), 8192);
    platform::ResetReports();
    for (int i = 0; i < 3; ++i) PlaySoundA(kName, nullptr, SND_FILENAME | SND_ASYNC);
    const std::string said =
        "sound: cannot play Sounds/cue.wav: sample rate 1 Hz; a cue plays at 4000 to 384000 Hz; "
        "the default sound plays instead";
    EXPECT_EQ(platform::Reports(), std::vector<std::string>{said});
    EXPECT_EQ(Played().size(), 3u);

    platform::ResetSound();  // a new run says it again
    PlaySoundA(kName, nullptr, SND_FILENAME | SND_ASYNC);
    EXPECT_EQ(platform::Reports(), (std::vector<std::string>{said, said}));
}

TEST_F(CueMessageTest, AMissingFileIsNoProblemToReport) {
    platform::ResetReports();
    PlaySoundA(kName, nullptr, SND_FILENAME | SND_ASYNC);
    EXPECT_TRUE(platform::Reports().empty());
    ASSERT_EQ(platform::CueLog().size(), 1u);
    EXPECT_EQ(platform::CueLog()[0].problem, "");
    EXPECT_EQ(Played()[0].samples, platform::DefaultSoundPcm().samples);
}

// An unreadable file: root reads every file, so as root the check runs in a child
// process that has given up root for the "nobody" account.
TEST_F(CueMessageTest, AnUnreadableFilePlaysTheDefaultSound) {
    wavbytes::WriteFile(kPath, Header{}, 441 * 4);
    fs::permissions(kPath, fs::perms::none);
    auto check = [] {
        PlaySoundA(kName, nullptr, SND_FILENAME | SND_ASYNC);
        const platform::CueRecord& cue = platform::CueLog().back();
        return !cue.found && cue.problem.find("cannot open it: Permission denied") != std::string::npos &&
               Recorder().played.back().samples == platform::DefaultSoundPcm().samples;
    };
    if (geteuid() != 0) {
        EXPECT_TRUE(check()) << platform::CueLog().back().problem;
        return;
    }
    const passwd* nobody = getpwnam("nobody");
    if (nobody == nullptr) GTEST_SKIP() << "running as root and there is no \"nobody\" account to drop to";
    // The test's folder belongs to root; nobody may pass through it to reach the file.
    fs::permissions(folder_, fs::perms::owner_all | fs::perms::others_exec);
    fs::permissions(folder_ / "Sounds", fs::perms::owner_all | fs::perms::others_exec);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const bool dropped = setgid(nobody->pw_gid) == 0 && setuid(nobody->pw_uid) == 0;
        _exit(!dropped ? 2 : check() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 2) GTEST_SKIP() << "running as root and cannot drop to \"nobody\"";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the child as nobody did not get the default sound for an unreadable file";
}

// Decoded cues are kept, but only so many bytes of them: the least recently
// played goes first.
TEST_F(CueMessageTest, TheCacheKeepsTheRecentCuesWithinItsBound) {
    // Ten seconds each (1.7 MB decoded): five of them do not all fit in 8 MiB.
    const int cues = 5;
    for (int i = 0; i < cues; ++i) {
        wavbytes::WriteFile("Sounds/long" + std::to_string(i) + ".wav", Mono16(8000), 80000 * 2);
    }
    auto play = [](int i) {
        const std::string name = "Sounds\\long" + std::to_string(i) + ".wav";
        PlaySoundA(name.c_str(), nullptr, SND_FILENAME | SND_ASYNC);
        return platform::CueLog().back();
    };
    for (int i = 0; i < cues; ++i) EXPECT_TRUE(play(i).found);
    // Played again, the newest comes from the cache, the oldest is decoded afresh.
    EXPECT_EQ(play(cues - 1).bytesRead, 0u);
    EXPECT_GT(play(0).bytesRead, 80000u * 2);
    for (int i = 0; i < cues; ++i) {
        fs::remove("Sounds/long" + std::to_string(i) + ".wav");
    }
    // Without the files, what is still cached plays; what is not falls back.
    int cached = 0;
    for (int i = cues - 1; i >= 0; --i) cached += play(i).found ? 1 : 0;
    EXPECT_GE(cached, 3);
    EXPECT_LT(cached, cues);
}

}  // namespace
