// RunProgram: a real program on a real display through the SDL backend.
#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/backend/sdl.h"
#include "platform/backend/sdl_identity.h"
#include "platform/core.h"
#include "platform/report.h"
#include "platform/runtime.h"

namespace platform {
namespace {

std::string ProgramName(int argc, char** argv) {
    if (argc < 1 || argv == nullptr || argv[0] == nullptr) {
        return "program";
    }
    const char* slash = std::strrchr(argv[0], '/');
    return slash != nullptr ? slash + 1 : argv[0];
}

bool HasEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0';
}

// SDL's video drivers that show nothing anyone can see.
bool IsInvisibleDriver(const char* driver) {
    return driver == nullptr || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0 ||
           std::strcmp(driver, "evdev") == 0;
}

// SDL_Init(SDL_INIT_VIDEO), with LC_ALL=C while it runs. SDL opens the X input
// method in the environment's locale, and for a UTF-8 locale Xlib then parses
// its whole Compose table: about 25 ms of start-up for text input, which the
// programs never use (keys only).
bool InitVideoWithoutInputMethodLocale() {
    const char* previous = std::getenv("LC_ALL");
    const std::string saved = previous != nullptr ? previous : "";
    const bool hadValue = previous != nullptr;
    setenv("LC_ALL", "C", 1);
    const bool ok = SDL_Init(SDL_INIT_VIDEO) == 0;
    if (hadValue) {
        setenv("LC_ALL", saved.c_str(), 1);
    } else {
        unsetenv("LC_ALL");
    }
    return ok;
}

// Why no window can be opened, or empty when one can (SDL video is then up).
std::string OpenDisplay() {
    if (!HasEnvironment("DISPLAY") && !HasEnvironment("WAYLAND_DISPLAY") && !HasEnvironment("SDL_VIDEODRIVER")) {
        return "no display (set DISPLAY or run under a desktop)";
    }
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // A click that brings the window to the front is a click, as pupils expect.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // Closing the window is the program's decision (WM_CLOSE), not SDL's.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    if (!InitVideoWithoutInputMethodLocale()) {
        return std::string("no display: ") + SDL_GetError();
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (IsInvisibleDriver(driver)) {
        std::string reason = "no display";
        if (HasEnvironment("DISPLAY")) {
            reason += std::string(" (cannot reach DISPLAY ") + std::getenv("DISPLAY") + ")";
        }
        reason += std::string(": SDL found only the invisible '") + (driver != nullptr ? driver : "none") +
                  "' video driver";
        SDL_Quit();
        return reason;
    }
    return {};
}

}  // namespace

int RunProgram(WinMainFunction winMain, int argc, char** argv) {
    const std::string program = ProgramName(argc, argv);
    NameWindowClass(program);
    if (std::string reason = OpenDisplay(); !reason.empty()) {
        Report("%s: cannot open a window: %s", program.c_str(), reason.c_str());
        return 1;
    }
    static char instanceTag = 0;
    static char commandLine[1] = "";
    int result = 0;
    {
        ResetPlatform();
        SdlBackend backend;
        SetBackend(&backend);
        backend.StartAudioAfterFirstFrame();
        result = winMain(reinterpret_cast<HINSTANCE>(&instanceTag), nullptr, commandLine, SW_SHOWNORMAL);
        ResetPlatform();
        SetBackend(nullptr);
    }
    SDL_Quit();
    return result;
}

}  // namespace platform
