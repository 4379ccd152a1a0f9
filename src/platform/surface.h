// A 32-bit pixel surface: what the software renderer draws into and a backend shows.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Pixels are 0x00RRGGBB, row after row, top row first: in `pixels`, or in memory
// lent by whoever shows them (a window's own pixels), `stride` pixels a row.
struct Surface {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // empty while the pixels are lent
    std::uint32_t* lent = nullptr;
    int stride = 0;  // 0: `width`

    // A smaller size gives the memory of the larger one back: a window made huge
    // once and then normal again keeps no huge frame.
    void Resize(int w, int h, std::uint32_t fill = 0x00FFFFFF) {
        width = w;
        height = h;
        lent = nullptr;
        stride = w;
        const std::size_t count = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
        if (count < pixels.capacity()) {
            std::vector<std::uint32_t>(count, fill).swap(pixels);
        } else {
            pixels.assign(count, fill);
        }
    }
    // The pixels are `memory` from now on (what they hold is kept); no copy of our own.
    void Lend(std::uint32_t* memory, int w, int h, int rowPixels) {
        std::vector<std::uint32_t>().swap(pixels);
        width = w;
        height = h;
        lent = memory;
        stride = rowPixels;
    }
    bool Empty() const { return width <= 0 || height <= 0 || (lent == nullptr && pixels.empty()); }
    std::uint32_t* Row(int y) { return (lent != nullptr ? lent : pixels.data()) + RowStart(y); }
    const std::uint32_t* Row(int y) const { return (lent != nullptr ? lent : pixels.data()) + RowStart(y); }
    std::uint32_t At(int x, int y) const { return Row(y)[x]; }

private:
    std::size_t RowStart(int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(stride > 0 ? stride : width);
    }
};

// A logical length or coordinate at `scale`, rounded half up: floor(v * scale + 0.5).
// Edges are scaled each on its own, so that what meets in logical pixels meets in
// scaled ones; at scale 1 every value is itself.
inline int ScaleCoordinate(int v, double scale) { return static_cast<int>(std::floor(v * scale + 0.5)); }

// `src` laid over `dst` with `coverage` out of `of` (0 .. of), each channel rounded
// to the nearest value.
inline std::uint32_t BlendPixel(std::uint32_t dst, std::uint32_t src, int coverage, int of) {
    if (coverage <= 0) return dst;
    if (coverage >= of) return src;
    std::uint32_t out = 0;
    for (int shift = 16; shift >= 0; shift -= 8) {
        const int d = static_cast<int>((dst >> shift) & 0xFF);
        const int s = static_cast<int>((src >> shift) & 0xFF);
        out |= static_cast<std::uint32_t>((s * coverage + d * (of - coverage) + of / 2) / of) << shift;
    }
    return out;
}

// Writes the surface as an 8-bit RGB PNG. Returns false (and says why on stderr) on failure.
bool WritePng(const Surface& surface, const std::string& path);

}  // namespace platform
