/* probe: starts one program under bench/compare's X server, drives it and measures
 * it from the outside, the same way for our programs and for the floors.
 *
 *   probe MODE [OPTION]... -- COMMAND [ARG]...
 *
 *   start    exec -> first complete frame: the first moment the window shows what it
 *            still shows 1.5 s later (ms)
 *   memory   RSS and PSS (KiB) after the first frame, then resized to 1920 x 1080 and
 *            to 3840 x 2160
 *   tick     after the --click points (which start a scanning board), at 742 x 493,
 *            1920 x 1080 and 3840 x 2160: CPU ms of the program and of the X server
 *            per present, bytes presented per present, wakeups/s
 *   idle     wakeups/s on the first screen, from 3 s after it appeared, over 5 s
 *   (tick and idle also give wakeups by cause: --counts FILE, bench/wake_counter.cpp's
 *   file, preloaded into the program; without it only the other threads' are apart)
 *   click    --at X,Y: press, --hold MS (60), release; release -> first damage (ms), --count times
 *   audio    --at X,Y, --gap MS, --count N, --file F (SDL's disk audio file): release ->
 *            first non-silent sample written (ms); the first click only opens the way.
 *            --key: after the --click points, space key presses (a switch, the pointer
 *            still), timed from the press; and the wakeups and CPU a second between them
 *   turns    --file F, --count N: after the --click points (a scanning board with a scan
 *            sound set), a turn's first present (after a quiet step) -> first non-silent
 *            sample written (ms), N turns
 *   resize   after the --click points (a board that stays still), the window resized
 *            to 1920 x 1080 and 3840 x 2160 and back, --count times: request -> first
 *            damage covering the whole window (ms)
 *
 * Every result is a line "NAME VALUE"; bench/compare collects them. A wakeup is one
 * of the program's threads ending a sleep (a voluntary context switch). */
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static Display* dpy;
static Window root, win;
static int damageBase, damageError;
static pid_t child;
static pid_t xserver;

static double NowMs(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec * 1000.0 + (double)t.tv_nsec / 1e6;
}

static void SleepMs(double ms) {
    struct timespec t = {(time_t)(ms / 1000), (long)((ms - (double)(long)(ms / 1000) * 1000) * 1e6)};
    nanosleep(&t, NULL);
}

/* ---- /proc ------------------------------------------------------------------------ */

/* Each thread of a process seen so far: what /proc showed last, and all it has spent
 * since first seen. A thread's figures leave /proc with it, so a plain sum over the
 * living threads can fall between two readings (the audio thread ends when the
 * device closes); summed from these, the totals only grow. */
struct SeenThread {
    pid_t pid;
    int tid;
    unsigned long long lastNs, lastRuns; /* as /proc showed them last */
    unsigned long long ns, runs;         /* all of it, ended threads included */
};
static struct SeenThread seen[1024];
static int seenCount;

/* Counts what one thread shows now. */
static void See(pid_t pid, int tid, unsigned long long ns, unsigned long long runs) {
    struct SeenThread* t = NULL;
    for (int i = 0; i < seenCount && t == NULL; ++i) {
        if (seen[i].pid == pid && seen[i].tid == tid) t = &seen[i];
    }
    if (t == NULL) {
        if (seenCount == (int)(sizeof seen / sizeof seen[0])) return;
        t = &seen[seenCount++];
        *t = (struct SeenThread){pid, tid, 0, 0, 0, 0};
    }
    /* Smaller than before: a new thread that was given the same number. */
    if (ns < t->lastNs || runs < t->lastRuns) t->lastNs = t->lastRuns = 0;
    t->ns += ns - t->lastNs;
    t->runs += runs - t->lastRuns;
    t->lastNs = ns;
    t->lastRuns = runs;
}

/* CPU ns (schedstat) and wakeups (voluntary context switches: each is a sleep that
 * ended) of all the threads `pid` has had, those that ended included (up to when
 * they were last seen); `mainRuns` (if given) the main thread's. */
static void SchedStatOf(pid_t pid, unsigned long long* cpuNs, unsigned long long* runs, unsigned long long* mainRuns) {
    char path[64];
    if (mainRuns != NULL) *mainRuns = 0;
    snprintf(path, sizeof path, "/proc/%d/task", (int)pid);
    DIR* dir = opendir(path);
    struct dirent* d;
    while (dir != NULL && (d = readdir(dir)) != NULL) {
        if (d->d_name[0] == '.') continue;
        char file[320];
        snprintf(file, sizeof file, "/proc/%d/task/%s/schedstat", (int)pid, d->d_name);
        FILE* f = fopen(file, "r");
        if (f == NULL) continue;
        unsigned long long ns = 0, n = 0;
        const int gotNs = fscanf(f, "%llu", &ns) == 1;
        fclose(f);
        snprintf(file, sizeof file, "/proc/%d/task/%s/status", (int)pid, d->d_name);
        if (!gotNs || (f = fopen(file, "r")) == NULL) continue;
        char line[256];
        while (fgets(line, sizeof line, f) != NULL && sscanf(line, "voluntary_ctxt_switches: %llu", &n) != 1) {
        }
        fclose(f);
        if (mainRuns != NULL && atoi(d->d_name) == (int)pid) *mainRuns = n;
        See(pid, atoi(d->d_name), ns, n);
    }
    if (dir != NULL) closedir(dir);
    *cpuNs = 0;
    *runs = 0;
    for (int i = 0; i < seenCount; ++i) {
        if (seen[i].pid != pid) continue;
        *cpuNs += seen[i].ns;
        *runs += seen[i].runs;
    }
}

static void SchedStat(pid_t pid, unsigned long long* cpuNs, unsigned long long* runs) {
    SchedStatOf(pid, cpuNs, runs, NULL);
}

/* ---- Wakeups by cause (bench/wake_counter.cpp, preloaded) ------------------------- */

static const char* countsFile;

/* The main thread's sleeps that ended in a timer deadline, an event, a present. */
struct Causes {
    unsigned long long timer, event, present, mainAll, all;
};

static struct Causes ReadCauses(void) {
    struct Causes c = {0, 0, 0, 0, 0};
    unsigned long long ns = 0;
    SchedStatOf(child, &ns, &c.all, &c.mainAll);
    if (countsFile != NULL) {
        const int fd = open(countsFile, O_RDONLY);
        uint64_t v[4] = {0, 0, 0, 0};
        if (fd >= 0) {
            if (pread(fd, v, sizeof v, 0) == (ssize_t)sizeof v) {
                c.timer = v[0];
                c.event = v[1];
                c.present = v[2];
            }
            close(fd);
        }
    }
    return c;
}

/* Prints each cause's wakeups over the interval from `a` to `b`, divided by `per`:
 * NAME_timer, _event, _present (the main thread, counted by the preload), _main_other
 * (the main thread's rest), _threads (every other thread). */
static void PrintCauses(const char* name, struct Causes a, struct Causes b, double per) {
    const double timer = (double)(b.timer - a.timer), event = (double)(b.event - a.event);
    const double present = (double)(b.present - a.present);
    const double main = (double)(b.mainAll - a.mainAll), all = (double)(b.all - a.all);
    if (countsFile != NULL) {
        printf("%s_timer %.3f\n%s_event %.3f\n%s_present %.3f\n%s_main_other %.3f\n", name, timer / per, name,
               event / per, name, present / per, name, (main - timer - event - present) / per);
    }
    printf("%s_threads %.3f\n", name, (all - main) / per);
}

static long Rollup(pid_t pid, const char* field) {
    char path[64], line[256];
    snprintf(path, sizeof path, "/proc/%d/smaps_rollup", (int)pid);
    FILE* f = fopen(path, "r");
    if (f == NULL) return -1;
    long value = -1;
    const size_t n = strlen(field);
    while (fgets(line, sizeof line, f) != NULL) {
        if (strncmp(line, field, n) == 0 && line[n] == ':') {
            value = strtol(line + n + 1, NULL, 10);
            break;
        }
    }
    fclose(f);
    return value;
}

/* ---- The program's window ------------------------------------------------------------ */

static void Spawn(char** argv) {
    child = fork();
    if (child == 0) {
        execvp(argv[0], argv);
        _exit(127);
    }
}

static void Finish(void) {
    if (child > 0) {
        kill(child, SIGTERM);
        for (int i = 0; i < 100 && waitpid(child, NULL, WNOHANG) == 0; ++i) SleepMs(10);
        if (waitpid(child, NULL, WNOHANG) == 0) {
            kill(child, SIGKILL);
            waitpid(child, NULL, 0);
        }
    }
}

static void Fail(const char* what) {
    fprintf(stderr, "probe: %s\n", what);
    Finish();
    exit(1);
}

/* Waits for the next event up to `ms`; false on timeout. */
static int NextEvent(XEvent* e, double ms) {
    const double until = NowMs() + ms;
    while (XPending(dpy) == 0) {
        if (NowMs() >= until) return 0;
        fd_set fds;
        FD_ZERO(&fds);
        FD_SET(ConnectionNumber(dpy), &fds);
        const double left = until - NowMs();
        struct timeval tv = {(time_t)(left / 1000), (suseconds_t)((left - (double)(long)(left / 1000) * 1000) * 1000)};
        select(ConnectionNumber(dpy) + 1, &fds, NULL, NULL, left > 0 ? &tv : NULL);
    }
    XNextEvent(dpy, e);
    return 1;
}

static int IsDamage(const XEvent* e) { return e->type == damageBase + XDamageNotify; }

/* The hash of what the window shows. */
static uint64_t Picture(void) {
    XWindowAttributes a;
    XGetWindowAttributes(dpy, win, &a);
    XImage* image = XGetImage(dpy, win, 0, 0, (unsigned)a.width, (unsigned)a.height, AllPlanes, ZPixmap);
    if (image == NULL) return 0;
    uint64_t h = 1469598103934665603ull;
    for (int y = 0; y < image->height; ++y) {
        const unsigned char* row = (const unsigned char*)image->data + (size_t)y * (size_t)image->bytes_per_line;
        for (int x = 0; x < image->width * 4; ++x) h = (h ^ row[x]) * 1099511628211ull;
    }
    XDestroyImage(image);
    return h;
}

/* Starts the program and waits for its top-level window to be created; damage on
 * it is reported from then on. Returns the exec time. */
static double Start(char** argv) {
    XSelectInput(dpy, root, SubstructureNotifyMask);
    XSync(dpy, True);
    const double t0 = NowMs();
    Spawn(argv);
    XEvent e;
    for (;;) {
        if (!NextEvent(&e, 10000)) Fail("no window appeared");
        if (e.type == CreateNotify && e.xcreatewindow.parent == root && !e.xcreatewindow.override_redirect) {
            win = e.xcreatewindow.window;
            XDamageCreate(dpy, win, XDamageReportRawRectangles);
            XSelectInput(dpy, win, StructureNotifyMask);
            XSync(dpy, False);
            return t0;
        }
    }
}

/* Damage events over `ms`: how many presents (damage more than 20 ms after the last
 * one starts a new present), the pixels they covered, the time of the last. */
struct Presents {
    int count;
    double pixels;
    double last;
};
static struct Presents Watch(double ms) {
    struct Presents p = {0, 0, 0};
    const double until = NowMs() + ms;
    XEvent e;
    while (NowMs() < until) {
        if (!NextEvent(&e, until - NowMs())) break;
        if (!IsDamage(&e)) continue;
        const XDamageNotifyEvent* d = (const XDamageNotifyEvent*)&e;
        const double now = NowMs();
        if (p.count == 0 || now - p.last > 20) ++p.count;
        p.last = now;
        p.pixels += (double)d->area.width * d->area.height;
    }
    return p;
}

/* Waits until the window is mapped and its pictures settle: returns when (ms after
 * exec) it first showed what it shows 1.5 s after its last change. */
static double FirstCompleteFrame(double t0) {
    double times[256];
    uint64_t hashes[256];
    int n = 0;
    double lastChange = NowMs();
    XEvent e;
    while (NowMs() - lastChange < 1500) {
        if (!NextEvent(&e, 100)) continue;
        if (!IsDamage(&e) && e.type != MapNotify) continue;
        const double at = NowMs();
        while (XPending(dpy) > 0) XNextEvent(dpy, &e); /* one picture per burst */
        if (n < 256) {
            times[n] = at - t0;
            hashes[n] = Picture();
            ++n;
        }
        lastChange = NowMs();
    }
    if (n == 0) Fail("the window never drew");
    const uint64_t final = Picture();
    for (int i = 0; i < n; ++i) {
        if (hashes[i] == final) return times[i];
    }
    return times[n - 1];
}

static void Resize(int w, int h) {
    XResizeWindow(dpy, win, (unsigned)w, (unsigned)h);
    XSync(dpy, False);
}

/* Press, hold, release at a window point; what the press drew is passed over. */
static void Click(int x, int y, double holdMs, double* released) {
    Window unused;
    int rx = 0, ry = 0;
    XTranslateCoordinates(dpy, win, root, x, y, &rx, &ry, &unused);
    XTestFakeMotionEvent(dpy, -1, rx, ry, 0);
    XTestFakeButtonEvent(dpy, 1, True, 0);
    XSync(dpy, False);
    SleepMs(holdMs);
    XSync(dpy, False);
    while (XPending(dpy) > 0) {
        XEvent e;
        XNextEvent(dpy, &e);
    }
    XTestFakeButtonEvent(dpy, 1, False, 0);
    XSync(dpy, False);
    *released = NowMs();
}

/* A switch press: the space key down (the moment returned), held, then up. The
 * pointer does not move. */
/* The space key goes down (returns when) and, after it has been held, up again. */
static double KeyDown(void) {
    XTestFakeKeyEvent(dpy, XKeysymToKeycode(dpy, XK_space), True, 0);
    XSync(dpy, False);
    return NowMs();
}

static void KeyUp(double pressed, double holdMs) {
    const double held = NowMs() - pressed;
    if (held < holdMs) SleepMs(holdMs - held);
    XTestFakeKeyEvent(dpy, XKeysymToKeycode(dpy, XK_space), False, 0);
    XFlush(dpy);
}

/* Resizes the window and waits (up to 2 s) for the first damage that covers all of
 * it at the new size: the first full frame. Returns ms from the request, or -1. */
static double ResizeToFullFrame(int w, int h) {
    XSync(dpy, True); /* drop what came before */
    const double t0 = NowMs();
    XMoveResizeWindow(dpy, win, 0, 0, (unsigned)w, (unsigned)h); /* all of it on the screen */
    XFlush(dpy);
    XEvent e;
    while (NextEvent(&e, t0 + 2000 - NowMs())) {
        if (!IsDamage(&e)) continue;
        const XDamageNotifyEvent* d = (const XDamageNotifyEvent*)&e;
        if (d->area.x == 0 && d->area.y == 0 && d->area.width == w && d->area.height == h) return NowMs() - t0;
    }
    return -1;
}

/* ---- Audio ----------------------------------------------------------------------- */

/* Waits (up to 1 s) for a non-silent sample written to `path` after `from` bytes;
 * returns when it was written, or -1. A reopened (truncated) file is read from its
 * start. SDL's disk driver writes through stdio, so the file grows a buffer at a
 * time, at the driver's steady pace: a sample `n` bytes before the end of what just
 * reached the file was written n / pace earlier, the pace measured between the last
 * two growths seen (the nominal 44.1 kHz stereo until there are two). */
/* The disk driver's pace, bytes a ms: it writes through stdio's buffer, so its file
 * grows in 4096-byte steps (four 256-frame periods, some 20 ms apart), and the pace
 * is measured between two steps seen, never from a first look that came between
 * steps; it carries over from one sound to the next. */
static double diskPace = 44100.0 * 4 / 1000;

/* The pace from the steps the file takes over `ms` (none while the device is
 * closed: the pace stays as it was). */
static void MeasurePace(const char* path, double ms) {
    const double until = NowMs() + ms;
    struct stat st;
    off_t firstSize = -1, lastSize = -1, size = stat(path, &st) == 0 ? st.st_size : -1;
    double firstTime = 0, lastTime = 0;
    while (NowMs() < until) {
        SleepMs(0.2);
        if (stat(path, &st) != 0 || st.st_size == size) continue;
        size = st.st_size;
        if (firstSize < 0) {
            firstSize = size;
            firstTime = NowMs();
        } else {
            lastSize = size;
            lastTime = NowMs();
        }
    }
    if (lastSize > firstSize && lastTime - firstTime > 20) {
        const double measured = (double)(lastSize - firstSize) / (lastTime - firstTime);
        if (measured > diskPace * 0.5 && measured < diskPace * 2) diskPace = measured;
    }
}

static double FirstSoundWithin(const char* path, off_t from, double limitMs) {
    const double until = NowMs() + limitMs;
    int fd = open(path, O_RDONLY);
    off_t at = from, lastSize = -1;
    double lastTime = -1; /* when lastSize was first seen, or -1: not at a step */
    double pace = diskPace;
    unsigned char buf[65536];
    while (NowMs() < until) {
        struct stat st;
        if (fd < 0) fd = open(path, O_RDONLY);
        if (fd < 0 || fstat(fd, &st) != 0) {
            SleepMs(0.2);
            continue;
        }
        const double seen = NowMs();
        if (st.st_size < at) at = 0;
        if (lastSize >= 0 && lastTime >= 0 && st.st_size > lastSize && seen > lastTime) {
            const double measured = (double)(st.st_size - lastSize) / (seen - lastTime);
            if (measured > pace * 0.5 && measured < pace * 2) pace = diskPace = measured;
        }
        if (st.st_size != lastSize) {
            lastTime = lastSize >= 0 ? seen : -1;
            lastSize = st.st_size;
        }
        while (st.st_size > at) {
            const ssize_t got = pread(fd, buf, sizeof buf, at);
            if (got <= 0) break;
            for (ssize_t i = 0; i + 1 < got; i += 2) {
                if (buf[i] != 0 || buf[i + 1] != 0) {
                    close(fd);
                    return seen - (double)(st.st_size - (at + i)) / pace;
                }
            }
            at += got & ~(ssize_t)1;
        }
        SleepMs(0.2);
    }
    if (fd >= 0) close(fd);
    return -1;
}

static double FirstSound(const char* path, off_t from) { return FirstSoundWithin(path, from, 1000); }

static off_t FileSize(const char* path) {
    struct stat st;
    return stat(path, &st) == 0 ? st.st_size : 0;
}

/* ---- The scan sound: a turn's first sample ----------------------------------------- */

/* Whether the bytes of `path` from `from` to `to` are all silence. */
static int SilentBetween(const char* path, off_t from, off_t to) {
    const int fd = open(path, O_RDONLY);
    if (fd < 0) return 1;
    unsigned char buf[65536];
    int silent = 1;
    for (off_t at = from < 0 ? 0 : from; silent && at < to;) {
        const size_t want = (size_t)(to - at) < sizeof buf ? (size_t)(to - at) : sizeof buf;
        const ssize_t got = pread(fd, buf, want, at);
        if (got <= 0) break;
        for (ssize_t i = 0; i < got && silent; ++i) silent = buf[i] == 0;
        at += got;
    }
    close(fd);
    return silent;
}

/* A scanning board's turns, each begun by the first present after a quiet step (no
 * present for 450 ms; each blink step presents every 300 ms): that present -> the
 * first non-silent sample written, for `count` turns ("scan_sound_ms"). The search
 * starts 100 ms before the present (a sound may be written before the window shows
 * the turn); a turn whose 200 ms before that are not silent (the last turn's sound
 * still playing) is left out and counted ("scan_sound_busy"). */
static void Turns(const char* audioFile, int count) {
    const double pace = 44100.0 * 4 / 1000; /* bytes a ms, the driver's nominal pace */
    const off_t early = (off_t)(pace * 100) & ~(off_t)3;
    double lastDamage = NowMs();
    const double until = NowMs() + count * 6000.0 + 10000.0;
    for (int measured = 0; measured < count && NowMs() < until;) {
        XEvent e;
        if (!NextEvent(&e, 1000) || !IsDamage(&e)) continue;
        const double shown = NowMs();
        const double quiet = shown - lastDamage;
        lastDamage = shown;
        if (quiet < 450) continue;
        const off_t size = FileSize(audioFile);
        const off_t from = size > early ? size - early : 0;
        if (!SilentBetween(audioFile, from - 2 * early, from)) {
            printf("scan_sound_busy 1\n");
            continue;
        }
        const double heard = FirstSoundWithin(audioFile, from, 250);
        printf("scan_sound_ms %.2f\n", heard < 0 ? -1 : heard < shown ? 0 : heard - shown);
        ++measured;
        lastDamage = NowMs();
    }
}

/* ---- Modes ------------------------------------------------------------------------ */

static void Memory(const char* when) {
    printf("rss_%s %ld\npss_%s %ld\n", when, Rollup(child, "Rss"), when, Rollup(child, "Pss"));
}

static void Idle(void) {
    SleepMs(3000);
    const struct Causes c0 = ReadCauses();
    const double t0 = NowMs();
    SleepMs(5000);
    const struct Causes c1 = ReadCauses();
    const double seconds = (NowMs() - t0) / 1000.0;
    printf("wakeups_idle %.2f\n", (double)(c1.all - c0.all) / seconds);
    PrintCauses("wakeups_idle", c0, c1, seconds);
}

static void Ticks(const char* size, int w, int h) {
    if (w > 0) Resize(w, h);
    Watch(2000); /* the resize, and the audio device closing after the clicks */
    unsigned long long ns0, runs0, ns1, runs1, x0, xr0, x1, xr1;
    const struct Causes c0 = ReadCauses();
    SchedStat(child, &ns0, &runs0);
    SchedStat(xserver, &x0, &xr0);
    const double t0 = NowMs();
    const struct Presents p = Watch(6000);
    SchedStat(child, &ns1, &runs1);
    SchedStat(xserver, &x1, &xr1);
    const struct Causes c1 = ReadCauses();
    const double seconds = (NowMs() - t0) / 1000.0;
    const int n = p.count > 0 ? p.count : 1;
    printf("cpu_ms_per_tick_%s %.3f\n", size, (double)(ns1 - ns0) / 1e6 / n);
    printf("xserver_ms_per_tick_%s %.3f\n", size, (double)(x1 - x0) / 1e6 / n);
    printf("bytes_per_tick_%s %.0f\n", size, p.pixels * 4 / n);
    printf("ticks_per_s_%s %.2f\n", size, p.count / seconds);
    printf("wakeups_board_%s %.2f\n", size, (double)(runs1 - runs0) / seconds);
    /* Every program here steps its blink every 300 ms. */
    const double steps = seconds * 1000.0 / 300.0;
    char name[64];
    snprintf(name, sizeof name, "wakeups_per_step_%s", size);
    printf("%s %.3f\n", name, (double)(runs1 - runs0) / steps);
    PrintCauses(name, c0, c1, steps);
}

static int IgnoreErrors(Display* d, XErrorEvent* e) {
    (void)d;
    (void)e;
    return 0; /* a picture of a window not yet mapped, a window gone */
}

static int ParsePoint(const char* text, int* x, int* y) { return sscanf(text, "%d,%d", x, y) == 2; }

int main(int argc, char** argv) {
    if (argc < 4) {
        fprintf(stderr, "usage: probe MODE [OPTION]... -- COMMAND [ARG]...\n");
        return 2;
    }
    const char* mode = argv[1];
    int clicks[16][2], clickCount = 0, atX = 0, atY = 0, count = 20, key = 0;
    double gap = 400, hold = 60;
    const char* audioFile = NULL;
    int i = 2;
    for (; i < argc && strcmp(argv[i], "--") != 0; ++i) {
        if (strcmp(argv[i], "--click") == 0 && i + 1 < argc && clickCount < 16) {
            ParsePoint(argv[++i], &clicks[clickCount][0], &clicks[clickCount][1]);
            ++clickCount;
        } else if (strcmp(argv[i], "--at") == 0 && i + 1 < argc) {
            ParsePoint(argv[++i], &atX, &atY);
        } else if (strcmp(argv[i], "--count") == 0 && i + 1 < argc) {
            count = atoi(argv[++i]);
        } else if (strcmp(argv[i], "--gap") == 0 && i + 1 < argc) {
            gap = atof(argv[++i]);
        } else if (strcmp(argv[i], "--hold") == 0 && i + 1 < argc) {
            hold = atof(argv[++i]);
        } else if (strcmp(argv[i], "--file") == 0 && i + 1 < argc) {
            audioFile = argv[++i];
        } else if (strcmp(argv[i], "--key") == 0) {
            key = 1;
        } else if (strcmp(argv[i], "--counts") == 0 && i + 1 < argc) {
            countsFile = argv[++i];
        } else if (strcmp(argv[i], "--xserver") == 0 && i + 1 < argc) {
            xserver = (pid_t)atoi(argv[++i]);
        }
    }
    if (i + 1 >= argc) return 2;
    char** command = argv + i + 1;
    setvbuf(stdout, NULL, _IOLBF, 0);
    dpy = XOpenDisplay(NULL);
    if (dpy == NULL) Fail("cannot open the display");
    int major, minor, eventBase, errorBase;
    if (!XDamageQueryExtension(dpy, &damageBase, &damageError) ||
        !XTestQueryExtension(dpy, &eventBase, &errorBase, &major, &minor)) {
        Fail("the X server lacks DAMAGE or XTEST");
    }
    root = DefaultRootWindow(dpy);
    XSetErrorHandler(IgnoreErrors);

    const double t0 = Start(command);
    /* A blinking floor never settles: its first frame is the first damage. */
    const double first = strcmp(mode, "tick") == 0 ? (Watch(1000), 0) : FirstCompleteFrame(t0);
    if (strcmp(mode, "start") == 0) {
        printf("first_frame_ms %.1f\n", first);
    } else if (strcmp(mode, "memory") == 0) {
        Memory("first");
        Resize(1920, 1080);
        Watch(1500);
        Memory("1080p");
        Resize(3840, 2160);
        Watch(1500);
        Memory("2160p");
    } else if (strcmp(mode, "idle") == 0) {
        Idle();
    } else if (strcmp(mode, "tick") == 0) {
        double released;
        for (int c = 0; c < clickCount; ++c) {
            Click(clicks[c][0], clicks[c][1], 60, &released);
            Watch(500);
        }
        Watch(10500); /* a switch's cue keeps the audio device open for 10 s */
        Ticks("742x493", 0, 0);
        Ticks("1920x1080", 1920, 1080);
        Ticks("3840x2160", 3840, 2160);
    } else if (strcmp(mode, "click") == 0) {
        for (int c = 0; c < count; ++c) {
            double released;
            Watch(gap);
            Click(atX, atY, hold, &released);
            XEvent e;
            double seen = -1;
            while (NextEvent(&e, 1000)) {
                if (IsDamage(&e)) {
                    seen = NowMs();
                    break;
                }
            }
            printf("click_ms %.2f\n", seen < 0 ? -1 : seen - released);
        }
    } else if (strcmp(mode, "resize") == 0) {
        /* A board that does not blink (the --click points start it), resized from the
         * first size to each size and back, --count times. */
        double released;
        for (int c = 0; c < clickCount; ++c) {
            Click(clicks[c][0], clicks[c][1], 60, &released);
            Watch(700);
        }
        XWindowAttributes a;
        XGetWindowAttributes(dpy, win, &a);
        for (int c = 0; c < count; ++c) {
            /* Also the CPU the program and the X server spent on the way to the full
             * frame (and for 300 ms after it: what a resize costs in all). */
            unsigned long long p0, x0, p1, x1, p2, x2, p3, x3, runs;
            SchedStat(child, &p0, &runs);
            SchedStat(xserver, &x0, &runs);
            const double fullHd = ResizeToFullFrame(1920, 1080);
            Watch(300);
            SchedStat(child, &p1, &runs);
            SchedStat(xserver, &x1, &runs);
            ResizeToFullFrame(a.width, a.height);
            Watch(300);
            SchedStat(child, &p2, &runs);
            SchedStat(xserver, &x2, &runs);
            const double uhd = ResizeToFullFrame(3840, 2160);
            Watch(300);
            SchedStat(child, &p3, &runs);
            SchedStat(xserver, &x3, &runs);
            ResizeToFullFrame(a.width, a.height);
            Watch(300);
            printf("resize_ms_1920x1080 %.2f\nresize_ms_3840x2160 %.2f\n", fullHd, uhd);
            printf("resize_cpu_ms_1920x1080 %.2f\nresize_xserver_ms_1920x1080 %.2f\n", (double)(p1 - p0) / 1e6,
                   (double)(x1 - x0) / 1e6);
            printf("resize_cpu_ms_3840x2160 %.2f\nresize_xserver_ms_3840x2160 %.2f\n", (double)(p3 - p2) / 1e6,
                   (double)(x3 - x2) / 1e6);
        }
    } else if (strcmp(mode, "turns") == 0 && audioFile != NULL) {
        double released;
        for (int c = 0; c < clickCount; ++c) {
            Click(clicks[c][0], clicks[c][1], 60, &released);
            Watch(500);
        }
        Watch(3000); /* the board settles, its first turns open the audio device */
        Turns(audioFile, count);
    } else if (strcmp(mode, "audio") == 0 && audioFile != NULL) {
        /* --key: switch presses (the space key, the pointer still) on what the --click
         * points start; each timed from the key going down. Also the program's cost
         * while it waits for the next press: wakeups and CPU a second. */
        double released;
        for (int c = 0; c < clickCount; ++c) {
            Click(clicks[c][0], clicks[c][1], 60, &released);
            Watch(500);
        }
        for (int c = 0; c <= count; ++c) {
            unsigned long long ns0, runs0, ns1, runs1;
            SchedStat(child, &ns0, &runs0);
            const double w0 = NowMs();
            Watch(gap > 400 ? gap - 200 : gap);
            if (gap > 400) MeasurePace(audioFile, 200);
            SchedStat(child, &ns1, &runs1);
            const double waited = (NowMs() - w0) / 1000.0;
            const off_t from = FileSize(audioFile);
            /* The file is watched from the moment the cue may start: its size steps
             * are timed as they come (the key is held meanwhile). */
            double pressed, heard;
            if (key) {
                pressed = KeyDown();
                heard = FirstSound(audioFile, from);
                KeyUp(pressed, hold);
            } else {
                Click(atX, atY, hold, &released);
                pressed = released;
                heard = FirstSound(audioFile, from);
            }
            /* A sample a little before the press is the estimate's error: no wait. */
            if (c > 0) {
                printf("sound_ms %.2f\n", heard < 0 ? -1 : heard < pressed ? 0 : heard - pressed);
                /* (Not when a thread ended meanwhile: its counts left the sums.) */
                if (key && runs1 >= runs0 && ns1 >= ns0) {
                    printf("between_presses_wakeups_per_s %.2f\n", (double)(runs1 - runs0) / waited);
                    printf("between_presses_cpu_ms_per_s %.3f\n", (double)(ns1 - ns0) / 1e6 / waited);
                }
            }
        }
    } else {
        Fail("unknown mode");
    }
    Finish();
    return 0;
}
