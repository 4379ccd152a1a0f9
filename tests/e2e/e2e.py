#!/usr/bin/env python3
"""The real-window checks of one program: its real executable under a fresh Xvfb,
played through its window's pixels with XTest input, heard through SDL's disk
audio driver, compared with what the headless renderer draws.

    e2e.py --build BUILD --program NAME --work FOLDER [--quick]

Prints one line per check (PASS or FAIL with what was expected and what was
seen) and the timings seen, for information; exits non-zero on any failure."""

import argparse
import contextlib
import fcntl
import os
import shutil
import sys
import time
import traceback
from dataclasses import dataclass, field

import audio
from headless import Tool
from play import (Board, Bonds, Matching, Switch, play_bonds_by_mouse, play_bonds_by_switch,
                  play_matching_by_mouse, play_matching_by_switch, read_slots)
from chooser import ChooserChecks
from session import Failure, Processes, ProgramRun, XServer

CLIENT_SIZE = (742, 493)
# How late a cue may be heard before the check fails: a guard against a cue that
# waits for something (a device that does not wake, decoding in the way), not a
# measure of latency, which depends on the machine's load; bench/compare measures
# it. The latency seen is reported on every run.
LATENCY_LIMIT_MS = 500
SWITCH_BLINKS = 2
# Mouse presses count from 500 ms after the Board or the Finished screen comes up.
SETTLE_S = 0.6
# The click cue is 40 ms; SDL takes two or three 512-frame buffers to bring the next
# cue in, so on a busy machine a cut-off is sometimes missed: then the next pair tries.
ATTEMPTS = 5


# ---- What each program offers -----------------------------------------------------------

def number_field(n):
    return f"{n:>2}" if n < 100 else str(n)


def question(left, sign, right):
    return number_field(left) + ("" if left >= 100 else " ") + sign + " " + number_field(right)


def three_cells(v):
    return f" {v} " if v < 10 else (f"{v} " if v < 100 else str(v))


def pairs_captions(questions, answers):
    return ([(200, value, question(a, sign, b)) for (a, sign, b, value) in questions] +
            [(300, v, three_cells(v)) for v in answers])


def capitals_captions(tool, table):
    rows = tool.table(table)
    return [(200, row, capital) for row, _place, capital in rows] + [(300, row, place) for row, place, _ in rows]


@dataclass
class Profile:
    kind: str              # "pairs", "capitals", "bonds" or "demo"
    options: list          # the Setup clicks of a game (control IDs)
    start: int = 0         # StartButton
    scanning: int = 0      # ScanningBox
    blink2: int = 0        # BlinkRadio "2"
    finish: int = 0        # ReturnButton (demo: its Quit button)
    captions: object = None  # tool -> [(control id, key, caption)]
    target: int = 0        # Sumtales
    finished_ignore: tuple = ()
    play: int = 0          # demo: its button that plays a cue


# The pairs games' score ("100", " 94") stands at (250, 200) before the "%" at 300;
# a mouse game that tries answers scores less than the headless perfect game.
SCORE = ((250, 200, 300, 240),)
# Sumtales' first Finished line with numbers left says how many stories were found.
STORIES = ((50, 100, 742, 140),)

PROFILES = {
    # first number up to 5, second up to 5, 9 sums
    "Twinplus": Profile("pairs", [0, 7, 14], 17, 18, 19, 23, lambda tool: pairs_captions(
        [(a, "+", b, a + b) for a in range(1, 6) for b in range(1, 6)], range(2, 11)), finished_ignore=SCORE),
    "Twinminus": Profile("pairs", [0, 7, 14], 17, 18, 19, 23, lambda tool: pairs_captions(
        [(a, "-", b, a - b) for a in range(1, 6) for b in range(1, a + 1)], range(0, 5)), finished_ignore=SCORE),
    # the 2 times table, 9 sums
    "Twintimes": Profile("pairs", [2, 11], 14, 15, 16, 22, lambda tool: pairs_captions(
        [(2, "x", m, 2 * m) for m in range(0, 11)], range(0, 21)), finished_ignore=SCORE),
    "Twinshare": Profile("pairs", [2, 11], 14, 15, 16, 22, lambda tool: pairs_captions(
        [(2 * q, "/", 2, q) for q in range(0, 11)], range(0, 11)), finished_ignore=SCORE),
    # 12 pairs (Dazedizu: of Europe)
    "Dazedizu": Profile("capitals", [14, 27], 17, 18, 19, 23, lambda tool: capitals_captions(tool, "world")),
    "Fiftystar": Profile("capitals", [14], 17, 18, 19, 23, lambda tool: capitals_captions(tool, "states")),
    # target 5
    "Sumtales": Profile("bonds", [0], 21, 16, 17, 22, lambda tool: [(200, d, str(d)) for d in range(1, 10)],
                        target=5),
    # a key press, then its Play and Quit buttons
    "demo": Profile("demo", ["key"], finish=8, play=7),
    # the launcher: its own checks (chooser.py)
    "classroom-games": Profile("chooser", []),
}


# ---- One program's checks -----------------------------------------------------------------

class Inconclusive(Exception):
    """A timing check could not be made this time (the test itself was too late)."""


@dataclass
class Context:
    build: str
    program: str
    work: str
    quick: bool
    profile: Profile
    tool: Tool
    processes: Processes
    server: XServer = None
    slow: float = 1.0
    session: str = None  # classroom-games: only a switch user's whole session ("key" or "click")
    runs: list = field(default_factory=list)
    cues: dict = field(default_factory=dict)

    def info(self, text):
        print(f"e2e {self.program}: info {text}", flush=True)

    def cue(self, name):
        if name not in self.cues:
            source = "default" if name == "default" else os.path.join(self.build, "Sounds", f"{name}.wav")
            if source != "default" and not os.path.exists(source):
                raise Failure(f"the cue file {source} is missing from the build folder")
            self.cues[name] = self.tool.pcm(source, os.path.join(self.work, f"{name}.pcm"))
        return self.cues[name]

    @contextlib.contextmanager
    def timing_section(self):
        """One program at a time measures sound timings, so that the others' work
        does not slow down what is measured."""
        with open(os.path.join(os.path.dirname(self.work), "timing.lock"), "w") as lock:
            fcntl.flock(lock, fcntl.LOCK_EX)
            try:
                yield
            finally:
                fcntl.flock(lock, fcntl.LOCK_UN)


class Checks:
    def __init__(self, ctx):
        self.ctx = ctx
        p, tool, work = ctx.profile, ctx.tool, ctx.work
        board_options = {"start": p.start} if p.start else {}
        captions = p.captions(tool) if p.captions and p.kind != "demo" else None
        # The mouse game's screens: Setup, after its choices, the board, a perfect Finished screen.
        self.mouse = tool.screens(ctx.program, os.path.join(work, "headless-mouse"), p.options,
                                  templates=captions, finish=p.kind != "demo", **board_options)
        self.setup = self.mouse.picture("setup")
        if p.scanning:
            self.switch = tool.screens(ctx.program, os.path.join(work, "headless-switch"),
                                       p.options + [p.scanning, p.blink2])
        self.templates = self.mouse.templates() if captions else {}

    # ---- Helpers --------------------------------------------------------------------

    def start(self, name, cwd=None, executable=None):
        ctx = self.ctx
        run = ProgramRun(ctx.server, ctx.processes, executable or os.path.join(ctx.build, ctx.program),
                         cwd or ctx.build, ctx.program, ctx.work, name, ctx.slow)
        ctx.runs.append(run)
        run.wait_window()
        titled = ctx.server.display.windows_named(ctx.program)
        if len(titled) != 1:
            raise Failure(f"{len(titled)} windows are titled \"{ctx.program}\", expected exactly one")
        attrs = ctx.server.display.attributes(run.window)
        if (attrs.width, attrs.height) != CLIENT_SIZE:
            raise Failure(f"the window's client area is {attrs.width} x {attrs.height}, expected "
                          f"{CLIENT_SIZE[0]} x {CLIENT_SIZE[1]}")
        run.expect_picture("the first screen", self.setup, timeout_s=10.0)
        frame_ms = (time.monotonic() - run.started_at) * 1000
        ctx.info(f"{name}: start-up to the window {run.window_ms:.0f} ms, to the first screen complete "
                 f"{frame_ms:.0f} ms")
        run.focus()
        return run

    def click_setup(self, run, ids, chosen, what):
        """Clicks each control and, as a pupil would, sees it take effect (the control
        as it is on the headless screen after all the clicks) before the next click."""
        for control_id in ids:
            if control_id == "key":
                run.key()
                continue
            control = self.mouse.control("setup", control_id)
            run.click_control(control)
            looks = chosen.crop(*control.rect)
            run.wait_for(f"the control \"{control.text}\" to take the click",
                         lambda im: im == looks, rect=control.rect, timeout_s=3.0)
        run.expect_picture(f"the Setup screen after {what}", chosen)

    def start_board(self, run, ids, chosen, what):
        p = self.ctx.profile
        self.click_setup(run, ids, chosen, what)
        started = run.click_control(self.mouse.control("setup", p.start))
        board = Board(self.mouse, bonds=p.kind == "bonds")
        board.wait_started(run)
        keys = read_slots(run, board, board.prompts + board.answers, self.templates)
        settle(started)
        if p.kind == "bonds":
            return board, Bonds(board, keys, p.target)
        return board, Matching(board, keys)

    def finished_check(self, run, perfect):
        ignore = () if perfect else self.ctx.profile.finished_ignore
        what = "the Finished screen" + (" of a perfect game" if perfect else "")
        return lambda _image: run.expect_picture(what, self.mouse.picture("finished"), ignore=ignore)

    def return_to_chooser(self, run):
        control = self.mouse.control("finished", self.ctx.profile.finish)
        time.sleep(SETTLE_S)  # the Finished screen came with the last click
        run.click_control(control)
        run.wait_exit("clicking RETURN TO CHOOSER")

    def timings(self, label, values):
        if values:
            values = sorted(values)
            self.ctx.info(f"{label}: click to repaint {values[0]:.1f} ms at best, {values[len(values) // 2]:.1f} ms "
                          f"typically, {values[-1]:.1f} ms at worst ({len(values)} clicks)")

    # ---- Sound ----------------------------------------------------------------------

    def sound_of_two_clicks(self, run, first, second, second_cue, label):
        """`first()` clicks something that plays the click cue: it must be heard soon
        after (LATENCY_LIMIT_MS). `second()`, clicked as soon as the click is heard, plays `second_cue`,
        which must cut the click off (start before the click's file would have ended)."""
        ctx = self.ctx
        click = ctx.cue("click")
        other = ctx.cue(second_cue)
        click_frames = len(click) // 2
        with ctx.timing_section():
            quiet = run.audio.wait_silence(timeout_s=5.0 * ctx.slow)
            if quiet is None:
                raise Failure(f"{label}: the audio output did not fall silent within {5.0 * ctx.slow:.0f} s")
            clicked = first()
            heard_at, heard = run.audio.wait_sound(quiet, timeout_s=1.0)
            if heard_at is None:
                raise Failure(f"{label}: nothing was heard within 1 s of the click: the disk audio output "
                              f"({run.audio.path}) stayed silent")
            asked = second()
        latency_ms = (heard - clicked) * 1000
        asked_ms = (asked - heard) * 1000
        time.sleep(0.6 + len(other) / 2 / audio.RATE)
        samples = run.audio.samples()
        start = audio.locate(samples, click, heard_at)
        if start is None:
            raise Failure(f"{label}: the sound heard after the click is not the click cue ({run.audio.path}, "
                          f"from frame {heard_at})")
        if latency_ms > LATENCY_LIMIT_MS * ctx.slow:
            raise Failure(f"{label}: the click cue was first heard {latency_ms:.1f} ms after the click; at most "
                          f"{LATENCY_LIMIT_MS * ctx.slow:.0f} ms expected")
        # Each cue cuts off the one before. The second click may itself play the click
        # cue just before its own cue (a pair's answer does): when the audio device
        # takes a buffer between the two, that click is heard for a moment too.
        at, first_cut = start, None
        for _ in range(4):
            played = next((k for k in range(click_frames)
                           if audio.frames(samples, at + k, 1) != audio.frames(click, k, 1)), click_frames)
            if played >= click_frames:
                # The click played to its end. A cue queued behind it follows its last
                # frame at once; one asked for too late for a cut starts on a later
                # device buffer, after some silence: then try again.
                for follower, name in ((other, second_cue), (click, "click")):
                    if audio.match_at(samples, at + click_frames, follower, count=512):
                        raise Failure(f"{label}: the second click's sound did not cut the click off: it waited "
                                      f"for the whole click cue ({click_frames * 1000 / audio.RATE:.0f} ms), and "
                                      f"the {name} cue followed its last frame")
                raise Inconclusive(f"the {second_cue} cue, asked for {asked_ms:.1f} ms after the click was heard, "
                                   f"came after the click had ended")
            starts = range(played, max(-1, played - 64), -1)  # the new cue may begin as the old one goes on
            cut = next((c for c in starts if audio.match_at(samples, at + c, other)), None)
            first_cut = played if first_cut is None else first_cut
            if cut is not None:
                break
            restart = next((c for c in starts if audio.match_at(samples, at + c, click, count=256)), None)
            if restart is None:
                raise Failure(f"{label}: the click cue stopped after {played * 1000 / audio.RATE:.1f} ms, but what "
                              f"followed is not the whole {second_cue} cue ({run.audio.path}, frame {at + played})")
            at += restart
        else:
            raise Failure(f"{label}: the click cue kept starting again instead of the {second_cue} cue "
                          f"({run.audio.path}, from frame {start})")
        ctx.info(f"{label}: click heard {latency_ms:.1f} ms after the click; cut off after "
                 f"{first_cut * 1000 / audio.RATE:.1f} ms of its {click_frames * 1000 / audio.RATE:.0f} ms, the "
                 f"{second_cue} cue playing whole {(at - start + cut) * 1000 / audio.RATE:.1f} ms after the click "
                 f"began (asked for {asked_ms:.1f} ms after the click was heard)")

    def expect_default_sound(self, run, label):
        beep = self.ctx.cue("default")
        heard_at, _ = run.audio.wait_sound(0, timeout_s=3.0 * self.ctx.slow)
        if heard_at is None:
            raise Failure(f"{label}: nothing was heard within 3 s: the disk audio output stayed silent "
                          f"({run.audio.path})")
        time.sleep(0.3 + len(beep) / 2 / audio.RATE)
        samples = run.audio.samples()
        if audio.locate(samples, beep, heard_at) is None:
            raise Failure(f"{label}: the sound heard is not the built-in default sound ({run.audio.path}, "
                          f"from frame {heard_at})")

    # ---- The checks -------------------------------------------------------------------

    def no_sounds_then_close(self):
        """Without a Sounds folder the program runs and plays the built-in default
        sound; a close request on its first screen ends it with exit code 0."""
        ctx, p = self.ctx, self.ctx.profile
        folder = os.path.join(ctx.work, "no-sounds", "bin")
        os.makedirs(folder, exist_ok=True)
        executable = os.path.join(folder, ctx.program)
        shutil.copy2(os.path.join(ctx.build, ctx.program), executable)  # a copy: the program looks beside itself
        places = [os.path.join(folder, "Sounds"), os.path.join(folder, "..", "share", "classroom-games", "Sounds"),
                  os.path.join(installed_prefix(ctx.build), "share", "classroom-games", "Sounds")]
        present = [place for place in places if os.path.exists(place)]
        run = self.start("no-sounds", cwd=folder, executable=executable)
        if present:
            ctx.info(f"no-sounds: the default sound is not checked: cues are installed at {present[0]}")
        else:
            if p.kind == "demo":
                run.click_control(self.mouse.control("setup", p.play))
            self.expect_default_sound(run, "no Sounds folder")
        run.request_close()
        run.wait_exit("a close request on the first screen")

    def mouse_game(self, quit_by_close=False):
        """Options clicked at their places, the board started, every pair (story)
        found by clicks, the Finished screen, RETURN TO CHOOSER: exit code 0. The first
        clicks on the board are heard soon after, and a ting cuts a click off."""
        ctx, p = self.ctx, self.ctx.profile
        run = self.start("finished-close" if quit_by_close else "mouse")
        board, model = self.start_board(run, p.options, self.mouse.picture("chosen"), f"clicking {p.options}")
        timings = []
        if p.kind == "bonds":
            if not quit_by_close:
                self.bonds_sound(run, model, timings)
            play_bonds_by_mouse(run, model, self.finished_check(run, perfect=True), timings)
        else:
            if not quit_by_close:
                self.matching_sound(run, board, model)
            clicks = play_matching_by_mouse(run, board, model, self.finished_check(run, perfect=False), timings)
            ctx.info(f"mouse: the pairs were found with {clicks} clicks after the sound checks")
        self.timings("mouse", timings)
        if quit_by_close:
            run.request_close()
            run.wait_exit("a close request on the Finished screen")
        else:
            self.return_to_chooser(run)

    def matching_sound(self, run, board, matching):
        for attempt in range(ATTEMPTS):
            prompt, answer = matching.cheapest_pair()
            try:
                self.sound_of_two_clicks(run, lambda: run.click_control(prompt), lambda: run.click_control(answer),
                                         "ting", "a prompt, then its answer")
                measured = True
            except Inconclusive as why:
                self.ctx.info(f"cut-off not measured (attempt {attempt + 1}): {why}")
                measured = False
            run.wait_for("the pair to vanish", lambda im: board.is_empty(im, prompt) and
                         board.is_empty(im, answer), timeout_s=3.0)
            matching.found(prompt, answer)
            if measured:
                return
        raise Failure(f"the cut-off of a click by a ting could not be measured in {ATTEMPTS} attempts")

    def bonds_sound(self, run, bonds, timings):
        for attempt in range(ATTEMPTS):
            small = min(bonds.live, key=lambda s: bonds.values[s.id])
            need = bonds.target - bonds.values[small.id]
            other = next((s for s in bonds.live if s is not small and bonds.values[s.id] == need), None)
            if other is None:
                raise Failure("no number on the board completes a story with the smallest number")
            try:
                self.sound_of_two_clicks(run, lambda: run.click_control(small), lambda: run.click_control(other),
                                         "ting", "a number, then the one that completes the story")
                measured = True
            except Inconclusive as why:
                self.ctx.info(f"cut-off not measured (attempt {attempt + 1}): {why}")
                measured = False
            for slot in (small, other):
                run.wait_for("the numbers taken to vanish", lambda im, s=slot: bonds.board.is_empty(im, s),
                             timeout_s=3.0)
                bonds.take(slot)
            if measured:
                return
        raise Failure(f"the cut-off of a click by a ting could not be measured in {ATTEMPTS} attempts")

    def switch_game(self):
        """Scanning ticked and a blink count chosen on Setup; the window maximised; the
        board played by a click-type switch (left clicks at a fixed point on a board
        button's place and in a margin, and now and then a key), each press while
        the wanted button is the one blinking; the window restored, the Finished
        screen; RETURN TO CHOOSER pressed by the switch while it blinks: exit code 0."""
        ctx, p = self.ctx, self.ctx.profile
        run = self.start("switch")
        ids = p.options + [p.scanning, p.blink2]
        board, model = self.start_board(run, ids, self.switch.picture("chosen"),
                                        f"clicking {p.options}, scanning and {SWITCH_BLINKS} blinks")
        slots = board.prompts + board.answers
        last = max(slots, key=lambda c: c.id)
        switch = Switch(run, board, (last.x + last.width // 2, last.y + last.height // 2))
        attrs = ctx.server.display.attributes(run.window)
        switch.resize(0, 0, *ctx.server.display.screen_size(), "the board maximised, its margins in its colour")
        began = time.monotonic()
        ignore = ()
        if p.kind == "bonds":
            play_bonds_by_switch(run, model, SWITCH_BLINKS, switch)
            left = len(model.live)
            ignore = STORIES if left else ()
            ctx.info(f"switch: the board played by presses in {time.monotonic() - began:.1f} s"
                     + (f", over with {left} numbers that make no story" if left else ""))
        else:
            play_matching_by_switch(run, board, model, SWITCH_BLINKS, switch=switch)
            ctx.info(f"switch: the board played by presses in {time.monotonic() - began:.1f} s")
        finished_at = time.monotonic()
        switch.resize(attrs.x, attrs.y, attrs.width, attrs.height, "the window restored")
        finished = self.mouse.picture("finished")
        run.expect_picture("the Finished screen" + ("" if p.kind == "bonds" else " of a perfect game"), finished,
                           ignore=ignore)
        time.sleep(max(0.0, finished_at + SETTLE_S - time.monotonic()))
        return_button = self.mouse.control("finished", p.finish)
        white = finished.pixel(0, finished.height - 1)
        switch.wait_hidden([return_button], 4 * (2 * SWITCH_BLINKS + 1) * 0.3, "RETURN TO CHOOSER",
                           background=white)
        switch.press()
        run.wait_exit("a switch press while RETURN TO CHOOSER blinks")

    def board_then_close(self):
        p = self.ctx.profile
        run = self.start("board-close")
        self.start_board(run, p.options, self.mouse.picture("chosen"), f"clicking {p.options}")
        run.request_close()
        run.wait_exit("a close request on the Board screen")

    def demo(self):
        """The demo: a key press counted on its screen, its Play button heard at once
        and cut off by a second press, its Quit button."""
        p = self.ctx.profile
        run = self.start("demo")
        self.click_setup(run, ["key"], self.mouse.picture("chosen"), "a key press")
        play = self.mouse.control("setup", p.play)
        # Play cuts its own click off only when the second press comes within the
        # click's 40 ms: on a busy machine the test is now and then too late for that.
        for attempt in range(ATTEMPTS):
            try:
                self.sound_of_two_clicks(run, lambda: run.click_control(play), lambda: run.click_control(play),
                                         "click", "Play, then Play again")
                break
            except Inconclusive as why:
                self.ctx.info(f"cut-off not measured (attempt {attempt + 1}): {why}")
        else:
            raise Failure(f"the cut-off of a click by a click could not be measured in {ATTEMPTS} attempts")
        run.click_control(self.mouse.control("setup", p.finish))
        run.wait_exit("clicking Quit")

    def plan(self):
        """(name, check) in the order they run."""
        kind = self.ctx.profile.kind
        if kind == "demo":
            return [("no Sounds folder, close on the first screen", self.no_sounds_then_close),
                    ("key, sound and Quit", self.demo)]
        checks = [("no Sounds folder, close on Setup", self.no_sounds_then_close),
                  ("mouse game to RETURN TO CHOOSER", self.mouse_game)]
        if self.ctx.quick:
            return checks
        checks.append(("switch game, maximised, to RETURN TO CHOOSER", self.switch_game))
        if kind == "bonds":
            checks.append(("mouse game, close on Finished", lambda: self.mouse_game(quit_by_close=True)))
        else:
            checks.append(("close on Board", self.board_then_close))
        return checks


def settle(since):
    """Waits until the screen that came up at `since` takes mouse presses."""
    time.sleep(max(0.0, since + SETTLE_S - time.monotonic()))


def installed_prefix(build):
    try:
        with open(os.path.join(build, "CMakeCache.txt")) as f:
            for line in f:
                if line.startswith("CMAKE_INSTALL_PREFIX:"):
                    return line.split("=", 1)[1].strip()
    except OSError:
        pass
    return "/usr/local"


def run_plan(ctx, label, plan):
    """Runs each (name, check) of `plan` in turn, printing a PASS or FAIL line for
    each (a check that breaks with anything but a Failure is a fault of the test:
    its traceback is printed); what a check started is stopped after it. Returns
    the number of failures."""
    failures = 0
    for name, check in plan:
        try:
            check()
            print(f"e2e {label}: PASS {name}", flush=True)
        except Failure as why:
            failures += 1
            print(f"e2e {label}: FAIL {name}: {why}", flush=True)
        except Exception:  # a fault of the test itself: say where
            failures += 1
            print(f"e2e {label}: FAIL {name}: the test broke:\n{traceback.format_exc()}", flush=True)
        finally:
            for run in ctx.runs:
                run.stop()
            ctx.runs.clear()
    return failures


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", required=True)
    parser.add_argument("--program", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--quick", action="store_true", help="the mouse game and the closes only")
    parser.add_argument("--slow", type=float, default=1.0, help="a factor for every timeout")
    parser.add_argument("--session", choices=("key", "click"),
                        help="classroom-games: only a switch user's whole session, by a key- or a click-type switch")
    parser.add_argument("--preferences", action="store_true",
                        help="classroom-games: only the switch preferences' checks (switch_preferences.py)")
    args = parser.parse_args()

    program = args.program
    if program not in PROFILES:
        print(f"e2e {program}: FAIL no checks are written for this program (add it to PROFILES in e2e.py)")
        return 1
    os.makedirs(args.work, exist_ok=True)
    ctx = Context(os.path.abspath(args.build), program, os.path.abspath(args.work), args.quick, PROFILES[program],
                  Tool(args.build), Processes(os.path.join(os.path.dirname(os.path.abspath(args.work)), "pids")),
                  slow=args.slow)
    ctx.session = args.session
    began = time.monotonic()
    failures = 0
    try:
        if args.preferences:
            from switch_preferences import SwitchPreferenceChecks  # pylint: disable=import-outside-toplevel
            checks = SwitchPreferenceChecks(ctx)
        else:
            checks = ChooserChecks(ctx) if ctx.profile.kind == "chooser" else Checks(ctx)
        ctx.server = XServer(ctx.processes, os.path.join(ctx.work, "xvfb.log"))
    except (Failure, RuntimeError, OSError) as why:
        print(f"e2e {program}: FAIL cannot prepare the checks: {why}")
        return 1
    try:
        failures += run_plan(ctx, program, checks.plan())
    finally:
        ctx.server.stop()
    ctx.info(f"all checks took {time.monotonic() - began:.1f} s")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
