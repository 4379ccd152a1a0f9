// The SDL window's pixels on an X server, shown without waiting for the server.
//
// SDL's own window surface ends every update with a round trip to the X server
// (XSync): the program sleeps until the server answers, a second wakeup for every
// frame shown. Here the pixels live in memory shared with the server (MIT-SHM) and
// an update only sends the rectangles' put requests: the server reads them while
// the program goes back to sleep. The next frame is drawn no sooner than the next
// input or timer, long after the server has read the last one; should it come
// sooner, what the server reads is at worst newer pixels, which the next update
// sends again. The memory is replaced only after the server is done with it.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>

namespace platform {

class X11Frame {
public:
    X11Frame();
    ~X11Frame();
    X11Frame(const X11Frame&) = delete;
    X11Frame& operator=(const X11Frame&) = delete;

    // Takes over showing `window`: false when it is not an X11 window on a local
    // server with MIT-SHM and a 32-bit 0x00RRGGBB visual (SDL's surface then shows it).
    bool Open(SDL_Window* window);

    // The pixels of a client area `width` x `height`, 32-bit 0x00RRGGBB, `*pitch`
    // bytes from one row to the next: laid out again in the same shared memory at
    // each new size, so that a resize asks nothing of the server and touches no new
    // page; new memory only when the window outgrows it. nullptr when none can be had.
    std::uint32_t* Pixels(int width, int height, int* pitch);

    // Whether the memory holds more than the window now uses (it was larger).
    bool Holds() const;
    // Gives what the window no longer uses back to the system: memory follows the
    // window down, once it has stayed smaller a while.
    void LetGoOfUnused();

    // Sends the rectangles (client pixels) to the window; returns at once.
    void Show(const SDL_Rect* rects, int count);

    // Lets the memory go, once the server is done with it (before the window goes).
    void Close();

    struct State;  // the server's side, Xlib's types (sdl_x11.cpp only)

private:
    std::unique_ptr<State> state_;
};

}  // namespace platform
