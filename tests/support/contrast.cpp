/*
 * Measures how clearly a rectangle's edge stands out in a painted frame. MeasureBoundary pairs
 * each edge pixel with its neighbour just outside, takes the commonest neighbour colour as the
 * background, then keeps the edge pixel with the lowest ratio against it. Contrast works out that
 * ratio from two luminances, themselves weighted sums of linearised channels.
 */
#include "support/contrast.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

namespace contrast {
namespace {

// Undoes the sRGB curve, since the luminance weights hold only for linear light: 0 gives 0 and 255
// gives 1.
double Channel(std::uint32_t value) {
    const double c = value / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// Relative luminance of a 0x00RRGGBB pixel.
double Luminance(std::uint32_t pixel) {
    return 0.2126 * Channel((pixel >> 16) & 0xFF) + 0.7152 * Channel((pixel >> 8) & 0xFF) +
           0.0722 * Channel(pixel & 0xFF);
}

bool Inside(const RECT& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

}  // namespace

double Contrast(std::uint32_t a, std::uint32_t b) {
    // Max and min below make the order of the arguments irrelevant, and the 0.05 keeps the divisor
    // above zero for black.
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Boundary MeasureBoundary(const platform::Surface& frame, const RECT& r, const std::vector<RECT>& others) {
    struct Pair {
        int x, y, outX, outY;
        const char* side;
    };
    // A corner pixel enters once for each side it is on, with a different outside neighbour, so a
    // 10 x 4 rectangle gives 28 pairs.
    std::vector<Pair> pairs;
    for (int x = r.left; x < r.right; ++x) {
        pairs.push_back({x, r.top, x, r.top - 1, "top"});
        pairs.push_back({x, r.bottom - 1, x, r.bottom, "bottom"});
    }
    for (int y = r.top; y < r.bottom; ++y) {
        pairs.push_back({r.left, y, r.left - 1, y, "left"});
        pairs.push_back({r.right - 1, y, r.right, y, "right"});
    }
    std::map<std::uint32_t, int> around;
    std::vector<Pair> measured;
    for (const Pair& p : pairs) {
        if (p.outX < 0 || p.outY < 0 || p.outX >= frame.width || p.outY >= frame.height) continue;
        if (std::any_of(others.begin(), others.end(), [&](const RECT& b) { return Inside(b, p.outX, p.outY); }))
            continue;
        ++around[frame.At(p.outX, p.outY)];
        measured.push_back(p);
    }
    Boundary boundary;
    boundary.measured = static_cast<int>(measured.size());
    // Here weakest is still its 1e9 default, so a caller must look at measured before believing
    // it. An empty map would also give max_element nothing to point at.
    if (measured.empty()) return boundary;
    // On a tie the lowest pixel value wins, because the map is ordered by colour and max_element
    // keeps the first of equals.
    const auto background = std::max_element(around.begin(), around.end(),
                                             [](const auto& a, const auto& b) { return a.second < b.second; });
    boundary.background = background->first;
    boundary.backgroundPixels = background->second;
    for (const Pair& p : measured) {
        const double c = Contrast(frame.At(p.x, p.y), boundary.background);
        if (c < boundary.weakest) {
            std::ostringstream where;
            where << p.side << " at (" << p.x << ", " << p.y << "): 0x" << std::hex << frame.At(p.x, p.y) << " on 0x"
                  << boundary.background;
            boundary.weakest = c;
            boundary.where = where.str();
        }
    }
    return boundary;
}

}  // namespace contrast
