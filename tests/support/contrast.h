// How much a boundary stands out: WCAG's contrast ratio of two colours, and the
// weakest pixel of a rectangle's outermost ring against the background just
// outside it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/surface.h"
#include "platform/winapi.h"

namespace contrast {

// (L1 + 0.05) / (L2 + 0.05) of the relative luminances of two 0x00RRGGBB pixels,
// the lighter over the darker: 1 for equal colours, 21 for black on white.
double Contrast(std::uint32_t a, std::uint32_t b);

struct Boundary {
    int measured = 0;              // ring pixels with a background pixel just outside them
    std::uint32_t background = 0;  // the colour most of those outside pixels have
    int backgroundPixels = 0;      // how many have it
    double weakest = 1e9;          // the lowest contrast of a measured ring pixel against it
    std::string where;             // that pixel: "top at (x, y): 0xRRGGBB on 0xRRGGBB"
};

// The ring of `r` (physical pixels of `frame`), each pixel against the background
// colour just outside the ring. Outside pixels off the frame or inside one of
// `others` (another button) are no background and are not measured.
Boundary MeasureBoundary(const platform::Surface& frame, const RECT& r, const std::vector<RECT>& others);

}  // namespace contrast
