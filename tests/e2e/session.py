"""A fresh X server per program, and one run of a program's real executable in it
with SDL's disk audio driver, watched through the window's pixels."""

import ctypes
import os
import select
import signal
import subprocess
import time

from audio import DiskAudio
from imaging import write_png
from xclient import Display


class Failure(Exception):
    """A check failed: the message says what was expected and what was seen."""


def _die_with_parent():
    # Whatever happens to the test process, what it started does not outlive it.
    libc = ctypes.CDLL(None, use_errno=True)
    pr_set_pdeathsig = 1
    libc.prctl(pr_set_pdeathsig, signal.SIGTERM)


class Processes:
    """The processes this test started, by PID, written to a file so that the
    suite's script can stop them should this process itself be killed."""

    def __init__(self, pid_file):
        self.pid_file = pid_file

    def started(self, proc, what):
        self.started_pid(proc.pid, what)

    def started_pid(self, pid, what):
        """A process started by another (a game the Chooser started)."""
        with open(self.pid_file, "a") as f:
            f.write(f"{pid} {what}\n")

    @staticmethod
    def stop(proc, timeout_s=3.0):
        """Ends the process by its PID (TERM, then KILL) and reaps it."""
        if proc.poll() is not None:
            return proc.returncode
        proc.terminate()
        try:
            return proc.wait(timeout_s)
        except subprocess.TimeoutExpired:
            proc.kill()
            return proc.wait(timeout_s)


class XServer:
    """Xvfb on a free display: Xvfb itself tries display numbers (-displayfd) and
    says which one it took once it accepts clients; no TCP listener."""

    def __init__(self, processes, log_path, timeout_s=15.0):
        self.processes = processes
        read_end, write_end = os.pipe()
        self.log = open(log_path, "w")
        self.proc = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-nolisten", "tcp", "-screen", "0", "1024x768x24",
             "-noreset"],
            pass_fds=(write_end,), stdout=self.log, stderr=subprocess.STDOUT, preexec_fn=_die_with_parent)
        os.close(write_end)
        processes.started(self.proc, "Xvfb")
        number = b""
        end = time.monotonic() + timeout_s
        while not number.endswith(b"\n"):
            left = end - time.monotonic()
            ready, _, _ = select.select([read_end], [], [], max(0.0, left))
            if not ready:
                self.stop()
                raise Failure(f"Xvfb did not report a display within {timeout_s:.0f} s (see {log_path})")
            chunk = os.read(read_end, 64)
            if not chunk:
                self.stop()
                raise Failure(f"Xvfb ended before it reported a display (see {log_path})")
            number += chunk
        os.close(read_end)
        self.display_name = ":" + number.decode().strip()
        self.display = Display(self.display_name)

    def stop(self):
        if getattr(self, "display", None) is not None:
            self.display.close()
            self.display = None
        Processes.stop(self.proc)
        self.log.close()


class WindowManager:
    """openbox on an X server of ours: the windows get frames, maximised and full
    screen are done as on a desktop, and a hidden window's frame is destroyed.

    openbox names itself on the root window before its event loop runs, and the
    events it read meanwhile can wait in its queue until the next one arrives: a
    program that maps its window in that moment is never mapped (its map request
    waits with them) and blocks in SDL's wait for the map. So openbox counts as
    started only once it has mapped a probe window of ours, mapped again until it
    does: each new map request wakes it."""

    PROBE = "window manager probe"

    def __init__(self, server, processes, log_path, timeout_s=10.0):
        self.log = open(log_path, "w")
        env = dict(os.environ, DISPLAY=server.display_name)
        env.pop("WAYLAND_DISPLAY", None)
        self.proc = subprocess.Popen(["openbox", "--sm-disable"], env=env, stdin=subprocess.DEVNULL,
                                     stdout=self.log, stderr=subprocess.STDOUT, preexec_fn=_die_with_parent)
        processes.started(self.proc, "openbox")
        d = server.display
        end = time.monotonic() + timeout_s
        while d.window_manager() is None:
            self._check_starting(end, timeout_s, log_path)
            time.sleep(0.02)
        d.framed = True
        probe = d.make_window(self.PROBE)
        try:
            while d.viewable_window_named(self.PROBE) is None:
                d.unmap(probe)
                d.map(probe)
                poke_end = time.monotonic() + 0.5
                while d.viewable_window_named(self.PROBE) is None and time.monotonic() < poke_end:
                    self._check_starting(end, timeout_s, log_path)
                    time.sleep(0.01)
        finally:
            d.destroy(probe)
        while d.windows_named(self.PROBE):
            self._check_starting(end, timeout_s, log_path)
            time.sleep(0.01)

    def _check_starting(self, end, timeout_s, log_path):
        if self.proc.poll() is not None or time.monotonic() > end:
            self.stop()
            raise Failure(f"openbox did not start within {timeout_s:.0f} s (see {log_path})")

    def stop(self):
        Processes.stop(self.proc)
        self.log.close()


class ProgramRun:
    """One start of a program: its window found by its caption, its pixels read,
    input sent, its audio file and its exit code."""

    def __init__(self, server, processes, executable, cwd, caption, out_dir, name, slow=1.0, env=None, args=()):
        self.server, self.d = server, server.display
        self.caption, self.out_dir, self.name, self.slow = caption, out_dir, name, slow
        os.makedirs(out_dir, exist_ok=True)
        self.audio = DiskAudio(os.path.join(out_dir, f"{name}.audio"))
        if os.path.exists(self.audio.path):
            os.remove(self.audio.path)
        extra = env or {}
        env = dict(os.environ)
        env.update({"DISPLAY": server.display_name, "SDL_AUDIODRIVER": "disk",
                    "SDL_DISKAUDIOFILE": self.audio.path, "GAMES_SCALE": "1"})
        env.update(extra)
        env.pop("WAYLAND_DISPLAY", None)
        env.pop("SDL_VIDEODRIVER", None)
        self.stderr_path = os.path.join(out_dir, f"{name}.stderr")
        self.stderr = open(self.stderr_path, "w")
        self.started_at = time.monotonic()
        self.proc = subprocess.Popen([executable, *args], cwd=cwd, env=env, stdin=subprocess.DEVNULL,
                                     stdout=self.stderr, stderr=subprocess.STDOUT, preexec_fn=_die_with_parent)
        processes.started(self.proc, caption)
        self.window = None
        self.window_ms = None

    # ---- Lifetime ---------------------------------------------------------------

    def program_output(self):
        self.stderr.flush()
        with open(self.stderr_path) as f:
            text = f.read().strip()
        return text[-2000:] if text else "(nothing)"

    def stop(self):
        Processes.stop(self.proc)
        self.stderr.close()

    def wait_exit(self, what, timeout_s=5.0):
        """Waits for the program to end after `what`; its exit code must be 0."""
        try:
            code = self.proc.wait(timeout_s * self.slow)
        except subprocess.TimeoutExpired:
            raise Failure(f"the program did not end within {timeout_s * self.slow:.0f} s after {what}")
        if code != 0:
            raise Failure(f"after {what} the program ended with exit code {code}, expected 0; "
                          f"its output: {self.program_output()}")

    def check_running(self, doing):
        if self.proc.poll() is not None:
            raise Failure(f"the program ended (exit code {self.proc.returncode}) while {doing}; "
                          f"its output: {self.program_output()}")

    # ---- The window -------------------------------------------------------------

    def wait_window(self, timeout_s=30.0):
        end = time.monotonic() + timeout_s * self.slow
        while time.monotonic() < end:
            self.check_running("waiting for its window")
            window = self.d.viewable_window_named(self.caption)
            if window is not None:
                self.window = window
                self.window_ms = (time.monotonic() - self.started_at) * 1000
                return window
            time.sleep(0.005)
        titles = [self.d.name(w) for w in self.d.top_windows()]
        raise Failure(f"no window titled \"{self.caption}\" appeared within {timeout_s * self.slow:.0f} s; "
                      f"the top-level windows are titled {titles}")

    def capture(self, x=0, y=0, width=None, height=None):
        # A window manager reparenting or mapping the window makes it unreadable for a moment.
        for _ in range(40):
            image = self.d.capture(self.window, x, y, width, height)
            if image is not None or not self.d.framed:
                break
            time.sleep(0.025)
        if image is None:
            self.check_running("its window was read")
            raise Failure("the window's pixels could not be read")
        return image

    def save(self, image, label):
        path = os.path.join(self.out_dir, f"{self.name}-{label}.png")
        write_png(image, path)
        return path

    def wait_for(self, what, test, timeout_s=5.0, rect=None, poll_s=0.005):
        """Polls the window (or the rectangle (x, y, w, h) of it) until `test(image)`
        is true and returns that image; on timeout fails naming `what`, with the last
        picture kept."""
        end = time.monotonic() + timeout_s * self.slow
        image = None
        while True:
            self.check_running(f"waiting for {what}")
            image = self.capture(*(rect or ()))
            if test(image):
                return image
            if time.monotonic() >= end:
                break
            time.sleep(poll_s)
        path = self.save(self.capture(), "timeout")
        raise Failure(f"{what} was not seen within {timeout_s * self.slow:.1f} s (the window as last seen: {path})")

    def expect_picture(self, what, expected, timeout_s=5.0, ignore=()):
        """Waits until the window equals the headless picture `expected`."""
        try:
            return self.wait_for(what, lambda im: im.matches(expected, ignore), timeout_s)
        except Failure:
            seen = self.capture()
            why = seen.difference(expected, ignore)
            if why is None:
                return seen
            path = self.save(seen, "seen")
            raise Failure(f"{what}: the window differs from the headless picture: {why} (the window: {path})")

    # ---- Input ------------------------------------------------------------------

    def click(self, x, y):
        self.check_running(f"clicking at ({x}, {y})")
        return self.d.click(self.window, x, y)

    def click_control(self, control):
        """Clicks inside the control, 2 pixels in from one of its corners, a different
        corner each time: a click mapped a few pixels off in any direction misses."""
        self.clicks = getattr(self, "clicks", 0) + 1
        right, bottom = self.clicks % 2, (self.clicks // 2) % 2
        x = control.x + (control.width - 3 if right else 2)
        y = control.y + (control.height - 3 if bottom else 2)
        return self.click(x, y)

    def key(self, name="space"):
        self.check_running("pressing a key")
        return self.d.key(name)

    def focus(self):
        self.d.focus(self.window)

    def request_close(self):
        self.check_running("closing the window")
        self.d.request_close(self.window)
