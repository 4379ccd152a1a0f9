// The window icon: PNG files as icon renderers write them (every row filter, RGB
// and RGBA), damaged files refused with a reason, and the lookup by desktop id.
#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include "platform/core.h"
#include "platform/icon.h"
#include "platform/report.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

// PNG stores its integers with the highest byte first, so 7 is written as 0, 0, 0, 7. The cast
// keeps the low eight bits of each shifted value.
void PutU32(Bytes& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<unsigned char>(v >> shift));
}

// The length counts the data alone, while the CRC covers the type and the data but not the length.
// Both parts are therefore joined in one buffer that is written and checksummed together.
void PutChunk(Bytes& out, const std::string& type, const Bytes& data) {
    PutU32(out, static_cast<std::uint32_t>(data.size()));
    Bytes body(type.begin(), type.end());
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    PutU32(out, static_cast<std::uint32_t>(crc32(0L, body.data(), static_cast<uInt>(body.size()))));
}

int Paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    // Picks the neighbour closest to a + b - c, and on a tie prefers a, then b. With a = 10, b =
    // 20 and c = 15 the estimate is 15, so c wins. The tie order has to match the decoder's, or
    // the row would not decode to the same bytes.
    return pa <= pb && pa <= pc ? a : (pb <= pc ? b : c);
}

// A small PNG of `image`, row y filtered with filters[y % filters.size()], as an
// encoder would write it; `alpha` false drops the alpha channel (colour type 2).
struct PngSpec {
    // These values go into the header only. The rows are still packed as 8-bit, non-interlaced
    // data of the real width, so any other value yields a file whose header disagrees with its
    // contents.
    int depth = 8;
    int interlace = 0;
    int widthInHeader = 0;  // 0: the image's own
};
// All rows are first laid out unfiltered, because a filter predicts from the original bytes of the
// row and of the one above. The filter list must not be empty, as the row number is taken modulo
// its size.
Bytes EncodePng(const platform::Image& image, bool alpha, const std::vector<int>& filters, PngSpec spec = {}) {
    const int channels = alpha ? 4 : 3;
    const std::size_t rowBytes = static_cast<std::size_t>(image.width) * channels;
    std::vector<Bytes> rows;
    for (int y = 0; y < image.height; ++y) {
        Bytes row;
        for (int x = 0; x < image.width; ++x) {
            const std::uint32_t p = image.pixels[static_cast<std::size_t>(y) * image.width + x];
            // Pixels are 0xAARRGGBB while PNG wants red, green, blue, alpha: 0x80112233 is written
            // as 11 22 33 80.
            row.insert(row.end(), {static_cast<unsigned char>(p >> 16), static_cast<unsigned char>(p >> 8),
                                   static_cast<unsigned char>(p)});
            if (alpha) row.push_back(static_cast<unsigned char>(p >> 24));
        }
        rows.push_back(row);
    }
    Bytes raw;
    for (int y = 0; y < image.height; ++y) {
        // With five filters and six rows, rows 0 to 4 take one each and row 5 starts again with
        // the first.
        const int filter = filters[static_cast<std::size_t>(y) % filters.size()];
        raw.push_back(static_cast<unsigned char>(filter));
        for (std::size_t i = 0; i < rowBytes; ++i) {
            // The neighbours are the same channel one pixel to the left, one row up, and both.
            // With four channels, byte 5 looks back to byte 1. Neighbours outside the image count
            // as 0.
            const int a = i >= static_cast<std::size_t>(channels) ? rows[y][i - channels] : 0;
            const int b = y > 0 ? rows[y - 1][i] : 0;
            const int c = y > 0 && i >= static_cast<std::size_t>(channels) ? rows[y - 1][i - channels] : 0;
            // A filter number beyond 4 predicts 0 but is still written in front of the row, which
            // gives the test of unknown filters its file.
            const int predicted = filter == 1   ? a
                                  : filter == 2 ? b
                                  : filter == 3 ? (a + b) / 2
                                  : filter == 4 ? Paeth(a, b, c)
                                                : 0;
            // The difference wraps modulo 256 and the decoder's addition wraps it back: 5 - 250 is
            // stored as 11, and 11 + 250 = 261 gives 5 again.
            raw.push_back(static_cast<unsigned char>(rows[y][i] - predicted));
        }
    }
    // The size goes in as the room available, enough for the worst case, and comes back as the
    // length used, to which the buffer is then cut.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    Bytes packed(size);
    compress2(packed.data(), &size, raw.data(), static_cast<uLong>(raw.size()), 9);
    packed.resize(size);

    Bytes file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    PutU32(header, static_cast<std::uint32_t>(spec.widthInHeader != 0 ? spec.widthInHeader : image.width));
    PutU32(header, static_cast<std::uint32_t>(image.height));
    // After the dimensions come the bit depth, the colour type (6 with alpha, 2 without), the
    // compression and filter methods, both 0, and the interlace flag.
    header.insert(header.end(), {static_cast<unsigned char>(spec.depth), static_cast<unsigned char>(alpha ? 6 : 2), 0,
                                 0, static_cast<unsigned char>(spec.interlace)});
    PutChunk(file, "IHDR", header);
    // Split in two IDAT chunks, as encoders may.
    PutChunk(file, "IDAT", Bytes(packed.begin(), packed.begin() + static_cast<std::ptrdiff_t>(packed.size() / 2)));
    // The two halves form one zlib stream, so a reader has to join them before inflating; neither
    // half is a complete stream.
    PutChunk(file, "IDAT", Bytes(packed.begin() + static_cast<std::ptrdiff_t>(packed.size() / 2), packed.end()));
    PutChunk(file, "IEND", {});
    return file;
}

// An image whose neighbouring bytes differ in every direction, so that each filter
// predicts something different from its neighbours.
platform::Image Gradient(int width, int height, bool opaque) {
    platform::Image image{width, height, {}};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // An RGB file has no alpha to carry, so its source image must be opaque to compare
            // equal. Otherwise alpha varies and starts at 0: the first pixel is 0x000000C8, so a
            // reader that dropped the colour of transparent pixels would be noticed.
            const std::uint32_t alpha = opaque ? 0xFF : static_cast<std::uint32_t>((x * 70 + y * 30) & 0xFF);
            image.pixels.push_back((alpha << 24) | static_cast<std::uint32_t>(((x * 53 + y * 7) & 0xFF) << 16) |
                                   static_cast<std::uint32_t>(((y * 91 + x * x) & 0xFF) << 8) |
                                   static_cast<std::uint32_t>((x * y * 13 + 200) & 0xFF));
        }
    }
    return image;
}

class IconFiles : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "icon_test.XXXXXX").string();
        // mkdtemp replaces the X characters in place, so it needs a writable string, which holds
        // the real folder name afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override {
        // Passing an error code keeps a failed cleanup from throwing out of TearDown.
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
    std::string Write(const std::string& name, const Bytes& bytes) const {
        const fs::path path = folder_ / name;
        // The stream is a temporary that closes at the end of the statement, so the bytes are on
        // disk before the path is handed to a reader.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path.string();
    }
    fs::path folder_;
};

TEST_F(IconFiles, ReadsEveryRowFilterInRgbAndRgba) {
    struct Case {
        const char* what;
        bool alpha;
        std::vector<int> filters;
    };
    const Case cases[] = {
        {"RGBA, none/sub/up/average/paeth by turns", true, {0, 1, 2, 3, 4}},
        {"RGBA, paeth throughout", true, {4}},
        {"RGB, average then sub", false, {3, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const platform::Image image = Gradient(7, 6, !c.alpha);
        platform::Image read;
        std::string why;
        // Each case writes to the same name, and opening the stream truncates what the previous
        // case left.
        ASSERT_TRUE(platform::ReadPng(Write("icon.png", EncodePng(image, c.alpha, c.filters)), read, why)) << why;
        EXPECT_EQ(read.width, 7);
        EXPECT_EQ(read.height, 6);
        EXPECT_EQ(read.pixels, image.pixels);
    }
}

TEST_F(IconFiles, DamagedOrUnusualFilesAreRefusedWithAReason) {
    const platform::Image image = Gradient(4, 4, false);
    const Bytes good = EncodePng(image, true, {0});
    struct Case {
        const char* what;
        std::function<Bytes()> make;
        const char* reason;  // a part of what the refusal says
    };
    // Each file breaks one rule. Cut at 40 bytes, it keeps the 8-byte signature, the 25-byte
    // header chunk and 7 bytes of the next chunk, less than a length and a type. A claimed width
    // of 5 needs 4 * (1 + 20) = 84 bytes of rows where 4 * (1 + 16) = 68 are stored.
    const std::vector<Case> cases = {
        {"not a PNG", [] { return Bytes{'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0, 0}; }, "not a PNG"},
        {"cut short", [&] { return Bytes(good.begin(), good.begin() + 40); }, "chunk"},
        {"a flipped bit",
         [&] {
             Bytes b = good;
             // The closing IEND chunk takes 12 bytes and the CRC before it 4, so this byte lies in
             // the data of the second IDAT chunk and no longer fits that chunk's CRC.
             b[b.size() - 20] ^= 0x10;
             return b;
         },
         "CRC"},
        {"16 bits a channel", [&] { return EncodePng(image, true, {0}, {.depth = 16}); }, "8-bit"},
        {"interlaced", [&] { return EncodePng(image, true, {0}, {.interlace = 1}); }, "interlaced"},
        {"too wide", [&] { return EncodePng(image, true, {0}, {.widthInHeader = 5000}); }, "1 to 1024"},
        {"more pixels claimed than stored", [&] { return EncodePng(image, true, {0}, {.widthInHeader = 5}); },
         "not as large"},
        {"an unknown row filter", [&] { return EncodePng(image, true, {5}); }, "filter"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::Image read;
        std::string why;
        EXPECT_FALSE(platform::ReadPng(Write("bad.png", c.make()), read, why));
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    }
    platform::Image read;
    std::string why;
    // A file that cannot be opened goes the same way as a damaged one: false, with a reason filled
    // in.
    EXPECT_FALSE(platform::ReadPng((folder_ / "missing.png").string(), read, why));
    EXPECT_FALSE(why.empty());
}

// A program's icon planted beside the test program, as the build tree keeps it.
class ProgramIcon : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ResetPlatform();
        // The process id keeps test programs that run at the same time from planting and removing
        // each other's icon.
        program_ = "IconTest" + std::to_string(getpid());
        const fs::path exe = fs::read_symlink("/proc/self/exe").parent_path();
        besideProgram_ = exe / "icons" / "hicolor" / "64x64" / "apps" / (platform::DesktopId(program_) + ".png");
    }
    void TearDown() override {
        std::error_code ignored;
        // Only the file is removed; the folders that Plant created beside the program stay.
        fs::remove(besideProgram_, ignored);
        platform::ResetPlatform();
    }
    void Plant(const Bytes& bytes) const {
        fs::create_directories(besideProgram_.parent_path());
        std::ofstream(besideProgram_, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    std::string program_;
    fs::path besideProgram_;
};

TEST_F(ProgramIcon, IsNamedByTheDesktopIdAndLookedForBesideTheProgramFirst) {
    EXPECT_EQ(platform::DesktopId("Dazedizu"), "org.example.ClassroomGames.Dazedizu");
    const std::vector<std::string> candidates = platform::ProgramIconCandidates(program_);
    ASSERT_EQ(candidates.size(), 3u);
    EXPECT_EQ(candidates[0], besideProgram_.string());
    const std::string themed = "/share/icons/hicolor/64x64/apps/" + platform::DesktopId(program_) + ".png";
    for (std::size_t i = 1; i < candidates.size(); ++i) {
        // Only the end of the path is compared, as the folder in front depends on the system.
        // Taking the smaller size makes a candidate that is too short fail the comparison, where
        // the plain subtraction would wrap and substr would throw.
        EXPECT_EQ(candidates[i].substr(candidates[i].size() - std::min(themed.size(), candidates[i].size())), themed);
    }

    platform::Image icon;
    EXPECT_FALSE(platform::FindProgramIcon(program_, icon)) << "nothing planted yet";
    EXPECT_TRUE(platform::Reports().empty()) << "no icon is not an error";

    const platform::Image image = Gradient(64, 64, false);
    Plant(EncodePng(image, true, {4}));
    ASSERT_TRUE(platform::FindProgramIcon(program_, icon));
    EXPECT_EQ(icon.pixels, image.pixels);
}

TEST_F(ProgramIcon, ADamagedIconIsReportedAndLeavesTheGenericOne) {
    // The signature is complete, but the two bytes after it are too few for a chunk. The file
    // therefore counts as a damaged PNG and is reported, unlike a missing one.
    Plant(Bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0});
    platform::Image icon;
    EXPECT_FALSE(platform::FindProgramIcon(program_, icon));
    ASSERT_EQ(platform::Reports().size(), 1u);
    EXPECT_NE(platform::Reports()[0].find(besideProgram_.string()), std::string::npos) << platform::Reports()[0];
}

TEST(ProgramIconName, ACaptionThatIsNoPlainNameNamesNoFile) {
    // The captions cover nothing at all, path separators, a space and a dot. Each gives an empty
    // id and with it an empty candidate list, so no path is ever built from such a caption.
    for (const char* caption : {"", "../../etc/passwd", "a/b", "Two words", "dot.ted"}) {
        EXPECT_EQ(platform::DesktopId(caption), "") << caption;
        EXPECT_TRUE(platform::ProgramIconCandidates(caption).empty()) << caption;
    }
}

}  // namespace
