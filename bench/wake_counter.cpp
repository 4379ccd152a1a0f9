// LD_PRELOAD probe: counts the main thread's wakeups by what it slept in, for
// bench/probe.c (--counts FILE). A wakeup is a voluntary context switch (a sleep
// that ended), read from getrusage(RUSAGE_THREAD) around SDL's calls:
//
//   timer    SDL_WaitEvent* came back without an event: a deadline (a timer) came
//   event    SDL_WaitEvent* came back with an event (input, a window event)
//   present  inside SDL_GetWindowSurface and SDL_UpdateWindowSurface*: waiting for
//            the X server (the round trip SDL makes after every window update)
//
// The main thread's other wakeups, and the other threads', are what /proc counts
// beyond these. The counts live in the file named by $WAKE_COUNTS, mapped shared, so
// the probe reads them while the program runs. Nothing of it is in the programs.
#include <SDL.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>

namespace {

// The layout bench/probe.c reads: four counters, in this order.
struct Counts {
    std::atomic<std::uint64_t> timer;
    std::atomic<std::uint64_t> event;
    std::atomic<std::uint64_t> present;
    std::atomic<std::uint64_t> reserved;
};

Counts* Shared() {
    static Counts* counts = []() -> Counts* {
        const char* path = std::getenv("WAKE_COUNTS");
        if (path == nullptr || path[0] == '\0') return nullptr;
        const int fd = open(path, O_RDWR | O_CREAT | O_TRUNC, 0644);
        if (fd < 0) return nullptr;
        if (ftruncate(fd, sizeof(Counts)) != 0) {
            close(fd);
            return nullptr;
        }
        void* memory = mmap(nullptr, sizeof(Counts), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        close(fd);
        return memory == MAP_FAILED ? nullptr : static_cast<Counts*>(memory);
    }();
    return counts;
}

long Sleeps() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_nvcsw;
}

void Add(std::atomic<std::uint64_t> Counts::*which, long before) {
    const long slept = Sleeps() - before;
    if (Counts* counts = Shared(); counts != nullptr && slept > 0) {
        (counts->*which).fetch_add(static_cast<std::uint64_t>(slept), std::memory_order_relaxed);
    }
}

template <typename F>
F Real(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" int SDL_WaitEventTimeout(SDL_Event* event, int timeout) {
    static const auto real = Real<int (*)(SDL_Event*, int)>("SDL_WaitEventTimeout");
    const long before = Sleeps();
    const int got = real(event, timeout);
    Add(got != 0 ? &Counts::event : &Counts::timer, before);
    return got;
}

extern "C" int SDL_WaitEvent(SDL_Event* event) {
    static const auto real = Real<int (*)(SDL_Event*)>("SDL_WaitEvent");
    const long before = Sleeps();
    const int got = real(event);
    Add(got != 0 ? &Counts::event : &Counts::timer, before);
    return got;
}

extern "C" SDL_Surface* SDL_GetWindowSurface(SDL_Window* window) {
    static const auto real = Real<SDL_Surface* (*)(SDL_Window*)>("SDL_GetWindowSurface");
    const long before = Sleeps();
    SDL_Surface* surface = real(window);
    Add(&Counts::present, before);
    return surface;
}

extern "C" int SDL_UpdateWindowSurface(SDL_Window* window) {
    static const auto real = Real<int (*)(SDL_Window*)>("SDL_UpdateWindowSurface");
    const long before = Sleeps();
    const int result = real(window);
    Add(&Counts::present, before);
    return result;
}

extern "C" int SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int count) {
    static const auto real = Real<int (*)(SDL_Window*, const SDL_Rect*, int)>("SDL_UpdateWindowSurfaceRects");
    const long before = Sleeps();
    const int result = real(window, rects, count);
    Add(&Counts::present, before);
    return result;
}
