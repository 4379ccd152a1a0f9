// The window icon: found like the cues (beside the program, then where an
// installation keeps it), decoded from PNG with zlib.
#include "platform/icon.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <system_error>
#include <vector>

#include "platform/core.h"
#include "platform/report.h"

#ifndef GAMES_APP_ID
// A build may define its own id; this default is used otherwise. DesktopId puts it and a dot
// before the program's name, so the installed icon files must be named with the same id to be
// found.
#define GAMES_APP_ID "org.example.ClassroomGames"
#endif
// The installed share folder, and the same seen from the installed programs' folder.
#ifndef GAMES_INSTALLED_SHARE_DIR
#define GAMES_INSTALLED_SHARE_DIR "/usr/local/share"
#endif
#ifndef GAMES_INSTALLED_SHARE_FROM_PROGRAM
#define GAMES_INSTALLED_SHARE_FROM_PROGRAM "../share"
#endif

namespace platform {
namespace {

namespace fs = std::filesystem;

// Limits each side before the pixel buffer is allocated: at 1024 x 1024 RGBA the unpacked rows
// take (4096 + 1) x 1024 bytes, about 4 MB.
constexpr int kMaxSide = 1024;
constexpr std::array<unsigned char, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// PNG stores its numbers most significant byte first, so the bytes are assembled by hand and the
// result does not depend on the machine's byte order.
std::uint32_t U32(const unsigned char* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// Picks whichever of left (a), above (b) and upper left (c) is nearest to a + b - c. With a = 10,
// b = 20, c = 15 the estimate is 15, the distances are 5, 5 and 0, and c is returned. Ties go to
// a, then b; the encoder used that same order, so changing it would corrupt the pixels.
int Paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return a;
    return pb <= pc ? b : c;
}

// Undoes the per-row filters in place; `raw` holds each row's filter byte and its bytes.
bool Unfilter(std::vector<unsigned char>& raw, std::size_t rowBytes, int rows, int bpp, std::string& why) {
    const std::size_t stride = rowBytes + 1;
    for (int y = 0; y < rows; ++y) {
        unsigned char* row = &raw[static_cast<std::size_t>(y) * stride];
        // Points past the filter byte of the row before, which is already restored because rows
        // run from the top down. The first row has none, and its missing neighbours count as 0.
        const unsigned char* above = y > 0 ? row - stride + 1 : nullptr;
        const int type = row[0];
        unsigned char* bytes = row + 1;
        for (std::size_t i = 0; i < rowBytes; ++i) {
            // `bpp` is the distance in bytes to the same channel of the pixel on the left, 3 or 4
            // here. The first pixel of a row has no left neighbour and uses 0.
            const int a = i >= static_cast<std::size_t>(bpp) ? bytes[i - bpp] : 0;
            const int b = above != nullptr ? above[i] : 0;
            const int c = (above != nullptr && i >= static_cast<std::size_t>(bpp)) ? above[i - bpp] : 0;
            int predicted = 0;
            switch (type) {
            case 0: predicted = 0; break;
            case 1: predicted = a; break;
            case 2: predicted = b; break;
            case 3: predicted = (a + b) / 2; break;
            case 4: predicted = Paeth(a, b, c); break;
            default: why = "row " + std::to_string(y) + " has an unknown filter " + std::to_string(type); return false;
            }
            // The sum wraps at 256, as the filters require: a stored 250 with a prediction of 10
            // gives 4. Writing in place makes this byte the `a` of the next pixel and the `b` or
            // `c` of the next row.
            bytes[i] = static_cast<unsigned char>(bytes[i] + predicted);
        }
    }
    return true;
}

// The caller sizes `raw` to exactly what the image must unpack to, so a single inflate call with
// Z_FINISH is enough.
bool Inflate(const std::vector<unsigned char>& packed, std::vector<unsigned char>& raw, std::string& why) {
    z_stream z{};
    if (inflateInit(&z) != Z_OK) {
        why = "zlib cannot start";
        return false;
    }
    z.next_in = const_cast<unsigned char*>(packed.data());
    z.avail_in = static_cast<uInt>(packed.size());
    z.next_out = raw.data();
    z.avail_out = static_cast<uInt>(raw.size());
    const int result = inflate(&z, Z_FINISH);
    // Both conditions are needed: the stream may end early and leave `raw` partly unfilled, or
    // fill it and still have more to give.
    const bool whole = result == Z_STREAM_END && z.avail_out == 0;
    inflateEnd(&z);
    if (!whole) {
        why = result == Z_STREAM_END || result == Z_BUF_ERROR ? "the pixel data is not as large as the image"
                                                              : "the pixel data is damaged";
        return false;
    }
    return true;
}

// The error_code overload returns false for a missing or unreachable path where the other one
// would throw.
bool IsRegularFile(const fs::path& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

// All of a file, read through the C library: a C++ stream would bring its locale
// in, and with it about half a megabyte of the C++ library kept resident in every
// game for one small file.
bool ReadWhole(const std::string& path, std::vector<unsigned char>& bytes) {
    // The "e" has the descriptor closed on exec, so a program started meanwhile does not inherit
    // it.
    std::FILE* in = std::fopen(path.c_str(), "rbe");
    if (in == nullptr) return false;
    unsigned char chunk[16384];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, in)) > 0) bytes.insert(bytes.end(), chunk, chunk + got);
    std::fclose(in);
    return true;
}

}  // namespace

// Walks the chunks to collect the header and the packed data, then inflates, unfilters and
// converts to 0xAARRGGBB. `out` is written only once all of that has succeeded, so a failure
// leaves it as it was.
bool ReadPng(const std::string& path, Image& out, std::string& why) {
    std::vector<unsigned char> file;
    if (!ReadWhole(path, file)) {
        why = "cannot open it";
        return false;
    }
    if (file.size() < kSignature.size() || !std::equal(kSignature.begin(), kSignature.end(), file.begin())) {
        why = "it is not a PNG file";
        return false;
    }
    int width = 0, height = 0, channels = 0;
    std::vector<unsigned char> packed;
    bool ended = false;
    for (std::size_t at = kSignature.size(); !ended;) {
        // A chunk is 4 bytes of length, 4 of type, the data and 4 of CRC, hence at least 12. `at`
        // never passes the file's size, so the subtraction cannot wrap.
        if (file.size() - at < 12) {
            why = "it ends before its last chunk";
            return false;
        }
        const std::uint32_t length = U32(&file[at]);
        // Compared by subtracting from what is left, since adding a length near the 32-bit limit
        // to `at` could overflow where size_t is 32 bits.
        if (length > file.size() - at - 12) {
            why = "a chunk runs past the end of the file";
            return false;
        }
        const unsigned char* type = &file[at + 4];
        const unsigned char* data = type + 4;
        // The CRC covers the type and the data but not the length field, hence length + 4 bytes
        // from `type`.
        if (crc32(crc32(0L, nullptr, 0), type, length + 4) != U32(data + length)) {
            why = "a chunk is damaged (its CRC does not match)";
            return false;
        }
        const std::string name(type, type + 4);
        if (name == "IHDR") {
            if (length != 13) {
                why = "its header is malformed";
                return false;
            }
            const std::uint32_t w = U32(data), h = U32(data + 4);
            const int depth = data[8], colour = data[9], interlace = data[12];
            // Checked while still unsigned, so a huge value cannot turn negative and slip under
            // the limit.
            if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide) {
                why = "its size " + std::to_string(w) + " x " + std::to_string(h) + " is not 1 to 1024 a side";
                return false;
            }
            if (depth != 8 || (colour != 2 && colour != 6) || data[10] != 0 || data[11] != 0 || interlace != 0) {
                why = "only 8-bit RGB or RGBA images, not interlaced, are read";
                return false;
            }
            width = static_cast<int>(w);
            height = static_cast<int>(h);
            channels = colour == 6 ? 4 : 3;
        } else if (name == "IDAT") {
            // One zlib stream may be split over several IDAT chunks, even in mid-symbol, so they
            // are joined before inflating.
            packed.insert(packed.end(), data, data + length);
        } else if (name == "IEND") {
            ended = true;
        }
        // Chunks of other types are stepped over here once their CRC has matched.
        at += 12 + length;
    }
    // `channels` stays 0 until an IHDR is accepted, so it also tells whether there was one.
    if (channels == 0) {
        why = "it has no header";
        return false;
    }
    const std::size_t rowBytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(channels);
    std::vector<unsigned char> raw((rowBytes + 1) * static_cast<std::size_t>(height));
    if (!Inflate(packed, raw, why) || !Unfilter(raw, rowBytes, height, channels, why)) {
        return false;
    }
    out.width = width;
    out.height = height;
    out.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    for (int y = 0; y < height; ++y) {
        const unsigned char* p = &raw[static_cast<std::size_t>(y) * (rowBytes + 1) + 1];
        for (int x = 0; x < width; ++x, p += channels) {
            // An RGB image has no alpha byte and becomes fully opaque.
            const std::uint32_t alpha = channels == 4 ? p[3] : 0xFF;
            out.pixels[static_cast<std::size_t>(y) * width + x] = (alpha << 24) | (std::uint32_t{p[0]} << 16) |
                                                                  (std::uint32_t{p[1]} << 8) | p[2];
        }
    }
    return true;
}

std::string DesktopId(const std::string& program) {
    if (program.empty()) return {};
    for (char c : program) {
        // Explicit ranges keep the test independent of the locale. One '/', '.' or space is enough
        // to refuse the whole name.
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '_';
        if (!plain) return {};
    }
    return std::string(GAMES_APP_ID) + "." + program;
}

std::vector<std::string> ProgramIconCandidates(const std::string& program) {
    const std::string id = DesktopId(program);
    if (id.empty()) return {};
    const std::string size = std::to_string(kWindowIconSize);
    const fs::path relative = fs::path("icons") / "hicolor" / (size + "x" + size) / "apps" / (id + ".png");
    std::vector<std::string> candidates;
    // Empty when the program's own path could not be read; only the installed folder is then
    // tried.
    const fs::path& exeFolder = ProgramFolder();
    if (!exeFolder.empty()) {
        candidates.push_back((exeFolder / relative).string());
        // Normalising works on the text alone: /usr/local/bin/../share becomes /usr/local/share.
        candidates.push_back((exeFolder / GAMES_INSTALLED_SHARE_FROM_PROGRAM / relative).lexically_normal().string());
    }
    candidates.push_back((fs::path(GAMES_INSTALLED_SHARE_DIR) / relative).string());
    return candidates;
}

bool FindProgramIcon(const std::string& program, Image& out) {
    for (const std::string& path : ProgramIconCandidates(program)) {
        if (!IsRegularFile(path)) continue;
        std::string why;
        if (ReadPng(path, out, why)) return true;
        // A file that exists but cannot be read ends the search: later candidates are not tried,
        // so the report names the icon at fault.
        Report("%s: the window icon %s cannot be read: %s", program.c_str(), path.c_str(), why.c_str());
        return false;
    }
    return false;
}

}  // namespace platform
