// DecodeCue on bytes in memory: every sample format a cue may have reaches the
// device at the right level and on the right side.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/cue_decode.h"
#include "wav_bytes.h"

namespace {

using wavbytes::Header;

struct FormatCase {
    const char* what;
    Header header;
    std::vector<std::uint8_t> frame;  // one frame, repeated
    int left;                         // the device samples it becomes
    int right;
};
void PrintTo(const FormatCase& c, std::ostream* out) { *out << c.what; }

Header Format(std::uint16_t tag, std::uint32_t channels, std::uint32_t bits, std::uint16_t subTag = 1) {
    Header h;
    h.tag = tag;
    h.subTag = subTag;
    h.channels = channels;
    h.bits = bits;
    return h;
}

const FormatCase kFormats[] = {
    {"u8_mono_half", Format(1, 1, 8), {0xC0}, 16384, 16384},
    {"s16_stereo", Format(1, 2, 16), {0x00, 0x40, 0x00, 0xC0}, 16384, -16384},
    {"s24_stereo", Format(1, 2, 24), {0x00, 0x00, 0x40, 0x00, 0x00, 0xE0}, 16384, -8192},
    {"s32_mono_full_negative", Format(1, 1, 32), {0x00, 0x00, 0x00, 0x80}, -32768, -32768},
    {"float_stereo", Format(3, 2, 32), {0x00, 0x00, 0x00, 0x3F, 0x00, 0x00, 0x80, 0xBE}, 16384, -8192},
    {"float_out_of_range_is_clipped", Format(3, 1, 32), {0x00, 0x00, 0x20, 0x41}, 32767, 32767},
    {"float_nan_is_silence", Format(3, 1, 32), {0x00, 0x00, 0xC0, 0x7F}, 0, 0},
    {"extensible_pcm", Format(0xFFFE, 2, 16, 1), {0x00, 0x20, 0x00, 0x10}, 8192, 4096},
    {"extensible_float", Format(0xFFFE, 1, 32, 3), {0x00, 0x00, 0x80, 0x3E}, 8192, 8192},
    // Left, right, then a centre mixed into both at half weight: (L + C/2) / 1.5.
    {"three_channels", Format(1, 3, 16), {0x00, 0x30, 0x00, 0x00, 0x00, 0x30}, 12288, 4096},
};

class CueFormatTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(CueFormatTest, ReachesTheDeviceAtItsLevel) {
    const FormatCase& c = GetParam();
    const int frames = 441;
    std::vector<std::uint8_t> samples;
    for (int i = 0; i < frames; ++i) samples.insert(samples.end(), c.frame.begin(), c.frame.end());
    std::vector<std::uint8_t> bytes = wavbytes::HeaderBytes(c.header, samples.size());
    bytes.insert(bytes.end(), samples.begin(), samples.end());

    platform::Pcm pcm;
    std::string why;
    ASSERT_TRUE(platform::DecodeCueMemory(bytes.data(), bytes.size(), pcm, why)) << why;
    ASSERT_EQ(pcm.frames(), frames);
    for (int i = 0; i < frames; ++i) {
        ASSERT_NEAR(pcm.samples[2 * i], c.left, 1) << "frame " << i;
        ASSERT_NEAR(pcm.samples[2 * i + 1], c.right, 1) << "frame " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, CueFormatTest, ::testing::ValuesIn(kFormats),
                         [](const auto& info) { return std::string(info.param.what); });

// Resampling follows the source linearly: a ramp stays a ramp, at the device rate.
TEST(CueResampling, ARampAtAnotherRateStaysARamp) {
    Header h;
    h.channels = 1;
    h.rate = 11025;  // a quarter of the device rate
    std::vector<std::uint8_t> bytes = wavbytes::HeaderBytes(h, 2 * 100);
    for (int i = 0; i < 100; ++i) wavbytes::Put(bytes, static_cast<std::uint64_t>(i * 100), 2);

    platform::Pcm pcm;
    std::string why;
    ASSERT_TRUE(platform::DecodeCueMemory(bytes.data(), bytes.size(), pcm, why)) << why;
    ASSERT_EQ(pcm.frames(), 400);
    for (int i = 0; i < 396; ++i) ASSERT_NEAR(pcm.samples[2 * i], i * 25, 1) << "frame " << i;
    EXPECT_EQ(pcm.samples[2 * 399], 9900);  // the last source sample holds to the end
}

TEST(CueDecoding, NoBytesAtAllIsRefused) {
    platform::Pcm pcm;
    std::string why;
    EXPECT_FALSE(platform::DecodeCueMemory(nullptr, 0, pcm, why));
    EXPECT_NE(why.find("too short"), std::string::npos) << why;
    EXPECT_TRUE(pcm.samples.empty());
}

}  // namespace
