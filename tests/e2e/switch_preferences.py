"""The real-window checks of the teacher's switch preferences, each set in the
Chooser's settings.ini and played through the Chooser: two switches by keys and by
left and right clicks (with the frame highlight), a hold time (a key held 100 ms and
1 s), a longer first turn, a rest after idle passes, and an ignored press heard."""

import importlib
import os
import time

import audio
from chooser import CAPTION, SESSION_CHOICES, TILE_H, TILE_W, ChooserChecks, GameRun, listed_games, tile_centre
from play import Board, Matching, read_slots
from session import Failure

FRAME_BLUE = (0, 0, 255)  # the frame's colour unless the teacher chose another
BASE = "[window]\ndisplay = window\n[switch]\nscanning = on\nblinks = 2\n"


def framed(image, rect):
    """Whether the frame stands around the canvas rectangle (x, y, w, h): its colour
    just outside at least three of the rectangle's sides, half-way along each (the
    frame is moved inside the window at its edges)."""
    x, y, w, h = rect
    points = ((x - 3, y + h // 2), (x + w + 2, y + h // 2), (x + w // 2, y - 3), (x + w // 2, y + h + 2))
    inside = [(px, py) for px, py in points if 0 <= px < image.width and 0 <= py < image.height]
    return sum(image.pixel(px, py) == FRAME_BLUE for px, py in inside) >= 3


def vanished(image, control, background):
    """Whether the control is hidden: its place, 3 pixels in from each side, shows
    the screen's background."""
    x, y, w, h = control.rect
    return image.crop(x + 3, y + 3, w - 6, h - 6).is_filled_with(background)


def tile_rect(game, games):
    x, y = tile_centre(game, games)
    return (x - TILE_W // 2, y - TILE_H // 2, TILE_W, TILE_H)


def key_down(run, name):
    d = run.d
    code = d.x.XKeysymToKeycode(d.d, d.x.XStringToKeysym(name.encode()))
    d.xtst.XTestFakeKeyEvent(d.d, code, 1, 0)
    d.sync()


def key_up(run, name):
    d = run.d
    code = d.x.XKeysymToKeycode(d.d, d.x.XStringToKeysym(name.encode()))
    d.xtst.XTestFakeKeyEvent(d.d, code, 0, 0)
    d.sync()


def hold_key(run, seconds, name="space"):
    key_down(run, name)
    time.sleep(seconds)
    key_up(run, name)


def right_click(run, x, y):
    d = run.d
    d.move(run.window, x, y)
    d.xtst.XTestFakeButtonEvent(d.d, 3, 1, 0)
    d.sync()
    d.xtst.XTestFakeButtonEvent(d.d, 3, 0, 0)
    d.sync()


class TwoSwitches:
    """The pupil's two switches: one moves the turn, the other picks."""

    def __init__(self, run, kind, point=(700, 470)):
        self.run, self.kind, self.point = run, kind, point
        self.moves = 0

    def move(self):
        self.moves += 1
        if self.kind == "keys":
            self.run.key("space" if self.moves % 2 else "1")
        else:
            self.run.click(*self.point)

    def pick(self):
        if self.kind == "keys":
            self.run.key("Return")
        else:
            right_click(self.run, *self.point)


def framed_one(run, rects, what, timeout_s=3.0):
    """The one of `rects` (name -> canvas rectangle) the frame stands around."""
    found = []

    def one(image):
        found[:] = [name for name, rect in rects.items() if framed(image, rect)]
        return len(found) == 1
    run.wait_for(what, one, timeout_s=timeout_s)
    return found[0]


def step_to(run, switches, rects, wanted, what):
    """Moves the turn until `wanted` is framed; each move is seen to move the frame."""
    current = framed_one(run, rects, f"the frame around one of {what}")
    for _ in range(3 * len(rects) + 2):
        if current == wanted:
            return
        before = current
        switches.move()
        current = None
        found = []

        def moved(image):
            found[:] = [name for name, rect in rects.items() if framed(image, rect)]
            return len(found) == 1 and found[0] != before
        run.wait_for(f"the frame to move on from {before} ({what})", moved, timeout_s=2.0)
        current = found[0]
    raise Failure(f"{wanted} never took the turn among {what}")


class SwitchPreferenceChecks(ChooserChecks):
    def game_checks(self, game):
        """The headless screens and the profile of `game` (as e2e.py's checks have them)."""
        suite = importlib.import_module("e2e")
        ctx = self.ctx
        p = suite.PROFILES[game]
        folder = os.path.join(ctx.work, "screens", game)
        screens = ctx.tool.screens(game, folder, p.options, templates=p.captions(ctx.tool), finish=True,
                                   start=p.start)
        return p, screens

    def game_started(self, run, game, p, screens, name):
        """The game the Chooser started: its window, its run, and a test of whether its
        Setup start button is hidden (the blink) in a picture."""
        ctx = self.ctx
        window = self.wait_game(run, game)
        played = GameRun(ctx.server, window, game, self.games[-1], os.path.join(ctx.work, name), ctx.slow)
        setup = screens.picture("setup")
        start = screens.control("setup", p.start)
        background = setup.pixel(0, setup.height - 1)  # the screen's white
        return window, played, lambda im: vanished(im, start, background)

    def back_to_chooser_and_close(self, run, window, game, when):
        """Closes the game's window, sees the Chooser again, and closes it."""
        self.ctx.server.display.request_close(window)
        self.game_window_gone(game)
        self.wait_shown(run, when)
        run.request_close()
        run.wait_exit("a close request on the Chooser")

    def chooser_rects(self):
        games = listed_games(self.ctx.build)
        return {g: tile_rect(g, games) for g in games}

    # ---- Two switches ------------------------------------------------------------

    def two_switches(self, kind, game):
        """Two switches and the frame: in the Chooser the first game is framed at once and
        stays so (nothing moves by itself); the moves bring the turn to `game` and the
        pick starts it; its Setup's start button is framed, picked; every pair of the
        board found by moves and picks; RETURN TO CHOOSER framed and picked; the
        Chooser back."""
        ctx = self.ctx
        p, screens = self.game_checks(game)
        run = self.start(f"two-{kind}", BASE + "switches = 2\nhighlight = frame\n" + SESSION_CHOICES)
        self.wait_shown(run, "at start")
        run.focus()
        switches = TwoSwitches(run, kind)
        rects = self.chooser_rects()
        first = listed_games(ctx.build)[0]
        if framed_one(run, rects, "the Chooser's first game framed") != first:
            raise Failure("the Chooser's first game does not take the first turn")
        time.sleep(2.0)  # longer than a turn of one switch's scanning
        if framed_one(run, rects, "the frame still on the first game") != first:
            raise Failure("with two switches the turn moved by itself in the Chooser")
        step_to(run, switches, rects, game, "the Chooser's games")
        switches.pick()
        window = self.wait_game(run, game)
        played = GameRun(ctx.server, window, game, self.games[-1], os.path.join(ctx.work, f"two-{kind}-game"),
                         ctx.slow)
        switches.run = played
        start = screens.control("setup", p.start)
        framed_one(played, {"start": start.rect}, "the start button framed", timeout_s=5.0)
        switches.pick()
        board = Board(screens)
        board.wait_started(played)
        model = Matching(board, read_slots(played, board, board.prompts + board.answers, screens.templates()))
        while model.live_prompts:
            prompt, answer = model.cheapest_pair()
            for wanted in (prompt, answer):
                live = {s.id: s.rect for s in model.live_prompts + model.live_answers}
                step_to(played, switches, live, wanted.id, "the board's buttons")
                switches.pick()
                if wanted is prompt:
                    time.sleep(0.05)
            model.found(prompt, answer)
            if model.live_prompts:
                played.wait_for("the pair to leave the board",
                                lambda im, a=prompt, b=answer: board.is_empty(im, a) and board.is_empty(im, b),
                                timeout_s=2.0)
        played.expect_picture("the closing screen of a perfect game", screens.picture("finished"),
                              ignore=())
        back = screens.control("finished", p.finish)
        framed_one(played, {"return": back.rect}, "RETURN TO CHOOSER framed", timeout_s=8.0)
        switches.pick()
        self.game_window_gone(game)
        self.wait_shown(run, f"after {game} by two switches")
        switches.run = run
        # The window may show its last frame from before the game for a moment: wait for its repaint.
        run.wait_for("the Chooser's first game framed again when the game has ended",
                     lambda im: [g for g, r in rects.items() if framed(im, r)] == [first], timeout_s=3.0)
        run.request_close()
        run.wait_exit("a close request on the Chooser")

    # ---- Hold time -------------------------------------------------------------

    def hold_time(self, game="Twintimes"):
        """A hold time of 1 s (at a 1 s scan step, so that the turn outlasts it): a key
        held 100 ms starts nothing, held 1 s it starts the game in turn; on its Setup
        screen the same for the start button."""
        p, screens = self.game_checks(game)
        run = self.start("hold", BASE.replace("blinks = 2", "blinks = 2\nscan-step-ms = 1000") + "hold-ms = 1000\n"
                         + SESSION_CHOICES)
        self.wait_shown(run, "at start")
        run.focus()
        self.wait_blinking(run, game, timeout_s=60.0)
        hold_key(run, 0.1)
        time.sleep(1.2)
        if run.d.viewable_window_named(CAPTION) is None:
            raise Failure("a key held 100 ms started a game with a hold time of 1 s")
        self.wait_blinking(run, game, timeout_s=60.0)
        hold_key(run, 1.1)
        window, played, start_hidden = self.game_started(run, game, p, screens, "hold-game")
        board = Board(screens)
        played.wait_for("the start button to blink", start_hidden, timeout_s=5.0, poll_s=0.005)
        hold_key(played, 0.1)
        time.sleep(1.2)
        image = played.capture()
        if all(board.shows_button(image, s) for s in board.prompts + board.answers):
            raise Failure("a key held 100 ms started the board with a hold time of 1 s")
        hold_key(played, 1.1)
        board.wait_started(played)
        self.back_to_chooser_and_close(run, window, game, "after the held presses")

    # ---- A longer first turn -----------------------------------------------------

    def first_turn(self, game="Twinshare"):
        """Five extra steps: the board's first prompt is in turn 3.0 s (its two blinks,
        the five steps and the move-on at 300 ms), the second prompt the usual 1.5 s."""
        ctx = self.ctx
        p, screens = self.game_checks(game)
        run = self.start("first-turn", BASE + "first-turn-steps = 5\n" + SESSION_CHOICES)
        self.wait_shown(run, "at start")
        run.focus()
        self.press_when_blinking(run, game, timeout_s=30.0)
        window, played, start_hidden = self.game_started(run, game, p, screens, "first-turn-game")
        board = Board(screens)
        played.wait_for("the start button to blink", start_hidden, timeout_s=5.0, poll_s=0.005)
        played.key()
        board.wait_started(played)
        hides = []
        for slot in board.prompts[:3]:
            played.wait_for(f"the prompt at ({slot.x}, {slot.y}) to blink", lambda im, s=slot: board.is_empty(im, s),
                            timeout_s=10.0, poll_s=0.005)
            hides.append(time.monotonic())
        first, second = hides[1] - hides[0], hides[2] - hides[1]
        ctx.info(f"first turn: the first prompt in turn {first:.2f} s, the second {second:.2f} s")
        if not 2.6 <= first <= 3.6 * ctx.slow or not 1.2 <= second <= 2.1 * ctx.slow:
            raise Failure(f"the first prompt was in turn {first:.2f} s (3.0 s expected) and the second {second:.2f} s "
                          f"(1.5 s expected)")
        self.back_to_chooser_and_close(run, window, game, "after the first turns")

    # ---- Rest after idle passes ----------------------------------------------------

    def rest(self, game="Sumtales"):
        """Rest after two passes: the switch user's Setup start button blinks for two
        turns and then stays shown; a key wakes it (it blinks again, the board does not
        start), and a key while it blinks starts the board."""
        ctx = self.ctx
        p, screens = self.game_checks(game)  # before the game starts: its Setup rests within 4 s
        run = self.start("rest", BASE + "rest-after-loops = 2\n" + SESSION_CHOICES)
        self.wait_shown(run, "at start")
        run.focus()
        self.press_when_blinking(run, game, timeout_s=30.0)
        window, played, hidden = self.game_started(run, game, p, screens, "rest-game")
        board = Board(screens, bonds=True)
        played.wait_for("the start button to blink", hidden, timeout_s=5.0, poll_s=0.005)
        # Two turns of 1.5 s, then the rest: shown, and shown it stays.
        deadline = time.monotonic() + 8.0 * ctx.slow
        last_hidden = time.monotonic()
        while time.monotonic() - last_hidden < 2.5:
            if time.monotonic() > deadline:
                raise Failure("the start button went on blinking: scanning did not rest after two passes")
            if hidden(played.capture()):
                last_hidden = time.monotonic()
            time.sleep(0.02)
        played.key()
        played.wait_for("the start button to blink again after the wake", hidden, timeout_s=1.0, poll_s=0.005)
        if all(board.shows_button(played.capture(), s) for s in board.numbers):
            raise Failure("the press that woke the scanner started the board")
        played.key()
        board.wait_started(played)
        self.back_to_chooser_and_close(run, window, game, "after the rest")

    # ---- An ignored press heard ------------------------------------------------------

    def ignored_cue(self):
        """The Chooser with two switches, a 1.5 s guard and the "not now" cue: a second
        move within the guard moves nothing, and the Chooser plays the cue."""
        ctx = self.ctx
        run = self.start("ignored", BASE + "switches = 2\nhighlight = frame\nguard-ms = 1500\nignored-cue = on\n")
        self.wait_shown(run, "at start")
        run.focus()
        rects = self.chooser_rects()
        games = listed_games(ctx.build)
        reference = ctx.cue("notnow")
        framed_one(run, rects, "the first game framed")
        run.key("space")
        run.wait_for("the frame on the second game", lambda im: framed(im, rects[games[1]]), timeout_s=1.0)
        quiet = run.audio.written_frames()
        run.key("space")  # within the guard
        heard_at, _ = run.audio.wait_sound(quiet, timeout_s=2.0)
        if heard_at is None:
            raise Failure(f"nothing was heard after a press within the guard ({run.audio.path})")
        time.sleep(0.5)
        if audio.locate(run.audio.samples(), reference, heard_at) is None:
            raise Failure(f"the sound after a press within the guard is not the \"not now\" cue ({run.audio.path})")
        if framed_one(run, rects, "the frame still on the second game") != games[1]:
            raise Failure("a press within the guard moved the turn")
        run.request_close()
        run.wait_exit("a close request on the Chooser")

    def plan(self):
        checks = [("two switches by keys with the frame: Chooser, Twinplus, back", lambda: self.two_switches(
                       "keys", "Twinplus")),
                  ("two switches by left and right clicks: Chooser, Twinminus, back", lambda: self.two_switches(
                       "clicks", "Twinminus")),
                  ("hold 1 s: a key held 100 ms ignored, 1 s counted (Chooser and Twintimes' Setup)", self.hold_time),
                  ("a first turn 5 steps longer (Twinshare's board)", self.first_turn),
                  ("rest after two passes and a press that wakes (Sumtales' Setup)", self.rest),
                  ("a press within the guard heard as \"not now\" (the Chooser)", self.ignored_cue)]
        return [(name, self.guarded(check)) for name, check in checks]
