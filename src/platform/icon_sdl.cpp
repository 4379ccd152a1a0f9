// The desktop's icon decoder (icon_decoder.h): SVG and PNG data through SDL_image,
// an SVG rasterised at the size it is drawn at.
//
// The image library is opened when the first icon is made, not linked: only the
// programs that draw icons pay for it (and for the half-dozen image format
// libraries it brings) at start-up.
#include <SDL.h>
#include <SDL_image.h>
#include <dlfcn.h>

#include <algorithm>
#include <cstdint>

#include "platform/icon_decoder.h"
#include "platform/report.h"

namespace platform {
namespace {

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

}  // namespace

bool AcceptIcon(IconImage& image) {
    const ImageLibrary* images = Images();
    if (images == nullptr) return false;
    SDL_RWops* source = SDL_RWFromConstMem(image.bits.data(), static_cast<int>(image.bits.size()));
    const bool svg = images->isSvg(source) != 0;
    const bool png = images->isPng(source) != 0;
    SDL_RWclose(source);
    if (!svg && !png) {
        Report("CreateIconFromResourceEx: the data (%u bytes) is neither SVG nor PNG",
               static_cast<unsigned>(image.bits.size()));
        return false;
    }
    image.kind = svg ? "svg" : "png";
    return true;
}

bool RenderIcon(const IconImage& icon, int width, int height, Surface& out, std::string& why) {
    const ImageLibrary* images = Images();
    if (images == nullptr) {
        why = "no image library";
        return false;
    }
    SDL_RWops* source = SDL_RWFromConstMem(icon.bits.data(), static_cast<int>(icon.bits.size()));
    SDL_Surface* image = icon.kind == "svg" ? images->loadSizedSvg(source, width, height) : images->load(source, 0);
    SDL_RWclose(source);
    if (image == nullptr) {
        why = SDL_GetError();
        return false;
    }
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
    } else {
        why = SDL_GetError();
    }
    if (sized != nullptr) SDL_FreeSurface(sized);
    SDL_FreeSurface(image);
    return ok;
}

}  // namespace platform
