// WritePng: a PNG any reader accepts, pixel for pixel.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/report.h"
#include "platform/surface.h"

namespace {

// Reads a big-endian 32-bit number, the byte order of PNG: 00 00 00 0D gives 13. The caller must
// make sure that four bytes are there from the given offset.
std::uint32_t U32(const std::vector<unsigned char>& b, std::size_t at) {
    return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) | (std::uint32_t{b[at + 2]} << 8) |
           b[at + 3];
}

// TempDir() ends with a path separator, so the name can be appended directly.
std::string TempPath(const char* name) { return ::testing::TempDir() + name; }

TEST(PngTest, WritesAnRgbImageThatDecodesToTheSurface) {
    platform::Surface s;
    // Seven RGB pixels take 21 bytes, not a multiple of four, so rows padded to a word boundary
    // would fail the size check further down.
    s.Resize(7, 3, 0x00FFFFFF);
    for (int x = 0; x < 7; ++x)
        s.pixels[static_cast<std::size_t>(1) * 7 + x] = 0x00102030u + static_cast<std::uint32_t>(x);
    // Index 20 is 2 * 7 + 6, the last of the 21 pixels.
    s.pixels[20] = 0x00FF0000;  // bottom right: red
    const std::string path = TempPath("gdi_png_test.png");
    ASSERT_TRUE(platform::WritePng(s, path));

    std::ifstream in(path, std::ios::binary);
    const std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The least a file with data can hold: the 8-byte signature, 25 bytes of IHDR (12 of framing
    // and 13 of data), and 12 of framing each for IDAT and IEND.
    ASSERT_GT(b.size(), 8u + 25 + 12 + 12);
    const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    EXPECT_TRUE(std::equal(signature, signature + 8, b.begin()));

    // Walk the chunks, checking every CRC, gathering the IDAT data.
    std::size_t at = 8;
    std::vector<std::string> types;
    std::vector<unsigned char> idat;
    // A chunk is a 4-byte length, a 4-byte type, the data and a 4-byte CRC, so it takes 12 bytes
    // besides its data.
    while (at + 12 <= b.size()) {
        const std::uint32_t length = U32(b, at);
        // Must stop the test on failure, because the reads below trust this length.
        ASSERT_LE(at + 12 + length, b.size());
        const std::string type(b.begin() + static_cast<long>(at) + 4, b.begin() + static_cast<long>(at) + 8);
        types.push_back(type);
        // The CRC covers the type and the data but not the length field, hence the start at offset
        // 4 and the 4 extra bytes.
        const uLong crc = crc32(0L, &b[at + 4], 4 + length);
        EXPECT_EQ(U32(b, at + 8 + length), crc) << type;
        if (type == "IHDR") {
            ASSERT_EQ(length, 13u);
            EXPECT_EQ(U32(b, at + 8), 7u);
            EXPECT_EQ(U32(b, at + 12), 3u);
            EXPECT_EQ(b[at + 16], 8) << "bit depth";
            EXPECT_EQ(b[at + 17], 2) << "colour type RGB";
        }
        // The compressed stream may be split over several IDAT chunks, so their data is joined
        // before it is unpacked.
        if (type == "IDAT")
            idat.insert(idat.end(), b.begin() + static_cast<long>(at) + 8,
                        b.begin() + static_cast<long>(at) + 8 + length);
        at += 12 + length;
    }
    // Equality means the last chunk ends exactly where the file does, with no stray bytes after
    // it.
    EXPECT_EQ(at, b.size());
    ASSERT_FALSE(types.empty());
    EXPECT_EQ(types.front(), "IHDR");
    EXPECT_EQ(types.back(), "IEND");

    // Each row is one filter byte and 7 * 3 colour bytes, 22 in all, so three rows unpack to 66
    // bytes.
    std::vector<unsigned char> raw(3 * (1 + 7 * 3));
    uLongf rawSize = raw.size();
    ASSERT_EQ(uncompress(raw.data(), &rawSize, idat.data(), idat.size()), Z_OK);
    ASSERT_EQ(rawSize, raw.size());
    for (int y = 0; y < 3; ++y) {
        const unsigned char* row = &raw[static_cast<std::size_t>(y) * 22];
        // Filter 0 stores the bytes unchanged, which is what lets the loop below compare them
        // directly with the surface.
        EXPECT_EQ(row[0], 0) << "filter of row " << y;
        for (int x = 0; x < 7; ++x) {
            const std::uint32_t p = s.At(x, y);
            const std::uint32_t got = (std::uint32_t{row[1 + 3 * x]} << 16) | (std::uint32_t{row[2 + 3 * x]} << 8) |
                                      row[3 + 3 * x];
            EXPECT_EQ(got, p) << x << "," << y;
        }
    }
    std::remove(path.c_str());
}

TEST(PngTest, FailsWithAReasonOnAnEmptySurfaceOrABadPath) {
    // Reports gather in a shared list, so it is emptied for the exact comparison at the end, which
    // also fixes their order.
    platform::ResetReports();
    platform::Surface empty;
    const std::string emptyPath = TempPath("gdi_png_empty.png");
    EXPECT_FALSE(platform::WritePng(empty, emptyPath));
    platform::Surface one;
    // One pixel is enough to get past the check for an empty surface, so this failure comes from
    // the path alone.
    one.Resize(1, 1);
    EXPECT_FALSE(platform::WritePng(one, "/nonexistent-folder/x.png"));
    const std::vector<std::string> expected = {
        "png: cannot write " + emptyPath + ": the surface is empty (0 x 0)",
        "png: cannot write /nonexistent-folder/x.png: No such file or directory",
    };
    EXPECT_EQ(platform::Reports(), expected);
}

}  // namespace
