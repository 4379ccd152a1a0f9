// The program's own icon, for its window: the PNG its installation (or the build
// tree) keeps in the hicolor icon theme, named by the program's desktop id.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Pixels are 0xAARRGGBB (straight alpha), row after row, top row first.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

// Reads an 8-bit RGB or RGBA PNG (not interlaced; what icon renderers write), at
// most 1024 pixels a side. On failure returns false and says why in `why`.
bool ReadPng(const std::string& path, Image& out, std::string& why);

// The name under which a program's menu entry, icons and window class are known:
// "<suite id>.<program>". Empty when `program` is not a plain name (letters,
// digits, '-' and '_'), so that a caption never becomes a path.
std::string DesktopId(const std::string& program);

// The window icon's size and where it is looked for: beside the program (the
// build tree), in the share folder seen from the program's folder, then in the
// installed one.
inline constexpr int kWindowIconSize = 64;
std::vector<std::string> ProgramIconCandidates(const std::string& program);

// The first candidate that exists, read. False, and nothing reported, when the
// program has no icon; false with a report when the file found cannot be read.
bool FindProgramIcon(const std::string& program, Image& out);

}  // namespace platform
