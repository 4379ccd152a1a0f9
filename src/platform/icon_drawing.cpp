// Icons a program draws: image data (SVG or PNG) kept as given and drawn at any
// size (DrawIconEx). An SVG is rasterised at the physical size it is drawn at, so
// it stays sharp at every display scale; the last rendering of each icon is kept
// for the next paint.
//
// The image library is opened when the first icon is made, not linked: only the
// programs that draw icons pay for it (and for the half-dozen image format
// libraries it brings) at start-up.
#include <SDL.h>
#include <SDL_image.h>
#include <dlfcn.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <vector>

#include "platform/gdi_state.h"
#include "platform/report.h"

namespace platform {
namespace {

struct Icon {
    std::vector<BYTE> bits;
    bool svg = false;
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

// The few entry points of SDL_image an icon needs, looked up once.
struct ImageLibrary {
    decltype(&IMG_isSVG) isSvg = nullptr;
    decltype(&IMG_isPNG) isPng = nullptr;
    decltype(&IMG_Load_RW) load = nullptr;
    decltype(&IMG_LoadSizedSVG_RW) loadSizedSvg = nullptr;
};

template <typename Function>
bool Find(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

// Null when the library cannot be opened (said once): no icon is then made.
const ImageLibrary* Images() {
    static const ImageLibrary* images = []() -> const ImageLibrary* {
        static ImageLibrary found;
        constexpr const char* kName = "libSDL2_image-2.0.so.0";
        void* library = dlopen(kName, RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) {
            Report("icons: cannot open %s: %s", kName, dlerror());
            return nullptr;
        }
        if (!Find(library, "IMG_isSVG", found.isSvg) || !Find(library, "IMG_isPNG", found.isPng) ||
            !Find(library, "IMG_Load_RW", found.load) || !Find(library, "IMG_LoadSizedSVG_RW", found.loadSizedSvg)) {
            Report("icons: %s lacks an SVG or PNG loader", kName);
            return nullptr;
        }
        return &found;
    }();
    return images;
}

Icon* FindIcon(HICON icon) {
    auto it = State().icons.find(reinterpret_cast<std::uintptr_t>(icon));
    return it == State().icons.end() ? nullptr : &it->second;
}

// The image at exactly `width` x `height`, straight (not premultiplied) alpha.
bool Render(const Icon& icon, int width, int height, Surface& out) {
    const ImageLibrary* images = Images();
    if (images == nullptr) return false;
    SDL_RWops* source = SDL_RWFromConstMem(icon.bits.data(), static_cast<int>(icon.bits.size()));
    SDL_Surface* image = icon.svg ? images->loadSizedSvg(source, width, height) : images->load(source, 0);
    SDL_RWclose(source);
    if (image == nullptr) return false;
    SDL_Surface* sized = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    bool ok = sized != nullptr;
    if (ok) {
        SDL_SetSurfaceBlendMode(image, SDL_BLENDMODE_NONE);
        ok = (image->w == width && image->h == height) ? SDL_BlitSurface(image, nullptr, sized, nullptr) == 0
                                                       : SDL_BlitScaled(image, nullptr, sized, nullptr) == 0;
    }
    if (ok) {
        out.width = width;
        out.height = height;
        out.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
        for (int y = 0; y < height; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const BYTE*>(sized->pixels) +
                                                                     static_cast<std::size_t>(y) * sized->pitch);
            std::copy(row, row + width, out.pixels.begin() + static_cast<std::ptrdiff_t>(y) * width);
        }
    }
    if (sized != nullptr) SDL_FreeSurface(sized);
    SDL_FreeSurface(image);
    return ok;
}

}  // namespace

void ResetIcons() { State() = IconState{}; }

}  // namespace platform

HICON CreateIconFromResourceEx(const BYTE* bits, DWORD size, BOOL, DWORD, int, int, UINT) {
    using namespace platform;
    if (bits == nullptr || size == 0) return nullptr;
    const ImageLibrary* images = Images();
    if (images == nullptr) return nullptr;
    SDL_RWops* source = SDL_RWFromConstMem(bits, static_cast<int>(size));
    const bool svg = images->isSvg(source) != 0;
    const bool png = images->isPng(source) != 0;
    SDL_RWclose(source);
    if (!svg && !png) {
        Report("CreateIconFromResourceEx: the data (%u bytes) is neither SVG nor PNG", static_cast<unsigned>(size));
        return nullptr;
    }
    IconState& state = State();
    const std::uintptr_t handle = state.nextHandle++;
    Icon& icon = state.icons[handle];
    icon.bits.assign(bits, bits + size);
    icon.svg = svg;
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
            Report("DrawIconEx: cannot draw the icon at %d x %d: %s", w, h, SDL_GetError());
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
