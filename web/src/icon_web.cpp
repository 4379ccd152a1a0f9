// Icons in the browser: no SVG renderer runs in the page, so the build renders each
// icon the site bundles at the sizes a display scale asks for (icons/NAME.svg
// beside icons/NAME-SIZE.png). An icon made from SVG data is known by those bytes;
// it is drawn from the nearest rendering at least as large as it is drawn.
#include <dirent.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/core.h"
#include "platform/gdi_state.h"
#include "platform/report.h"

#define STBI_ONLY_PNG
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#include "stb/stb_image.h"
#pragma GCC diagnostic pop

namespace platform {
namespace {

constexpr const char* kIconFolder = "/icons";
constexpr int kSizes[] = {64, 80, 96, 128, 160, 192, 256, 384, 512};

struct Icon {
    std::string name;  // of the bundled renderings
    Surface rendered;  // 0xAARRGGBB, at the size last drawn
};

struct IconState {
    std::uintptr_t nextHandle = 0x20000;
    std::map<std::uintptr_t, Icon> icons;
};

IconState& State() {
    static IconState state;
    return state;
}

std::vector<unsigned char> ReadAll(const std::string& path) {
    std::vector<unsigned char> bytes;
    if (FILE* in = std::fopen(path.c_str(), "rb")) {
        unsigned char chunk[16384];
        std::size_t n = 0;
        while ((n = std::fread(chunk, 1, sizeof chunk, in)) > 0) bytes.insert(bytes.end(), chunk, chunk + n);
        std::fclose(in);
    }
    return bytes;
}

// The bundled icon whose SVG is these bytes.
std::string BundledName(const BYTE* bits, DWORD size) {
    std::string found;
    DIR* folder = opendir(kIconFolder);
    if (folder == nullptr) return found;
    while (dirent* entry = readdir(folder)) {
        const std::string file = entry->d_name;
        if (file.size() < 5 || file.compare(file.size() - 4, 4, ".svg") != 0) continue;
        const std::vector<unsigned char> svg = ReadAll(std::string(kIconFolder) + "/" + file);
        if (svg.size() == size && std::memcmp(svg.data(), bits, size) == 0) {
            found = file.substr(0, file.size() - 4);
            break;
        }
    }
    closedir(folder);
    return found;
}

bool Render(const Icon& icon, int width, int height, Surface& out) {
    int size = kSizes[std::size(kSizes) - 1];
    for (int s : kSizes) {
        if (s >= std::max(width, height)) {
            size = s;
            break;
        }
    }
    const std::string path = std::string(kIconFolder) + "/" + icon.name + "-" + std::to_string(size) + ".png";
    const std::vector<unsigned char> png = ReadAll(path);
    int w = 0, h = 0, channels = 0;
    unsigned char* rgba = png.empty()
                              ? nullptr
                              : stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &w, &h, &channels, 4);
    if (rgba == nullptr) return false;
    out.Resize(width, height, 0);
    for (int y = 0; y < height; ++y) {
        const int sy = std::min(h - 1, y * h / height);
        for (int x = 0; x < width; ++x) {
            const int sx = std::min(w - 1, x * w / width);
            const unsigned char* p = rgba + (static_cast<std::size_t>(sy) * w + sx) * 4;
            out.Row(y)[x] = (std::uint32_t{p[3]} << 24) | (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) |
                            p[2];
        }
    }
    stbi_image_free(rgba);
    return true;
}

Icon* FindIcon(HICON icon) {
    auto it = State().icons.find(reinterpret_cast<std::uintptr_t>(icon));
    return it != State().icons.end() ? &it->second : nullptr;
}

}  // namespace

void ResetIcons() { State() = IconState{}; }

}  // namespace platform

HICON CreateIconFromResourceEx(const BYTE* bits, DWORD size, BOOL, DWORD, int, int, UINT) {
    using namespace platform;
    if (bits == nullptr || size == 0) return nullptr;
    const std::string name = BundledName(bits, size);
    if (name.empty()) {
        Report("CreateIconFromResourceEx: the data (%u bytes) is none of the site's icons",
               static_cast<unsigned>(size));
        return nullptr;
    }
    IconState& state = State();
    const std::uintptr_t handle = state.nextHandle++;
    state.icons[handle].name = name;
    return reinterpret_cast<HICON>(handle);
}

BOOL DrawIconEx(HDC hdc, int x, int y, HICON hicon, int width, int height, UINT, HBRUSH, UINT) {
    using namespace platform;
    DeviceContext* dc = FindDc(hdc);
    Icon* icon = FindIcon(hicon);
    if (dc == nullptr || icon == nullptr || width <= 0 || height <= 0) return FALSE;
    const POINT a = ToCanvas(*dc, x, y);
    const POINT b = ToCanvas(*dc, x + width, y + height);
    const RECT physical{ToPhysical(a.x), ToPhysical(a.y), ToPhysical(b.x), ToPhysical(b.y)};
    const int w = physical.right - physical.left;
    const int h = physical.bottom - physical.top;
    if (w <= 0 || h <= 0) return TRUE;
    if (icon->rendered.width != w || icon->rendered.height != h) {
        if (!Render(*icon, w, h, icon->rendered)) {
            Report("DrawIconEx: cannot draw the icon %s at %d x %d", icon->name.c_str(), w, h);
            icon->rendered = Surface{};
            return FALSE;
        }
    }
    const RECT clip = DrawableClip(*dc);
    Surface& frame = Frame();
    for (int py = std::max(physical.top, clip.top); py < std::min(physical.bottom, clip.bottom); ++py) {
        for (int px = std::max(physical.left, clip.left); px < std::min(physical.right, clip.right); ++px) {
            const std::uint32_t src = icon->rendered.At(px - physical.left, py - physical.top);
            std::uint32_t& dst = frame.Row(py)[px];
            dst = BlendPixel(dst, src & 0xFFFFFF, static_cast<int>(src >> 24), 255);
        }
    }
    return TRUE;
}

BOOL DestroyIcon(HICON icon) { return platform::State().icons.erase(reinterpret_cast<std::uintptr_t>(icon)) != 0; }
