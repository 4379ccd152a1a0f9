// The SDL window's pixels on an X server, shown without waiting for the server.
#include "platform/backend/sdl_x11.h"

#include <SDL_syswm.h>

#if defined(GAMES_X11_FRAME)
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/mman.h>
#include <sys/shm.h>
#include <unistd.h>

#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <type_traits>
#endif

namespace platform {

#if defined(GAMES_X11_FRAME)

struct X11Frame::State {
    Display* display = nullptr;
    ::Window window = 0;
    Visual* visual = nullptr;
    int depth = 0;
    GC gc = nullptr;
    XImage* image = nullptr;  // the client area's layout of the segment
    XShmSegmentInfo shm{};
    std::size_t capacity = 0;  // the segment's bytes
    std::size_t touched = 0;   // how far into it a layout has reached since the last trim
};

namespace {
std::size_t BytesOf(const XImage& image) {
    return static_cast<std::size_t>(image.bytes_per_line) * static_cast<std::size_t>(image.height);
}
}  // namespace

namespace {

// Xlib and its shared-memory extension, opened at run time as SDL opens them (SDL
// has loaded both already on an X server): the programs link neither, and a
// library missing means SDL's surface shows the window.
struct XFunctions {
    decltype(&::XSync) Sync;
    decltype(&::XFlush) Flush;
    decltype(&::XSetErrorHandler) SetErrorHandler;
    decltype(&::XGetWindowAttributes) GetWindowAttributes;
    decltype(&::XCreateGC) CreateGC;
    decltype(&::XFreeGC) FreeGC;
    decltype(&::XShmQueryVersion) ShmQueryVersion;
    decltype(&::XShmCreateImage) ShmCreateImage;
    decltype(&::XShmAttach) ShmAttach;
    decltype(&::XShmDetach) ShmDetach;
    decltype(&::XShmPutImage) ShmPutImage;
};

const XFunctions* LoadX() {
    static const XFunctions* loaded = []() -> const XFunctions* {
        void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
        void* xext = dlopen("libXext.so.6", RTLD_NOW | RTLD_LOCAL);
        if (x11 == nullptr || xext == nullptr) return nullptr;
        static XFunctions f;
        bool all = true;
        auto get = [&all](void* library, const char* name, auto& slot) {
            slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(dlsym(library, name));
            all = all && slot != nullptr;
        };
        get(x11, "XSync", f.Sync);
        get(x11, "XFlush", f.Flush);
        get(x11, "XSetErrorHandler", f.SetErrorHandler);
        get(x11, "XGetWindowAttributes", f.GetWindowAttributes);
        get(x11, "XCreateGC", f.CreateGC);
        get(x11, "XFreeGC", f.FreeGC);
        get(xext, "XShmQueryVersion", f.ShmQueryVersion);
        get(xext, "XShmCreateImage", f.ShmCreateImage);
        get(xext, "XShmAttach", f.ShmAttach);
        get(xext, "XShmDetach", f.ShmDetach);
        get(xext, "XShmPutImage", f.ShmPutImage);
        return all ? &f : nullptr;  // the libraries stay loaded for the program's life
    }();
    return loaded;
}

const XFunctions& X() { return *LoadX(); }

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

// An image `width` x `height` laid out in the segment from its start: only the
// struct is made (the server knows the segment already).
XImage* Layout(X11Frame::State& s, int width, int height) {
    XImage* image = X().ShmCreateImage(s.display, s.visual, static_cast<unsigned>(s.depth), ZPixmap, nullptr, &s.shm,
                                       static_cast<unsigned>(width), static_cast<unsigned>(height));
    if (image == nullptr) return nullptr;
    if (image->bits_per_pixel != 32 || image->byte_order != LSBFirst ||
        static_cast<std::size_t>(image->bytes_per_line) * static_cast<std::size_t>(height) > s.capacity) {
        XDestroyImage(image);
        return nullptr;
    }
    image->data = s.shm.shmaddr;
    return image;
}

void DropImage(X11Frame::State& s) {
    if (s.image == nullptr) return;
    s.image->data = nullptr;  // the segment is not the image's to free
    XDestroyImage(s.image);
    s.image = nullptr;
}

void Release(X11Frame::State& s) {
    DropImage(s);
    if (s.capacity == 0) return;
    X().Sync(s.display, False);  // the server has read the last update: the memory may go
    X().ShmDetach(s.display, &s.shm);
    shmdt(s.shm.shmaddr);
    s.shm = XShmSegmentInfo{};
    s.capacity = 0;
    s.touched = 0;
}

// A segment of `bytes`, attached to the server; false when there is none.
bool MakeSegment(X11Frame::State& s, std::size_t bytes) {
    s.shm.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (s.shm.shmid < 0) return false;
    s.shm.shmaddr = static_cast<char*>(shmat(s.shm.shmid, nullptr, 0));
    if (s.shm.shmaddr == reinterpret_cast<char*>(-1)) {
        shmctl(s.shm.shmid, IPC_RMID, nullptr);
        s.shm = XShmSegmentInfo{};
        return false;
    }
    s.shm.readOnly = True;
    attachFailed = false;
    XErrorHandler previous = X().SetErrorHandler(NoteAttachError);
    const Status attached = X().ShmAttach(s.display, &s.shm);
    X().Sync(s.display, False);
    X().SetErrorHandler(previous);
    shmctl(s.shm.shmid, IPC_RMID, nullptr);  // freed once both sides let go, even after a crash
    if (!attached || attachFailed) {
        shmdt(s.shm.shmaddr);
        s.shm = XShmSegmentInfo{};
        return false;
    }
    s.capacity = bytes;
    return true;
}

// The memory of the segment past its first `bytes` goes back to the system (it
// reads as zeros from then on, and costs a page fault a page when used again).
void Trim(X11Frame::State& s, std::size_t bytes) {
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    const std::size_t from = (bytes + page - 1) / page * page;
    if (from < s.capacity) madvise(s.shm.shmaddr + from, s.capacity - from, MADV_REMOVE);
    s.touched = bytes;
}

}  // namespace

X11Frame::X11Frame() = default;

X11Frame::~X11Frame() { Close(); }

void X11Frame::Close() {
    if (state_ == nullptr) return;
    Release(*state_);
    if (state_->gc != nullptr) X().FreeGC(state_->display, state_->gc);
    state_.reset();
}

bool X11Frame::Open(SDL_Window* window) {
    if (state_ != nullptr) return true;
    if (const char* off = std::getenv("GAMES_SDL_SURFACE"); off != nullptr && off[0] == '1') return false;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    if (LoadX() == nullptr) return false;
    Display* display = info.info.x11.display;
    int major = 0, minor = 0;
    Bool pixmaps = False;
    if (!LocalDisplay(display) || !X().ShmQueryVersion(display, &major, &minor, &pixmaps)) return false;
    XWindowAttributes attributes{};
    if (!X().GetWindowAttributes(display, info.info.x11.window, &attributes) || attributes.visual == nullptr ||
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
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (!MakeSegment(*state, static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)) {
        return false;  // this server shares no memory with us
    }
    state->image = Layout(*state, width, height);
    if (state->image == nullptr) {
        Release(*state);
        return false;
    }
    state->touched = BytesOf(*state->image);
    XGCValues values{};
    values.graphics_exposures = False;  // no event comes back for what is put
    state->gc = X().CreateGC(display, state->window, GCGraphicsExposures, &values);
    state_ = std::move(state);
    return true;
}

std::uint32_t* X11Frame::Pixels(int width, int height, int* pitch) {
    if (state_ == nullptr || width <= 0 || height <= 0) return nullptr;
    State& s = *state_;
    if (s.image == nullptr || s.image->width != width || s.image->height != height) {
        // Laid out again at the new size in the same segment, so that a resize asks
        // nothing of the server; a new segment only when the window outgrows it.
        const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
        DropImage(s);
        if (bytes > s.capacity) {
            Release(s);
            if (!MakeSegment(s, bytes)) return nullptr;
        }
        s.image = Layout(s, width, height);
        if (s.image == nullptr) return nullptr;
        s.touched = std::max(s.touched, BytesOf(*s.image));
    }
    *pitch = s.image->bytes_per_line;
    return reinterpret_cast<std::uint32_t*>(s.image->data);
}

bool X11Frame::Holds() const {
    return state_ != nullptr && state_->image != nullptr && BytesOf(*state_->image) < state_->touched;
}

void X11Frame::LetGoOfUnused() {
    if (Holds()) Trim(*state_, BytesOf(*state_->image));
}

void X11Frame::Show(const SDL_Rect* rects, int count) {
    if (state_ == nullptr || state_->image == nullptr) return;
    State& s = *state_;
    for (int i = 0; i < count; ++i) {
        const SDL_Rect& r = rects[i];
        if (r.w <= 0 || r.h <= 0) continue;
        X().ShmPutImage(s.display, s.window, s.gc, s.image, r.x, r.y, r.x, r.y, static_cast<unsigned>(r.w),
                        static_cast<unsigned>(r.h), False);
    }
    X().Flush(s.display);  // sent; the server reads the memory while the program sleeps
}

#else  // no X11 headers at build time: SDL's surface shows every window

struct X11Frame::State {};
X11Frame::X11Frame() = default;
X11Frame::~X11Frame() = default;
void X11Frame::Close() {}
bool X11Frame::Open(SDL_Window*) { return false; }
std::uint32_t* X11Frame::Pixels(int, int, int*) { return nullptr; }
void X11Frame::Show(const SDL_Rect*, int) {}
bool X11Frame::Holds() const { return false; }
void X11Frame::LetGoOfUnused() {}

#endif

}  // namespace platform
