// WritePng: the surface as an 8-bit RGB PNG (one IDAT, rows unfiltered, zlib-deflated).
#include <zlib.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/report.h"
#include "platform/surface.h"

namespace platform {
namespace {

// Most significant byte first, the order PNG uses for every integer: 258 goes out as 00 00 01 02.
void PutU32(std::vector<unsigned char>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<unsigned char>((v >> shift) & 0xFF));
}

// Length, type, data, CRC of type and data.
void PutChunk(std::vector<unsigned char>& out, const char type[4], const std::vector<unsigned char>& data) {
    PutU32(out, static_cast<std::uint32_t>(data.size()));
    // Marks where the type starts, so that the CRC leaves out the length before it. An index stays
    // valid when the inserts below reallocate the vector; a pointer would not.
    const std::size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    const uLong crc = crc32(0L, out.data() + typeAt, static_cast<uInt>(out.size() - typeAt));
    PutU32(out, static_cast<std::uint32_t>(crc));
}

}  // namespace

bool WritePng(const Surface& surface, const std::string& path) {
    // The pixel count is checked only for a surface with nothing lent. Both factors are widened
    // first, so the product is not computed in int.
    if (surface.Empty() ||
        (surface.lent == nullptr &&
         surface.pixels.size() < static_cast<std::size_t>(surface.width) * static_cast<std::size_t>(surface.height))) {
        Report("png: cannot write %s: the surface is empty (%d x %d)", path.c_str(), surface.width, surface.height);
        return false;
    }
    // Each row: filter type 0 (none), then R, G, B per pixel.
    const std::size_t rowBytes = 1 + 3 * static_cast<std::size_t>(surface.width);
    // For 2 x 2 pixels a row is 1 + 3 * 2 = 7 bytes and the whole buffer 14.
    std::vector<unsigned char> raw(rowBytes * static_cast<std::size_t>(surface.height));
    for (int y = 0; y < surface.height; ++y) {
        unsigned char* row = &raw[static_cast<std::size_t>(y) * rowBytes];
        *row++ = 0;
        for (int x = 0; x < surface.width; ++x) {
            const std::uint32_t p = surface.At(x, y);
            *row++ = static_cast<unsigned char>((p >> 16) & 0xFF);
            *row++ = static_cast<unsigned char>((p >> 8) & 0xFF);
            *row++ = static_cast<unsigned char>(p & 0xFF);
        }
    }
    // The worst-case size, so compress2 has room even for pixels that do not shrink. packedSize
    // goes in as the capacity and comes back as the length used, to which the buffer is then cut.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<unsigned char> packed(packedSize);
    const int z = compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 6);
    if (z != Z_OK) {
        Report("png: cannot write %s: zlib failed to compress the pixels (error %d)", path.c_str(), z);
        return false;
    }
    packed.resize(packedSize);

    std::vector<unsigned char> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<unsigned char> header;
    PutU32(header, static_cast<std::uint32_t>(surface.width));
    PutU32(header, static_cast<std::uint32_t>(surface.height));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, no filter method, no interlace
    PutChunk(file, "IHDR", header);
    PutChunk(file, "IDAT", packed);
    // No data, yet still 12 bytes: a zero length, the type and its CRC. It must come last.
    PutChunk(file, "IEND", {});

    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) {
        Report("png: cannot write %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    const bool written = std::fwrite(file.data(), 1, file.size(), out) == file.size();
    // Kept before fclose, which may overwrite errno: a failed write is reported with its own
    // cause.
    const int savedErrno = errno;
    // Closing flushes what stdio still buffers, so a full disk may show only here. It also runs
    // after a failed write, to release the handle.
    const bool closed = std::fclose(out) == 0;
    if (!written || !closed) {
        Report("png: cannot write %s: %s", path.c_str(), std::strerror(written ? errno : savedErrno));
        return false;
    }
    return true;
}

}  // namespace platform
