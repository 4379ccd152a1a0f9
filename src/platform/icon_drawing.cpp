// Icons a program draws: image data kept as given and drawn at any size
// (DrawIconEx), rendered by the build's decoder (icon_decoder.h) at the physical size
// it is drawn at, so it stays sharp at every display scale; the last rendering of
// each icon is kept for the next paint.
#include <algorithm>
#include <cstdint>
#include <map>

#include "platform/gdi_state.h"
#include "platform/icon_decoder.h"
#include "platform/report.h"

namespace platform {
namespace {

struct Icon {
    IconImage image;
    Surface rendered;  // 0xAARRGGBB, at the size last drawn
};

struct IconState {
    std::uintptr_t nextHandle = 0x20000;  // apart from LoadIconA's stock icon
    std::map<std::uintptr_t, Icon> icons;
};

IconState& State() {
    static IconState state;
    return state;
}

Icon* FindIcon(HICON icon) {
    auto it = State().icons.find(reinterpret_cast<std::uintptr_t>(icon));
    return it == State().icons.end() ? nullptr : &it->second;
}

}  // namespace

void ResetIcons() { State() = IconState{}; }

}  // namespace platform

HICON CreateIconFromResourceEx(const BYTE* bits, DWORD size, BOOL, DWORD, int, int, UINT) {
    using namespace platform;
    if (bits == nullptr || size == 0) return nullptr;
    IconImage image;
    image.bits.assign(bits, bits + size);
    if (!AcceptIcon(image)) return nullptr;
    IconState& state = State();
    const std::uintptr_t handle = state.nextHandle++;
    state.icons[handle].image = std::move(image);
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
        std::string why;
        if (!RenderIcon(icon->image, w, h, icon->rendered, why)) {
            Report("DrawIconEx: cannot draw the icon at %d x %d: %s", w, h, why.c_str());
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
