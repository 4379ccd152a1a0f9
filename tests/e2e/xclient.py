"""A small X client on libX11 and libXtst (ctypes): find a window, read its pixels,
move the pointer, click, press keys and ask the window to close, as a window
manager and a pupil would."""

import ctypes
import ctypes.util
import time

from imaging import Image

_ZPIXMAP = 2
_ALL_PLANES = ctypes.c_ulong(0xFFFFFFFFFFFFFFFF)
_IS_VIEWABLE = 2
_CLIENT_MESSAGE = 33
_REVERT_TO_PARENT = 2
_CURRENT_TIME = 0
_LSB_FIRST = 0
_SUBSTRUCTURE_REDIRECT_MASK = 1 << 20
_SUBSTRUCTURE_NOTIFY_MASK = 1 << 19
_ANY_PROPERTY_TYPE = 0


class _XWindowAttributes(ctypes.Structure):
    _fields_ = [
        ("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int),
        ("border_width", ctypes.c_int), ("depth", ctypes.c_int), ("visual", ctypes.c_void_p),
        ("root", ctypes.c_ulong), ("class_", ctypes.c_int), ("bit_gravity", ctypes.c_int),
        ("win_gravity", ctypes.c_int), ("backing_store", ctypes.c_int), ("backing_planes", ctypes.c_ulong),
        ("backing_pixel", ctypes.c_ulong), ("save_under", ctypes.c_int), ("colormap", ctypes.c_ulong),
        ("map_installed", ctypes.c_int), ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
        ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
        ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p),
    ]


class _XImage(ctypes.Structure):
    _fields_ = [
        ("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int), ("format", ctypes.c_int),
        ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
        ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int),
        ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int), ("red_mask", ctypes.c_ulong),
        ("green_mask", ctypes.c_ulong), ("blue_mask", ctypes.c_ulong),
    ]


class _XClientMessageEvent(ctypes.Structure):
    _fields_ = [
        ("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
        ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
        ("format", ctypes.c_int), ("data", ctypes.c_long * 5),
    ]


class _XEvent(ctypes.Union):
    _fields_ = [("xclient", _XClientMessageEvent), ("pad", ctypes.c_long * 24)]


class _XErrorEvent(ctypes.Structure):
    _fields_ = [
        ("type", ctypes.c_int), ("display", ctypes.c_void_p), ("resourceid", ctypes.c_ulong),
        ("serial", ctypes.c_ulong), ("error_code", ctypes.c_ubyte), ("request_code", ctypes.c_ubyte),
        ("minor_code", ctypes.c_ubyte),
    ]


_ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.POINTER(_XErrorEvent))


def _load(name):
    path = ctypes.util.find_library(name) or f"lib{name}.so.6"
    return ctypes.CDLL(path)


class XError(Exception):
    pass


class Display:
    """One connection to an X server."""

    def __init__(self, name):
        self.x = _load("X11")
        self.xtst = _load("Xtst")
        self._declare()
        self.errors = []
        # An X error (a window that went away while we looked at it) must not end the
        # test process, which Xlib's default handler would do.
        self._handler = _ERROR_HANDLER(self._on_error)
        self.x.XSetErrorHandler(self._handler)
        self.d = self.x.XOpenDisplay(name.encode())
        if not self.d:
            raise XError(f"cannot open the X display {name}")
        self.root = self.x.XDefaultRootWindow(self.d)
        # Under a window manager a program's window is a child of the manager's frame.
        self.framed = False

    def _on_error(self, _display, event):
        self.errors.append(event.contents.error_code)
        return 0

    def _declare(self):
        x, t = self.x, self.xtst
        vp, ul, i = ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int
        x.XOpenDisplay.restype = vp
        x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x.XCloseDisplay.argtypes = [vp]
        x.XSetErrorHandler.argtypes = [_ERROR_HANDLER]
        x.XSetErrorHandler.restype = vp
        x.XDefaultRootWindow.restype = ul
        x.XDefaultRootWindow.argtypes = [vp]
        x.XQueryTree.argtypes = [vp, ul, ctypes.POINTER(ul), ctypes.POINTER(ul),
                                 ctypes.POINTER(ctypes.POINTER(ul)), ctypes.POINTER(ctypes.c_uint)]
        x.XFree.argtypes = [vp]
        x.XFetchName.argtypes = [vp, ul, ctypes.POINTER(ctypes.c_char_p)]
        x.XGetWindowAttributes.argtypes = [vp, ul, ctypes.POINTER(_XWindowAttributes)]
        x.XGetImage.restype = ctypes.POINTER(_XImage)
        x.XGetImage.argtypes = [vp, ul, i, i, ctypes.c_uint, ctypes.c_uint, ul, i]
        x.XDestroyImage.argtypes = [ctypes.POINTER(_XImage)]
        x.XInternAtom.restype = ul
        x.XInternAtom.argtypes = [vp, ctypes.c_char_p, i]
        x.XSendEvent.argtypes = [vp, ul, i, ctypes.c_long, ctypes.POINTER(_XEvent)]
        x.XSync.argtypes = [vp, i]
        x.XFlush.argtypes = [vp]
        x.XTranslateCoordinates.argtypes = [vp, ul, ul, i, i, ctypes.POINTER(i), ctypes.POINTER(i),
                                            ctypes.POINTER(ul)]
        x.XSetInputFocus.argtypes = [vp, ul, i, ul]
        x.XMoveResizeWindow.argtypes = [vp, ul, i, i, ctypes.c_uint, ctypes.c_uint]
        x.XDisplayWidth.argtypes = [vp, i]
        x.XDisplayHeight.argtypes = [vp, i]
        x.XStringToKeysym.restype = ul
        x.XStringToKeysym.argtypes = [ctypes.c_char_p]
        x.XKeysymToKeycode.restype = ctypes.c_ubyte
        x.XKeysymToKeycode.argtypes = [vp, ul]
        x.XGetWindowProperty.argtypes = [vp, ul, ul, ctypes.c_long, ctypes.c_long, i, ul, ctypes.POINTER(ul),
                                         ctypes.POINTER(i), ctypes.POINTER(ul), ctypes.POINTER(ul),
                                         ctypes.POINTER(ctypes.c_void_p)]
        x.XGetAtomName.restype = ctypes.c_void_p
        x.XGetAtomName.argtypes = [vp, ul]
        x.XSelectInput.argtypes = [vp, ul, ctypes.c_long]
        x.XPending.argtypes = [vp]
        x.XCreateSimpleWindow.restype = ul
        x.XCreateSimpleWindow.argtypes = [vp, ul, i, i, ctypes.c_uint, ctypes.c_uint, ctypes.c_uint, ul, ul]
        x.XStoreName.argtypes = [vp, ul, ctypes.c_char_p]
        x.XMapWindow.argtypes = [vp, ul]
        x.XUnmapWindow.argtypes = [vp, ul]
        x.XDestroyWindow.argtypes = [vp, ul]
        x.XNextEvent.argtypes = [vp, ctypes.POINTER(_XEvent)]
        t.XTestFakeMotionEvent.argtypes = [vp, i, i, i, ul]
        t.XTestFakeButtonEvent.argtypes = [vp, ctypes.c_uint, i, ul]
        t.XTestFakeKeyEvent.argtypes = [vp, ctypes.c_uint, i, ul]

    def close(self):
        if self.d:
            self.x.XCloseDisplay(self.d)
            self.d = None

    def sync(self):
        self.x.XSync(self.d, 0)

    # ---- Windows ----------------------------------------------------------------

    def children(self, window):
        root, parent = ctypes.c_ulong(), ctypes.c_ulong()
        children = ctypes.POINTER(ctypes.c_ulong)()
        count = ctypes.c_uint()
        if not self.x.XQueryTree(self.d, window, ctypes.byref(root), ctypes.byref(parent),
                                 ctypes.byref(children), ctypes.byref(count)):
            return []
        found = [children[k] for k in range(count.value)]
        if children:
            self.x.XFree(children)
        return found

    def top_windows(self):
        """The programs' windows: the root's children, or under a window manager the
        named windows inside its frames too."""
        found = self.children(self.root)
        if not self.framed:
            return found
        windows = []
        for frame in found:
            windows.append(frame)
            for inner in self.children(frame):
                windows.append(inner)
                windows.extend(self.children(inner))
        return windows

    def window_manager(self):
        """The name of the running window manager (EWMH), or None."""
        check, count = self._property(self.root, b"_NET_SUPPORTING_WM_CHECK", 1)
        if not count:
            return None
        raw, _ = self._property(check[0], b"_NET_WM_NAME", 64)
        return bytes(raw).decode("utf-8", "replace") or "unnamed"

    def name(self, window):
        text = ctypes.c_char_p()
        if not self.x.XFetchName(self.d, window, ctypes.byref(text)) or not text.value:
            return None
        value = text.value.decode("utf-8", "replace")
        self.x.XFree(text)
        return value

    def attributes(self, window):
        attrs = _XWindowAttributes()
        if not self.x.XGetWindowAttributes(self.d, window, ctypes.byref(attrs)):
            return None
        return attrs

    def viewable_window_named(self, caption):
        """The mapped top-level window whose title is `caption`, or None."""
        for window in self.top_windows():
            if self.name(window) == caption:
                attrs = self.attributes(window)
                if attrs is not None and attrs.map_state == _IS_VIEWABLE:
                    return window
        return None

    def atom_name(self, atom):
        name = self.x.XGetAtomName(self.d, atom)
        if not name:
            return None
        value = ctypes.c_char_p(name).value.decode()
        self.x.XFree(name)
        return value

    def _property(self, window, name, length):
        """The window's property `name`: (its items, their count), items as C longs for
        32-bit formats and bytes for 8-bit ones; ([], 0) when it has none."""
        actual_type, actual_format = ctypes.c_ulong(), ctypes.c_int()
        count, after, data = ctypes.c_ulong(), ctypes.c_ulong(), ctypes.c_void_p()
        prop = self.x.XInternAtom(self.d, name, 0)
        if self.x.XGetWindowProperty(self.d, window, prop, 0, length, 0, _ANY_PROPERTY_TYPE, ctypes.byref(actual_type),
                                     ctypes.byref(actual_format), ctypes.byref(count), ctypes.byref(after),
                                     ctypes.byref(data)) != 0 or not data.value:
            return [], 0
        if actual_format.value == 8:
            items = list(ctypes.string_at(data.value, count.value))
        else:
            longs = ctypes.cast(data, ctypes.POINTER(ctypes.c_ulong))
            items = [longs[k] for k in range(count.value)]
        self.x.XFree(data)
        return items, count.value

    def window_states(self, window):
        """The names of the window's _NET_WM_STATE atoms (what it asked a window
        manager for before it was mapped: maximised, full screen)."""
        atoms, _ = self._property(window, b"_NET_WM_STATE", 64)
        return {self.atom_name(atom) for atom in atoms}

    def window_class(self, window):
        """The class of the window's WM_CLASS (what docks match to a menu entry), or None."""
        raw, _ = self._property(window, b"WM_CLASS", 256)
        parts = bytes(raw).split(b"\0")
        return parts[1].decode() if len(parts) > 1 else None

    def window_pid(self, window):
        """The process that made the window (its _NET_WM_PID), or None."""
        pids, count = self._property(window, b"_NET_WM_PID", 1)
        return pids[0] if count else None

    def watch_root(self):
        """From now on, the client messages sent to the root window (a mapped
        window's requests to the window manager) are kept for root_messages()."""
        self.x.XSelectInput(self.d, self.root, _SUBSTRUCTURE_NOTIFY_MASK)
        self.sync()

    def root_messages(self):
        """(window, message type name, data) of each client message seen since the last call."""
        seen = []
        event = _XEvent()
        while self.x.XPending(self.d):
            self.x.XNextEvent(self.d, ctypes.byref(event))
            if event.xclient.type == _CLIENT_MESSAGE:
                seen.append((event.xclient.window, self.atom_name(event.xclient.message_type),
                             [event.xclient.data[k] for k in range(5)]))
        return seen

    def make_window(self, caption):
        """A small top-level window of this connection's own, titled `caption`, not yet mapped."""
        window = self.x.XCreateSimpleWindow(self.d, self.root, 0, 0, 16, 16, 0, 0, 0)
        self.x.XStoreName(self.d, window, caption.encode())
        self.sync()
        return window

    def map(self, window):
        self.x.XMapWindow(self.d, window)
        self.sync()

    def unmap(self, window):
        self.x.XUnmapWindow(self.d, window)
        self.sync()

    def destroy(self, window):
        self.x.XDestroyWindow(self.d, window)
        self.sync()

    def windows_named(self, caption):
        return [w for w in self.top_windows() if self.name(w) == caption]

    def origin(self, window):
        x, y, child = ctypes.c_int(), ctypes.c_int(), ctypes.c_ulong()
        self.x.XTranslateCoordinates(self.d, window, self.root, 0, 0, ctypes.byref(x), ctypes.byref(y),
                                     ctypes.byref(child))
        return x.value, y.value

    def screen_size(self):
        return self.x.XDisplayWidth(self.d, 0), self.x.XDisplayHeight(self.d, 0)

    def move_resize(self, window, x, y, width, height):
        """What a window manager does to maximise or restore a window."""
        self.x.XMoveResizeWindow(self.d, window, x, y, width, height)
        self.sync()

    # ---- Pixels -----------------------------------------------------------------

    def capture(self, window, x=0, y=0, width=None, height=None):
        """The window's pixels in the rectangle as an Image, or None when the window
        cannot be read (it is gone or unmapped)."""
        if width is None or height is None:
            attrs = self.attributes(window)
            if attrs is None:
                return None
            width, height = attrs.width - x, attrs.height - y
        self.errors.clear()
        image = self.x.XGetImage(self.d, window, x, y, width, height, _ALL_PLANES, _ZPIXMAP)
        if not image:
            return None
        try:
            im = image.contents
            if im.bits_per_pixel != 32 or im.byte_order != _LSB_FIRST or im.red_mask != 0xFF0000:
                raise XError(f"unexpected X image format: {im.bits_per_pixel} bits a pixel, byte order "
                             f"{im.byte_order}, red mask {im.red_mask:#x} (a 24-bit TrueColor screen is needed)")
            raw = ctypes.string_at(im.data, im.bytes_per_line * im.height)
            stride = im.bytes_per_line
        finally:
            self.x.XDestroyImage(image)
        if stride != width * 4:
            raw = b"".join(raw[row * stride: row * stride + width * 4] for row in range(height))
        rgb = bytearray(width * height * 3)
        rgb[0::3] = raw[2::4]
        rgb[1::3] = raw[1::4]
        rgb[2::3] = raw[0::4]
        return Image(width, height, bytes(rgb))

    # ---- Input ------------------------------------------------------------------

    def focus(self, window):
        self.x.XSetInputFocus(self.d, window, _REVERT_TO_PARENT, _CURRENT_TIME)
        self.sync()

    def move(self, window, x, y):
        ox, oy = self.origin(window)
        self.xtst.XTestFakeMotionEvent(self.d, -1, ox + x, oy + y, 0)
        self.sync()

    def click(self, window, x, y, gap_s=0.0):
        """A left click at window pixel (x, y); returns the time of the release."""
        self.move(window, x, y)
        self.xtst.XTestFakeButtonEvent(self.d, 1, 1, 0)
        self.sync()
        if gap_s:
            time.sleep(gap_s)
        self.xtst.XTestFakeButtonEvent(self.d, 1, 0, 0)
        self.sync()
        return time.monotonic()

    def key(self, name="space"):
        """Presses and releases a key; returns the time of the press."""
        code = self.x.XKeysymToKeycode(self.d, self.x.XStringToKeysym(name.encode()))
        if code == 0:
            raise XError(f"no key code for the key {name}")
        self.xtst.XTestFakeKeyEvent(self.d, code, 1, 0)
        self.sync()
        pressed = time.monotonic()
        self.xtst.XTestFakeKeyEvent(self.d, code, 0, 0)
        self.sync()
        return pressed

    def maximise(self, window, on=True):
        """Asks the window manager to maximise the window (or to restore it), as its
        title bar's button does (EWMH _NET_WM_STATE)."""
        event = _XEvent()
        event.xclient.type = _CLIENT_MESSAGE
        event.xclient.window = window
        event.xclient.message_type = self.x.XInternAtom(self.d, b"_NET_WM_STATE", 0)
        event.xclient.format = 32
        event.xclient.data[0] = 1 if on else 0  # _NET_WM_STATE_ADD / _REMOVE
        event.xclient.data[1] = self.x.XInternAtom(self.d, b"_NET_WM_STATE_MAXIMIZED_VERT", 0)
        event.xclient.data[2] = self.x.XInternAtom(self.d, b"_NET_WM_STATE_MAXIMIZED_HORZ", 0)
        event.xclient.data[3] = 1  # a normal application's request
        self.x.XSendEvent(self.d, self.root, 0, _SUBSTRUCTURE_NOTIFY_MASK | _SUBSTRUCTURE_REDIRECT_MASK,
                          ctypes.byref(event))
        self.sync()

    def request_close(self, window):
        """What a window manager sends for the title bar's close button: a
        WM_PROTOCOLS client message naming WM_DELETE_WINDOW (the window stays; the
        program decides)."""
        event = _XEvent()
        event.xclient.type = _CLIENT_MESSAGE
        event.xclient.window = window
        event.xclient.message_type = self.x.XInternAtom(self.d, b"WM_PROTOCOLS", 0)
        event.xclient.format = 32
        event.xclient.data[0] = self.x.XInternAtom(self.d, b"WM_DELETE_WINDOW", 0)
        event.xclient.data[1] = _CURRENT_TIME
        self.x.XSendEvent(self.d, window, 0, 0, ctypes.byref(event))
        self.sync()
