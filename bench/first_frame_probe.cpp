// LD_PRELOAD probe: prints, on stderr, how long after exec the program's first frame
// reached the window, then (with FIRST_FRAME_PROBE_EXIT=1) ends the program.
// Used by bench/startup.sh; nothing of it is in the programs.
#include <SDL.h>
#include <dlfcn.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Milliseconds since the process started, from /proc/self/stat's start time.
double MsSinceExec() {
    std::ifstream stat("/proc/self/stat");
    std::string content((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const auto close = content.rfind(')');
    std::istringstream fields(content.substr(close + 2));
    std::string field;
    unsigned long long startTicks = 0;
    for (int i = 3; i <= 22 && fields >> field; ++i) {
        if (i == 22) startTicks = std::stoull(field);
    }
    timespec boot{};
    clock_gettime(CLOCK_BOOTTIME, &boot);
    const double nowMs = static_cast<double>(boot.tv_sec) * 1000.0 + static_cast<double>(boot.tv_nsec) / 1e6;
    return nowMs - static_cast<double>(startTicks) * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

}  // namespace

extern "C" int SDL_UpdateWindowSurface(SDL_Window* window) {
    using Real = int (*)(SDL_Window*);
    static Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "SDL_UpdateWindowSurface"));
    static bool first = true;
    const int result = real(window);
    if (first) {
        first = false;
        std::fprintf(stderr, "first-frame-ms %.1f\n", MsSinceExec());
        const char* exitAfter = std::getenv("FIRST_FRAME_PROBE_EXIT");
        if (exitAfter != nullptr && exitAfter[0] == '1') std::_Exit(0);
    }
    return result;
}
