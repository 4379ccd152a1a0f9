/* The bare Xlib floor for bench/compare: one 742 x 493 window with a line of text
 * in the server's built-in font, drawn with core requests, and nothing else.
 *
 *   floor_xlib [blink] [shm]
 *
 * blink: every 300 ms the two 120 x 40 cells (scaled with the window) change
 *        colour: a scanning board. A left click (on its release) inverts the cell
 *        it falls in.
 * shm:   the window's pixels are the program's own, filled in memory shared with
 *        the server (MIT-SHM, one segment as large as the screen, touched once at
 *        the start) and put from there; only the text is a core request. The least
 *        a program that draws its own pixels sends for a frame. */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ipc.h>
#include <sys/select.h>
#include <sys/shm.h>
#include <time.h>

static Display* dpy;
static Window win;
static GC gc;
static int width = 742, height = 493;
static int lit = 0, inverted = 0;
static unsigned long grey, yellow, white, black;
static int shared = 0; /* shm: the pixels are drawn here and put */
static XShmSegmentInfo segment;
static XImage* image;

/* The image laid out at the window's size in the segment, as the program lays out
 * its frame: rows of the window's width. */
static void LayOut(void) {
    if (image != NULL) {
        image->data = NULL;
        XDestroyImage(image);
    }
    const int screen = DefaultScreen(dpy);
    image = XShmCreateImage(dpy, DefaultVisual(dpy, screen), (unsigned)DefaultDepth(dpy, screen), ZPixmap,
                            segment.shmaddr, &segment, (unsigned)width, (unsigned)height);
}

static int MakeSegment(void) {
    const int screen = DefaultScreen(dpy);
    const size_t bytes = (size_t)DisplayWidth(dpy, screen) * (size_t)DisplayHeight(dpy, screen) * 4;
    segment.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (segment.shmid < 0) return 0;
    segment.shmaddr = shmat(segment.shmid, NULL, 0);
    segment.readOnly = True;
    if (segment.shmaddr == (char*)-1 || !XShmAttach(dpy, &segment)) return 0;
    XSync(dpy, False);
    shmctl(segment.shmid, IPC_RMID, NULL);
    memset(segment.shmaddr, 0xFF, bytes); /* every page touched once */
    LayOut();
    return image != NULL && image->bits_per_pixel == 32;
}

static void FillPixels(int x, int y, int w, int h, unsigned long pixel) {
    for (int row = y; row < y + h; ++row) {
        uint32_t* p = (uint32_t*)(image->data + (size_t)row * (size_t)image->bytes_per_line) + x;
        for (int i = 0; i < w; ++i) p[i] = (uint32_t)pixel;
    }
}

/* A rectangle in the window's colour `pixel`: a core fill, or in the shared pixels
 * (put at once with `put`, else with the rest of the frame). */
static void Fill(int x, int y, int w, int h, unsigned long pixel, int put) {
    if (!shared) {
        XSetForeground(dpy, gc, pixel);
        XFillRectangle(dpy, win, gc, x, y, (unsigned)w, (unsigned)h);
        return;
    }
    FillPixels(x, y, w, h, pixel);
    if (put) XShmPutImage(dpy, win, gc, image, x, y, x, y, (unsigned)w, (unsigned)h, False);
}

static void Cell(int index, XRectangle* r) {
    r->x = (short)((100 + index * 140) * width / 742);
    r->y = (short)(100 * height / 493);
    r->width = (unsigned short)(120 * width / 742);
    r->height = (unsigned short)(40 * height / 493);
}

static void DrawCells(int put) {
    for (int i = 0; i < 2; ++i) {
        XRectangle r;
        Cell(i, &r);
        Fill(r.x, r.y, r.width, r.height, ((i == lit) ^ ((inverted >> i) & 1)) ? yellow : grey, put);
    }
    XFlush(dpy);
}

/* The whole frame; in shared memory, as one put. */
static void DrawAll(void) {
    Fill(0, 0, width, height, white, 0);
    DrawCells(0);
    if (shared) XShmPutImage(dpy, win, gc, image, 0, 0, 0, 0, (unsigned)width, (unsigned)height, False);
    XSetForeground(dpy, gc, black);
    const char* text = "Choose the options, then START";
    XDrawString(dpy, win, gc, 20, 36, text, (int)strlen(text));
    XFlush(dpy);
}

static unsigned long Colour(const char* name) {
    XColor c, exact;
    XAllocNamedColor(dpy, DefaultColormap(dpy, DefaultScreen(dpy)), name, &c, &exact);
    return c.pixel;
}

static long long NowMs(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (long long)t.tv_sec * 1000 + t.tv_nsec / 1000000;
}

int main(int argc, char** argv) {
    int blink = 0;
    for (int i = 1; i < argc; ++i) {
        blink = blink || strcmp(argv[i], "blink") == 0;
        shared = shared || strcmp(argv[i], "shm") == 0;
    }
    dpy = XOpenDisplay(NULL);
    if (dpy == NULL) return 1;
    const int screen = DefaultScreen(dpy);
    white = WhitePixel(dpy, screen);
    black = BlackPixel(dpy, screen);
    grey = Colour("grey75");
    yellow = Colour("yellow");
    win = XCreateSimpleWindow(dpy, RootWindow(dpy, screen), 0, 0, (unsigned)width, (unsigned)height, 0, black, white);
    XStoreName(dpy, win, "floor");
    XSelectInput(dpy, win, ExposureMask | ButtonReleaseMask | StructureNotifyMask);
    Atom close = XInternAtom(dpy, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(dpy, win, &close, 1);
    XGCValues values;
    values.graphics_exposures = False;
    gc = XCreateGC(dpy, win, GCGraphicsExposures, &values);
    if (shared && !MakeSegment()) return 1;
    /* Its pixels are all its own: the server paints no background first (which
     * would show as a whole frame of its own at every resize). */
    if (shared) XSetWindowBackgroundPixmap(dpy, win, None);
    XMapWindow(dpy, win);
    XFlush(dpy);
    long long next = NowMs() + 300;
    for (;;) {
        while (XPending(dpy) > 0) {
            XEvent e;
            XNextEvent(dpy, &e);
            if (e.type == Expose && e.xexpose.count == 0) DrawAll();
            if (e.type == ConfigureNotify && (e.xconfigure.width != width || e.xconfigure.height != height)) {
                width = e.xconfigure.width;
                height = e.xconfigure.height;
                if (shared) LayOut();
            }
            if (e.type == ButtonRelease && e.xbutton.button == Button1) {
                for (int i = 0; i < 2; ++i) {
                    XRectangle r;
                    Cell(i, &r);
                    if (e.xbutton.x >= r.x && e.xbutton.x < r.x + r.width && e.xbutton.y >= r.y &&
                        e.xbutton.y < r.y + r.height) {
                        inverted ^= 1 << i;
                    }
                }
                DrawCells(1);
            }
            if (e.type == ClientMessage && (Atom)e.xclient.data.l[0] == close) return 0;
        }
        fd_set fds;
        FD_ZERO(&fds);
        FD_SET(ConnectionNumber(dpy), &fds);
        struct timeval tv, *timeout = NULL;
        if (blink) {
            long long left = next - NowMs();
            if (left < 0) left = 0;
            tv.tv_sec = left / 1000;
            tv.tv_usec = (left % 1000) * 1000;
            timeout = &tv;
        }
        if (select(ConnectionNumber(dpy) + 1, &fds, NULL, NULL, timeout) == 0 && blink) {
            next += 300;
            lit ^= 1;
            DrawCells(1);
        }
    }
}
