// What a desktop knows a program's window by: its class and its icon.
#pragma once

#include <SDL.h>

#include <string>

namespace platform {

// Before SDL's video starts (it takes the class then): the window's class (WM_CLASS
// on X11, the app id on Wayland) is the program's desktop id, which its menu entry
// names as StartupWMClass, so that docks and task bars match the window to its entry.
void NameWindowClass(const std::string& program);

// After: the window shows the program's own icon; without one it keeps the
// desktop's generic icon.
void SetWindowIcon(SDL_Window* window, const std::string& program);

}  // namespace platform
