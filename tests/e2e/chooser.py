"""The real-window checks of the Chooser (classroom-games): it starts each game as
its real executable, leaves the screen while the game runs and is back when the
game ends, and the games open as the teacher's preferences say."""

import importlib
import os
import signal
import subprocess
import time

from play import (Bonds, Board, Matching, Placement, Switch, play_bonds_by_switch, play_matching_by_switch,
                  read_slots)
from session import Failure, ProgramRun, WindowManager, XServer

CAPTION = "Classroom Games"
APP_ID = "org.example.ClassroomGames"
CLIENT_SIZE = (742, 493)
# Where the Chooser's game buttons stand (src/chooser/chooser.cpp, TilePlace): rows of
# at most four, as few rows as hold them, the first rows fullest, each centred;
# 170 x 150 with 12 between.
TILE_W, TILE_H, GAP, FIRST_ROW_Y, TILES_PER_ROW = 170, 150, 12, 100, 4
# A switch user's whole session plays each game with the smallest board its profile's
# mouse game clicks on Setup (e2e.py's PROFILES), chosen here in the Chooser's settings.
SESSION_CHOICES = """[dazedizu]
continents = europe
pairs = 12
[fiftystar]
pairs = 12
[twinplus]
biggest-first = 5
biggest-second = 5
sums = 9
[twinminus]
biggest-first = 5
biggest-second = 5
sums = 9
[twintimes]
tables = 2
sums = 9
[twinshare]
tables = 2
sums = 9
[sumtales]
target = 5
"""
SESSION_BLINKS = 2


def listed_games(build):
    """The Chooser's tiles, in the order they stand: the programs of the build's
    generated list (programs.list) marked "tile"."""
    with open(os.path.join(build, "programs.list")) as f:
        rows = [line.split() for line in f if line.strip() and not line.lstrip().startswith("#")]
    return [row[0] for row in rows if "tile" in row[1:]]


def tile_centre(game, games):
    index, count = games.index(game), len(games)
    rows = (count + TILES_PER_ROW - 1) // TILES_PER_ROW
    per_row = (count + rows - 1) // rows
    row, column = index // per_row, index % per_row
    in_row = per_row if row < rows - 1 else count - per_row * (rows - 1)
    left = (CLIENT_SIZE[0] - (in_row * TILE_W + (in_row - 1) * GAP)) // 2
    return (left + column * (TILE_W + GAP) + TILE_W // 2, FIRST_ROW_Y + row * (TILE_H + GAP) + TILE_H // 2)


class _Started:
    """A process the Chooser started, as far as a ProgramRun needs one."""

    def __init__(self, pid):
        self.pid, self.returncode = pid, None

    def poll(self):
        try:
            with open(f"/proc/{self.pid}/stat") as f:
                running = f.read().split(")")[-1].split()[0] != "Z"
        except OSError:
            running = False
        if not running:
            self.returncode = 0  # reaped by the Chooser, which tells any other code
        return self.returncode


class GameRun(ProgramRun):
    """A game the Chooser started, watched and played through its window as a run of
    our own is."""

    def __init__(self, server, window, caption, pid, out_dir, slow):  # pylint: disable=super-init-not-called
        self.server, self.d = server, server.display
        self.caption, self.out_dir, self.name, self.slow = caption, out_dir, caption, slow
        self.window, self.proc = window, _Started(pid)
        os.makedirs(out_dir, exist_ok=True)

    def program_output(self):
        return "(see the Chooser's output)"

    def stop(self):
        pass


class ChooserChecks:
    def __init__(self, ctx):
        self.ctx = ctx
        self.games = []  # the PIDs of the games the Chooser started, to stop should a check fail

    # ---- Helpers --------------------------------------------------------------------

    def start(self, name, settings="", args=(), server=None):
        """The Chooser with a settings file of its own (XDG_CONFIG_HOME in the work folder);
        settings None: a named pipe (FIFO) in its place."""
        ctx = self.ctx
        config = os.path.join(ctx.work, name, "config")
        os.makedirs(os.path.join(config, "classroom-games"), exist_ok=True)
        path = os.path.join(config, "classroom-games", "settings.ini")
        if settings is None:
            if os.path.exists(path):
                os.remove(path)
            os.mkfifo(path)
        else:
            with open(path, "w") as f:
                f.write(settings)
        # Its records in the work folder too, never in the user's own.
        env = {"XDG_CONFIG_HOME": config, "XDG_CONFIG_DIRS": os.path.join(ctx.work, "no-school"),
               "XDG_DATA_HOME": os.path.join(ctx.work, name, "data")}
        run = ProgramRun(server or ctx.server, ctx.processes, os.path.join(ctx.build, ctx.program), ctx.build,
                         CAPTION, ctx.work, name, ctx.slow, env=env, args=args)
        ctx.runs.append(run)
        return run

    @staticmethod
    def window_point(run, x, y):
        """Where canvas pixel (x, y) is in the window (the canvas scaled to fit and
        centred when the window is larger)."""
        attrs = run.d.attributes(run.window)
        scale = min(attrs.width / CLIENT_SIZE[0], attrs.height / CLIENT_SIZE[1])
        left = (attrs.width - round(CLIENT_SIZE[0] * scale)) // 2
        top = (attrs.height - round(CLIENT_SIZE[1] * scale)) // 2
        return left + int(x * scale), top + int(y * scale)

    def click_tile(self, run, game):
        """A click on the game's button, wherever the canvas stands in the window."""
        run.click(*self.window_point(run, *tile_centre(game, listed_games(self.ctx.build))))

    def wait_shown(self, run, what, timeout_s=10.0):
        run.wait_window(timeout_s)
        attrs = self.ctx.server.display.attributes(run.window)
        if (attrs.width, attrs.height) != CLIENT_SIZE:
            raise Failure(f"{what}: the Chooser's client area is {attrs.width} x {attrs.height}, expected "
                          f"{CLIENT_SIZE[0]} x {CLIENT_SIZE[1]}")

    def wait_game(self, run, game, timeout_s=10.0):
        """The game's window, once it is on the screen; the Chooser's must be gone."""
        d = run.d
        end = time.monotonic() + timeout_s * self.ctx.slow
        while time.monotonic() < end:
            run.check_running(f"waiting for {game} to start")
            window = d.viewable_window_named(game)
            if window is not None:
                pid = d.window_pid(window)
                if pid:
                    self.games.append(pid)
                    self.ctx.processes.started_pid(pid, game)
                wm_class = d.window_class(window)
                if wm_class != f"{APP_ID}.{game}":
                    raise Failure(f"{game}'s window has the class {wm_class}, not {APP_ID}.{game} (its menu "
                                  f"entry's StartupWMClass)")
                if d.viewable_window_named(CAPTION) is not None:
                    raise Failure(f"the Chooser's window is still on the screen while {game} runs "
                                  f"({run.name})")
                return window
            time.sleep(0.01)
        raise Failure(f"no window titled \"{game}\" appeared within {timeout_s * self.ctx.slow:.0f} s of "
                      f"choosing it; the Chooser said: {run.program_output()}")

    def wait_blinking(self, run, game, timeout_s=20.0):
        """Until the game's button is hidden by the scanner (the window's background
        shows where its grey face is)."""
        x, y = tile_centre(game, listed_games(self.ctx.build))
        x, y = self.window_point(run, x, y + TILE_H // 2 - 8)  # below its words, on the face
        run.wait_for(f"{game}'s button to blink", lambda im: im.pixel(0, 0) == (255, 255, 255),
                     timeout_s=timeout_s, rect=(x, y, 1, 1), poll_s=0.01)

    def press_when_blinking(self, run, game, timeout_s=20.0):
        """A key press while the game's button is hidden by the scanner."""
        self.wait_blinking(run, game, timeout_s)
        run.key()

    def game_window_gone(self, game, timeout_s=5.0, d=None, after="its close request"):
        d = d or self.ctx.server.display
        end = time.monotonic() + timeout_s * self.ctx.slow
        while (window := d.viewable_window_named(game)) is not None:
            if time.monotonic() > end:
                pid = d.window_pid(window)
                if not pid:
                    state = "its window names no process"
                elif _Started(pid).poll() is None:
                    state = f"its process {pid} still runs"
                else:
                    state = f"its process {pid} has ended, its window is still shown"
                raise Failure(f"{game} did not end within {timeout_s * self.ctx.slow:.0f} s of {after} ({state})")
            time.sleep(0.01)

    def stop_games(self):
        for pid in self.games:
            try:
                os.kill(pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
        self.games.clear()

    # ---- The checks -------------------------------------------------------------------

    def mouse_round_trip(self):
        """A click on a game starts it and the Chooser leaves the screen; the game's
        window closed, the Chooser is back; then another game the same way; the
        Chooser's own close ends it with exit code 0."""
        run = self.start("mouse", "[window]\ndisplay = window\n")
        self.wait_shown(run, "at start")
        for game in ("Twinplus", "Sumtales"):
            self.click_tile(run, game)
            window = self.wait_game(run, game)
            self.ctx.server.display.request_close(window)
            self.game_window_gone(game)
            self.wait_shown(run, f"after {game} was closed")
        run.request_close()
        run.wait_exit("a close request on the Chooser")

    def switch_round_trip(self):
        """A pupil with a switch alone: the Chooser's buttons blink and a key starts
        Twinplus, whose Setup screen opens with scanning on, 2 blinks and the choices
        of the Chooser's settings; a key starts the board while the start button is in
        turn; the board is played by key presses, RETURN TO CHOOSER is pressed by the
        switch; the Chooser is back, and a key starts Sumtales."""
        suite = importlib.import_module("e2e")
        ctx, game = self.ctx, "Twinplus"
        sub = suite.Context(ctx.build, game, os.path.join(ctx.work, "switch-twinplus"), ctx.quick,
                            suite.PROFILES[game], ctx.tool, ctx.processes, ctx.server, ctx.slow)
        p = sub.profile
        checks = suite.Checks(sub)
        run = self.start("switch", "[window]\ndisplay = window\n[switch]\nscanning = on\nblinks = 2\n"
                         + SESSION_CHOICES)
        self.wait_shown(run, "at start")
        self.press_when_blinking(run, game)
        window = self.wait_game(run, game)
        played = GameRun(ctx.server, window, game, self.games[-1], sub.work, ctx.slow)
        chosen = checks.switch.picture("chosen")
        played.expect_picture(f"the Setup screen of a switch user (scanning on, 2 blinks, {p.options} chosen)",
                              chosen)
        start = checks.mouse.control("setup", p.start)
        board = Board(checks.mouse)
        switch = Switch(played, board, None, kinds=("key",))
        switch.wait_hidden([start], 4 * (2 * SESSION_BLINKS + 1) * 0.3, "the start button",
                           background=chosen.pixel(start.x - 2, start.y + start.height // 2))
        switch.press()
        board.wait_started(played)
        model = Matching(board, read_slots(played, board, board.prompts + board.answers, checks.templates))
        play_matching_by_switch(played, board, model, 2, checks.finished_check(played, perfect=True))
        # The Finished screen: the switch until RETURN TO CHOOSER, blinking, is pressed.
        end = time.monotonic() + 15.0 * ctx.slow
        while ctx.server.display.viewable_window_named(game) is not None:
            if time.monotonic() > end:
                path = played.save(played.capture(), "finished")
                raise Failure(f"RETURN TO CHOOSER was not pressed by the switch within {15.0 * ctx.slow:.0f} s of "
                              f"the Finished screen (the window: {path})")
            run.key()
            time.sleep(0.1)
        self.wait_shown(run, "after RETURN TO CHOOSER by the switch")
        self.press_when_blinking(run, "Sumtales")
        window = self.wait_game(run, "Sumtales")
        ctx.server.display.request_close(window)
        self.game_window_gone("Sumtales")
        self.wait_shown(run, "after Sumtales was closed")
        run.request_close()
        run.wait_exit("a close request on the Chooser")

    def play_then_back(self):
        """--play starts the game without showing the Chooser first; closing it
        brings the Chooser."""
        run = self.start("play", "[window]\ndisplay = window\n", args=("--play", "Twinshare"))
        window = self.wait_game(run, "Twinshare")
        self.ctx.server.display.request_close(window)
        self.game_window_gone("Twinshare")
        self.wait_shown(run, "after --play Twinshare was closed")
        run.request_close()
        run.wait_exit("a close request on the Chooser")

    def display_modes(self):
        """The window preference reaches the game's real window: maximised and full
        screen are asked of the window manager, as opened asks for neither."""
        d = self.ctx.server.display
        for mode, wanted in (("window", set()), ("maximised", {"_NET_WM_STATE_MAXIMIZED_VERT",
                                                               "_NET_WM_STATE_MAXIMIZED_HORZ"}),
                             ("fullscreen", {"_NET_WM_STATE_FULLSCREEN"})):
            d.root_messages()
            # Started with --play: without a window manager here, the Chooser's own
            # full-screen window is not laid out as on a desktop.
            run = self.start(f"display-{mode}", f"[window]\ndisplay = {mode}\n", args=("--play", "Twinminus"))
            window = self.wait_game(run, "Twinminus")
            time.sleep(0.2 * self.ctx.slow)
            # A window asks before it is mapped through its property, after through a
            # message to the root window (there is no window manager here to act on it).
            asked = d.window_states(window)
            for target, kind, data in d.root_messages():
                if target == window and kind == "_NET_WM_STATE" and data[0] == 1:
                    asked |= {d.atom_name(atom) for atom in data[1:3] if atom}
            if asked != wanted:
                raise Failure(f"display = {mode}: the game's window asked for {sorted(asked)}, expected "
                              f"{sorted(wanted)}")
            d.request_close(window)
            self.game_window_gone("Twinminus")
            run.wait_window()
            run.request_close()
            run.wait_exit("a close request on the Chooser")

    def fifo_settings(self):
        """A named pipe as the settings file: the Chooser opens at once with the
        defaults and says why."""
        run = self.start("fifo", None)
        self.wait_shown(run, "with a FIFO as settings.ini")
        output = run.program_output()
        if "a named pipe (FIFO), not a file" not in output:
            raise Failure(f"the Chooser did not say why it used the defaults; its output: {output}")
        run.request_close()
        run.wait_exit("a close request on the Chooser")

    def under_window_manager(self, check):
        """check(server) on an X server of its own with openbox running."""
        def run():
            ctx = self.ctx
            server = XServer(ctx.processes, os.path.join(ctx.work, "xvfb-openbox.log"))
            wm = None
            try:
                wm = WindowManager(server, ctx.processes, os.path.join(ctx.work, "openbox.log"))
                check(server)
            finally:
                self.stop_games()
                for started in ctx.runs:
                    started.stop()
                ctx.runs.clear()
                if wm is not None:
                    wm.stop()
                server.stop()
        return run

    def wait_size(self, run, wanted, what, timeout_s=3.0):
        """Until the Chooser's client area is `wanted` (a window manager takes a moment
        to maximise a window it maps)."""
        end = time.monotonic() + timeout_s * self.ctx.slow
        while True:
            run.check_running(what)
            attrs = run.d.attributes(run.window)
            size = (attrs.width, attrs.height) if attrs is not None else None
            if size == wanted or time.monotonic() > end:
                return size
            time.sleep(0.02)

    def maximised_round_trips(self, server, trips=20):
        """Under openbox, a maximised scanning Chooser: a key starts the game that
        blinks, the game's window is closed, and the Chooser is back as it opened,
        maximised, and alive, `trips` times over."""
        run = self.start("openbox", "[window]\ndisplay = maximised\n[switch]\nscanning = on\nblinks = 2\n",
                         server=server)
        run.wait_window()
        time.sleep(0.5 * self.ctx.slow)
        attrs = server.display.attributes(run.window)
        opened = (attrs.width, attrs.height)
        if opened[0] <= CLIENT_SIZE[0] or opened[1] <= CLIENT_SIZE[1]:
            raise Failure(f"the maximised Chooser opened at {opened[0]} x {opened[1]} under openbox")
        for trip in range(1, trips + 1):
            self.press_when_blinking(run, "Dazedizu")
            window = self.wait_game(run, "Dazedizu")
            server.display.request_close(window)
            self.game_window_gone("Dazedizu", d=server.display)
            run.wait_window()
            size = self.wait_size(run, opened, f"coming back after game {trip}")
            if size != opened:
                raise Failure(f"after game {trip} the Chooser came back at {size[0]} x {size[1]}, not maximised "
                              f"at {opened[0]} x {opened[1]}")
        run.check_running(f"after {trips} round trips")
        errors = run.program_output().count("X error")
        self.ctx.info(f"X errors reported and survived in {trips} round trips: {errors}")
        run.request_close()
        run.wait_exit("a close request on the Chooser")

    def x_error_survived(self, server):
        """The SDL backend's unit check that needs a real X server: an X error (a
        request on a window that is gone) is reported and the program carries on."""
        test = os.path.join(self.ctx.build, "tests", "platform_sdl_tests")
        env = dict(os.environ, GAMES_TEST_X11_DISPLAY=server.display_name)
        done = subprocess.run([test, "--gtest_filter=SdlX11.*"], env=env, stdin=subprocess.DEVNULL,
                              capture_output=True, text=True, timeout=60 * self.ctx.slow, check=False)
        if done.returncode != 0 or "[  PASSED  ] 1 test" not in done.stdout:
            raise Failure(f"{test} --gtest_filter=SdlX11.* ended with exit code {done.returncode}: "
                          f"{(done.stdout + done.stderr)[-1500:]}")

    def maximise(self, run, switch, on):
        """The game's window maximised (or restored) by the window manager, and the
        board seen at its new scale, its margins in the board's colour."""
        run.d.maximise(run.window, on)
        background = switch.board.background

        def shown(image):
            if ((image.width, image.height) == CLIENT_SIZE) == on:
                return False
            switch.placement = Placement(image.width, image.height)
            margin = switch.placement.margin_point()
            return margin is None or image.pixel(*margin) == background
        run.wait_for("the board maximised, its margins in its colour" if on else "the window restored", shown,
                     timeout_s=5.0)

    def switch_session(self, server, kind):
        """A switch user alone, with no mouse at all, under openbox: from the Chooser
        each game in turn, its Setup started by the switch, its board played by the
        switch to the closing screen, RETURN TO CHOOSER by the switch, and the next
        game. `kind` "key": every press a key; "click": every press a left click
        where the hidden pointer rests (over a Setup control, a board button, in a
        margin)."""
        suite = importlib.import_module("e2e")
        ctx = self.ctx
        settings = (f"[window]\ndisplay = window\n[switch]\nscanning = on\nblinks = {SESSION_BLINKS}\n"
                    + SESSION_CHOICES)
        chooser = self.start(f"session-{kind}", settings, server=server)
        chooser.wait_window()
        turn_s = (2 * SESSION_BLINKS + 1) * 0.3
        games = listed_games(ctx.build)
        for game in games:
            began = time.monotonic()
            p = suite.PROFILES[game]
            folder = os.path.join(ctx.work, f"session-{kind}", game)
            captions = p.captions(ctx.tool)
            screens = ctx.tool.screens(game, folder, p.options, templates=captions, finish=True, start=p.start)
            board = Board(screens, bonds=p.kind == "bonds")
            slots = board.prompts + board.answers
            last = max(slots, key=lambda c: c.id)
            kinds = ("key",) if kind == "key" else ("board", "margin")
            # The Chooser: a click-type switch's pointer rests on one tile (Twinminus's)
            # whichever game is blinking.
            self.wait_blinking(chooser, game, timeout_s=(len(games) + 2) * turn_s)
            if kind == "key":
                chooser.key()
            else:
                self.click_tile(chooser, "Twinminus")
            window = self.wait_game(chooser, game)
            played = GameRun(server, window, game, self.games[-1], folder, ctx.slow)
            # Setup: the start button is in turn, whatever lies under the pointer (the
            # ScanningBox, a control a press must not change).
            setup = screens.picture("setup")
            start = screens.control("setup", p.start)
            over = screens.control("setup", p.scanning)
            switch = Switch(played, board, (over.x + over.width // 2, over.y + over.height // 2),
                            kinds=("key",) if kind == "key" else ("board",))
            switch.wait_hidden([start], 4 * turn_s, "the start button of a switch user's Setup",
                               background=setup.pixel(start.x - 2, start.y + start.height // 2))
            switch.press()
            board.wait_started(played)
            keys = read_slots(played, board, slots, screens.templates())
            model = Bonds(board, keys, p.target) if p.kind == "bonds" else Matching(board, keys)
            switch.fixed, switch.kinds = (last.x + last.width // 2, last.y + last.height // 2), kinds
            self.maximise(played, switch, True)
            if p.kind == "bonds":
                play_bonds_by_switch(played, model, SESSION_BLINKS, switch)
            else:
                play_matching_by_switch(played, board, model, SESSION_BLINKS, switch=switch)
            finished_at = time.monotonic()
            self.maximise(played, switch, False)
            finished = screens.picture("finished")
            ignore = suite.STORIES if p.kind == "bonds" and model.live else ()
            played.expect_picture(f"{game}'s closing screen" + ("" if p.kind == "bonds" else " of a perfect game"),
                                  finished, ignore=ignore)
            return_button = screens.control("finished", p.finish)
            switch.wait_hidden([return_button], max(4.0, finished_at + 1.0 - time.monotonic()) + 4 * turn_s,
                               f"{game}'s RETURN TO CHOOSER", background=finished.pixel(0, finished.height - 1))
            switch.press()
            self.game_window_gone(game, d=server.display, after="a switch press on RETURN TO CHOOSER")
            chooser.wait_window()
            ctx.info(f"session by {kind}: {game} from the Chooser and back in {time.monotonic() - began:.1f} s")
        chooser.check_running("after the seven games")
        chooser.request_close()
        chooser.wait_exit("a close request on the Chooser")

    def plan(self):
        if self.ctx.session:
            kind = self.ctx.session
            check = self.under_window_manager(lambda server: self.switch_session(server, kind))
            return [(f"openbox: a switch user's session by {kind}, the seven games from the Chooser and back",
                     self.guarded(check))]
        self.ctx.server.display.watch_root()
        checks = [("a game by mouse, closed, the Chooser back; another game", self.mouse_round_trip),
                  ("--play, closed, the Chooser back", self.play_then_back),
                  ("a FIFO as settings.ini: the defaults, and why", self.fifo_settings)]
        if not self.ctx.quick:
            checks.append(("the display preference in the game's window", self.display_modes))
            checks.append(("by switch: Chooser, Twinplus (Setup and board), RETURN TO CHOOSER, Chooser, Sumtales",
                           self.switch_round_trip))
            checks.append(("openbox: a maximised Chooser comes back maximised, 20 round trips by switch",
                           self.under_window_manager(self.maximised_round_trips)))
            checks.append(("openbox: an X error is reported and the program carries on",
                           self.under_window_manager(self.x_error_survived)))
        return [(name, self.guarded(check)) for name, check in checks]

    def guarded(self, check):
        def run():
            try:
                check()
            finally:
                self.stop_games()
        return run
