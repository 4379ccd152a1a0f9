// The spoken captions' format: 8-bit mu-law cues decode to the values G.711 gives.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/cue_decode.h"

namespace {

std::vector<std::uint8_t> MuLawWav(const std::vector<std::uint8_t>& samples, std::uint16_t bits = 8) {
    std::vector<std::uint8_t> b;
    auto put = [&b](std::uint32_t v, int n) {
        for (int i = 0; i < n; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    auto tag = [&b](const char* t) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(t[i]));
    };
    tag("RIFF");
    put(36 + static_cast<std::uint32_t>(samples.size()), 4);
    tag("WAVE");
    tag("fmt ");
    put(16, 4);
    put(7, 2);
    put(1, 2);
    put(platform::kAudioRate, 4);
    put(platform::kAudioRate, 4);
    put(bits / 8, 2);
    put(bits, 2);
    tag("data");
    put(static_cast<std::uint32_t>(samples.size()), 4);
    b.insert(b.end(), samples.begin(), samples.end());
    return b;
}

TEST(MuLawCue, DecodesToTheG711Values) {
    // Silence both ways, the loudest of each sign, and one from the middle of the scale.
    const std::vector<std::uint8_t> bytes = {0xFF, 0x7F, 0x80, 0x00, 0xCD};
    const std::vector<int> expected = {0, 0, 32124, -32124, 1052};
    const std::vector<std::uint8_t> file = MuLawWav(bytes);
    platform::Pcm pcm;
    std::string why;
    ASSERT_TRUE(platform::DecodeCueMemory(file.data(), file.size(), pcm, why)) << why;
    ASSERT_EQ(pcm.frames(), static_cast<int>(bytes.size()));
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        EXPECT_EQ(pcm.samples[2 * i], expected[i]) << "byte " << static_cast<int>(bytes[i]);
        EXPECT_EQ(pcm.samples[2 * i + 1], expected[i]) << "mono on both sides";
    }
}

TEST(MuLawCue, OnlyEightBitsAreMuLaw) {
    const std::vector<std::uint8_t> file = MuLawWav({0x00, 0x00}, 16);
    platform::Pcm pcm;
    std::string why;
    EXPECT_FALSE(platform::DecodeCueMemory(file.data(), file.size(), pcm, why));
    EXPECT_NE(why.find("16-bit mu-law"), std::string::npos) << why;
}

}  // namespace
