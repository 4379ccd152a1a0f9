// The window's class and icon for the desktop.
#include "platform/backend/sdl_identity.h"

#include <cstdlib>

#include "platform/icon.h"

namespace platform {

void NameWindowClass(const std::string& program) {
    const std::string id = DesktopId(program);
    if (id.empty()) return;
    // SDL 2 reads these from the environment when its video starts; a class the
    // user has set already stays.
    setenv("SDL_VIDEO_X11_WMCLASS", id.c_str(), 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", id.c_str(), 0);
}

void SetWindowIcon(SDL_Window* window, const std::string& program) {
    Image icon;
    if (window == nullptr || !FindProgramIcon(program, icon)) return;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(icon.pixels.data(), icon.width, icon.height, 32,
                                                              icon.width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) return;
    SDL_SetWindowIcon(window, surface);  // SDL keeps its own copy
    SDL_FreeSurface(surface);
}

}  // namespace platform
