/* The bare Xlib floor for bench/compare: one 742 x 493 window with a line of text
 * in the server's built-in font, drawn with core requests, and nothing else.
 *
 *   floor_xlib [blink]
 *
 * blink: every 300 ms the two 120 x 40 cells (scaled with the window) change
 *        colour: a scanning board. A left click (on its release) inverts the cell
 *        it falls in. */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <string.h>
#include <sys/select.h>
#include <time.h>

static Display* dpy;
static Window win;
static GC gc;
static int width = 742, height = 493;
static int lit = 0, inverted = 0;
static unsigned long grey, yellow, white, black;

static void Cell(int index, XRectangle* r) {
    r->x = (short)((100 + index * 140) * width / 742);
    r->y = (short)(100 * height / 493);
    r->width = (unsigned short)(120 * width / 742);
    r->height = (unsigned short)(40 * height / 493);
}

static void DrawCells(void) {
    for (int i = 0; i < 2; ++i) {
        XRectangle r;
        Cell(i, &r);
        XSetForeground(dpy, gc, ((i == lit) ^ ((inverted >> i) & 1)) ? yellow : grey);
        XFillRectangle(dpy, win, gc, r.x, r.y, r.width, r.height);
    }
    XFlush(dpy);
}

static void DrawAll(void) {
    XSetForeground(dpy, gc, white);
    XFillRectangle(dpy, win, gc, 0, 0, (unsigned)width, (unsigned)height);
    XSetForeground(dpy, gc, black);
    const char* text = "Choose the options, then START";
    XDrawString(dpy, win, gc, 20, 36, text, (int)strlen(text));
    DrawCells();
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
    const int blink = argc > 1 && strcmp(argv[1], "blink") == 0;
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
    gc = XCreateGC(dpy, win, 0, NULL);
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
                DrawCells();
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
            DrawCells();
        }
    }
}
