// The SDL window's pixels on an X server, shown without waiting for the server.
#include "platform/backend/sdl_x11.h"

#include <SDL_syswm.h>

#if defined(GAMES_X11_FRAME)
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#endif

namespace platform {

#if defined(GAMES_X11_FRAME)

struct X11Frame::State {
    Display* display = nullptr;
    ::Window window = 0;
    Visual* visual = nullptr;
    int depth = 0;
    GC gc = nullptr;
    XImage* image = nullptr;
    XShmSegmentInfo shm{};
};

namespace {

bool attachFailed = false;

int NoteAttachError(Display*, XErrorEvent*) {
    attachFailed = true;
    return 0;
}

// Shared memory works only with a server on this machine.
bool LocalDisplay(Display* display) {
    const char* name = DisplayString(display);
    return name != nullptr && (name[0] == ':' || std::strncmp(name, "unix:", 5) == 0);
}

void Release(X11Frame::State& s) {
    if (s.image == nullptr) return;
    XSync(s.display, False);  // the server has read the last update: the memory may go
    XShmDetach(s.display, &s.shm);
    XDestroyImage(s.image);  // the image's own struct; its data is the segment
    shmdt(s.shm.shmaddr);
    s.image = nullptr;
    s.shm = XShmSegmentInfo{};
}

// A segment for `width` x `height` pixels, attached to the server, or nullptr.
XImage* Make(X11Frame::State& s, int width, int height) {
    XImage* image = XShmCreateImage(s.display, s.visual, static_cast<unsigned>(s.depth), ZPixmap, nullptr, &s.shm,
                                    static_cast<unsigned>(width), static_cast<unsigned>(height));
    if (image == nullptr) return nullptr;
    if (image->bits_per_pixel != 32 || image->byte_order != LSBFirst) {
        XDestroyImage(image);
        return nullptr;
    }
    const std::size_t bytes = static_cast<std::size_t>(image->bytes_per_line) * static_cast<std::size_t>(height);
    s.shm.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (s.shm.shmid < 0) {
        XDestroyImage(image);
        return nullptr;
    }
    s.shm.shmaddr = static_cast<char*>(shmat(s.shm.shmid, nullptr, 0));
    if (s.shm.shmaddr == reinterpret_cast<char*>(-1)) {
        shmctl(s.shm.shmid, IPC_RMID, nullptr);
        XDestroyImage(image);
        return nullptr;
    }
    image->data = s.shm.shmaddr;
    s.shm.readOnly = True;
    attachFailed = false;
    XErrorHandler previous = XSetErrorHandler(NoteAttachError);
    const Status attached = XShmAttach(s.display, &s.shm);
    XSync(s.display, False);
    XSetErrorHandler(previous);
    shmctl(s.shm.shmid, IPC_RMID, nullptr);  // freed once both sides let go, even after a crash
    if (!attached || attachFailed) {
        shmdt(s.shm.shmaddr);
        image->data = nullptr;
        XDestroyImage(image);
        s.shm = XShmSegmentInfo{};
        return nullptr;
    }
    return image;
}

}  // namespace

X11Frame::X11Frame() = default;

X11Frame::~X11Frame() { Close(); }

void X11Frame::Close() {
    if (state_ == nullptr) return;
    Release(*state_);
    if (state_->gc != nullptr) XFreeGC(state_->display, state_->gc);
    state_.reset();
}

bool X11Frame::Open(SDL_Window* window) {
    if (state_ != nullptr) return true;
    if (const char* off = std::getenv("GAMES_SDL_SURFACE"); off != nullptr && off[0] == '1') return false;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    Display* display = info.info.x11.display;
    int major = 0, minor = 0;
    Bool pixmaps = False;
    if (!LocalDisplay(display) || !XShmQueryVersion(display, &major, &minor, &pixmaps)) return false;
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, info.info.x11.window, &attributes) || attributes.visual == nullptr ||
        attributes.visual->red_mask != 0xFF0000 || attributes.visual->green_mask != 0xFF00 ||
        attributes.visual->blue_mask != 0xFF) {
        return false;
    }
    auto state = std::make_unique<State>();
    state->display = display;
    state->window = info.info.x11.window;
    state->visual = attributes.visual;
    state->depth = attributes.depth;
    int width = 0, height = 0;
    SDL_GetWindowSize(window, &width, &height);
    state->image = Make(*state, std::max(width, 1), std::max(height, 1));
    if (state->image == nullptr) return false;  // this server shares no memory with us
    state->gc = XCreateGC(display, state->window, 0, nullptr);
    state_ = std::move(state);
    return true;
}

std::uint32_t* X11Frame::Pixels(int width, int height, int* pitch) {
    if (state_ == nullptr || width <= 0 || height <= 0) return nullptr;
    State& s = *state_;
    if (s.image == nullptr || s.image->width < width || s.image->height < height) {
        const int w = s.image != nullptr ? std::max(s.image->width, width) : width;
        const int h = s.image != nullptr ? std::max(s.image->height, height) : height;
        Release(s);
        s.image = Make(s, w, h);
        if (s.image == nullptr) return nullptr;
    }
    *pitch = s.image->bytes_per_line;
    return reinterpret_cast<std::uint32_t*>(s.image->data);
}

void X11Frame::Show(const SDL_Rect* rects, int count) {
    if (state_ == nullptr || state_->image == nullptr) return;
    State& s = *state_;
    for (int i = 0; i < count; ++i) {
        const SDL_Rect& r = rects[i];
        if (r.w <= 0 || r.h <= 0) continue;
        XShmPutImage(s.display, s.window, s.gc, s.image, r.x, r.y, r.x, r.y, static_cast<unsigned>(r.w),
                     static_cast<unsigned>(r.h), False);
    }
    XFlush(s.display);  // sent; the server reads the memory while the program sleeps
}

#else  // no X11 headers at build time: SDL's surface shows every window

struct X11Frame::State {};
X11Frame::X11Frame() = default;
X11Frame::~X11Frame() = default;
void X11Frame::Close() {}
bool X11Frame::Open(SDL_Window*) { return false; }
std::uint32_t* X11Frame::Pixels(int, int, int*) { return nullptr; }
void X11Frame::Show(const SDL_Rect*, int) {}

#endif

}  // namespace platform
