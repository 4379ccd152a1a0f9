// The icon decoder of a build: what icon_drawing.cpp (CreateIconFromResourceEx,
// DrawIconEx) makes its icons' pixels with. The desktop decodes the image data with
// SDL_image (icon_sdl.cpp); the browser draws the renderings the site's build made
// of its icons (web/src/icon_web.cpp).
#pragma once

#include <string>
#include <vector>

#include "platform/gdi_state.h"

namespace platform {

// What the decoder knows of image data it takes, kept with the icon.
struct IconImage {
    std::vector<BYTE> bits;  // the data as given
    std::string kind;        // the decoder's own word for it ("svg", a bundled icon's name...)
};

// Whether the decoder can draw this data; sets `image.kind` when it can, and says
// why not (Report) when it cannot.
bool AcceptIcon(IconImage& image);

// The image at exactly `width` x `height`, 0xAARRGGBB with straight alpha; false (with
// `why`) when it cannot be drawn.
bool RenderIcon(const IconImage& image, int width, int height, Surface& out, std::string& why);

}  // namespace platform
