// The spoken captions' format: 8-bit mu-law cues decode to the values G.711 gives.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/cue_decode.h"
#include "wav_bytes.h"

namespace {

std::vector<std::uint8_t> MuLawWav(const std::vector<std::uint8_t>& samples, std::uint16_t bits = 8) {
    wavbytes::Header header;
    header.tag = 7;  // mu-law
    header.channels = 1;
    header.rate = platform::kAudioRate;
    header.bits = bits;
    std::vector<std::uint8_t> file = wavbytes::HeaderBytes(header, samples.size());
    file.insert(file.end(), samples.begin(), samples.end());
    return file;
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
