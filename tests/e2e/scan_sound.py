#!/usr/bin/env python3
"""The scan sound in the real window: Twinplus started by the Chooser (--play) for a
switch user whose settings.ini asks for a sound as each button's turn begins, heard
through SDL's disk audio driver.

    scan_sound.py --build BUILD --work FOLDER [--slow F]

"speak": the Setup start button's turn says its caption, and each board button's
turn its own caption (the spoken pieces, decoded as the sound service decodes them,
found sample for sample where the turn began), a caption longer than its turn cut
by the next one's; a press on a prompt while its words play cuts them with the
pick's click. "tick": each turn begins with the tick. Prints a PASS or FAIL line
for each and exits non-zero on any failure."""

import argparse
import os
import sys
import time

import audio
from chooser import GameRun, ChooserChecks
from e2e import PROFILES, Context, question, run_plan, three_cells
from headless import Tool
from play import Board, Switch, read_slots
from session import Failure, Processes, XServer

GAME = "Twinplus"
BLINKS = 2
TURN_S = (2 * BLINKS + 1) * 0.3
TURNS = 8  # board turns heard, one after another
# Where a turn's sound may start, from the frames written when the test saw the
# turn's button hidden: the window is seen a little late, the sound written a
# device buffer or two early.
EARLY_S, LATE_S = 0.25, 0.6
# The smallest board, as the profile's Setup clicks choose it.
SETTINGS = """[window]
display = window
[switch]
scanning = on
blinks = 2
scan-sound = {sound}
[twinplus]
biggest-first = 5
biggest-second = 5
sums = 9
"""

WORDS = ["zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "ten"]


def pieces(caption):
    """The spoken pieces' file keys of a caption of this board, as a pupil hears it."""
    text = caption.strip()
    if text == "OK":
        return ["ok"]
    parts = text.split()
    if len(parts) == 3 and parts[1] == "+":
        return [WORDS[int(parts[0])], "plus", WORDS[int(parts[2])]]
    return [WORDS[int(text)]]


def board_captions():
    questions = [question(a, "+", b) for a in range(1, 6) for b in range(1, 6)]
    answers = [three_cells(v) for v in range(2, 11)]
    return [(200, q, q) for q in questions] + [(300, a, a) for a in answers]


def find_from(samples, reference, low, high, near):
    """Where `reference` starts in the output, its first sound searched from frame
    `low` to `high` (sample for sample, 512 frames of it), and how many of its frames
    follow it there: (frame, count), or (None, 0) if it is not there. Of the places
    its start is found, the one the output follows furthest (of two as far, the one
    nearer frame `near`): a caption's first word may also be the word the turn before
    ended with, or was cut in ("5 + 3" cut by "3 + 4"), and a word may come twice
    ("2 + 2")."""
    first = audio.first_sound(reference)
    if first is None:
        return None, 0
    needle = audio.frames(reference, first, 512).tobytes()
    hay = samples.tobytes()
    end = (high + 512) * audio.FRAME_BYTES
    best, rank = None, None
    at = hay.find(needle, max(0, low) * audio.FRAME_BYTES, end)
    while at >= 0:
        if at % audio.FRAME_BYTES == 0:
            start = at // audio.FRAME_BYTES - first
            count = audio.matching_frames(samples, start, reference)
            if rank is None or (count, -abs(start - near)) > rank:
                best, rank = start, (count, -abs(start - near))
        at = hay.find(needle, at + 1, end)
    return (best, rank[0]) if rank else (None, 0)


class ScanSoundChecks:
    def __init__(self, ctx):
        self.ctx = ctx
        self.chooser = ChooserChecks(ctx)
        self.profile = PROFILES[GAME]
        os.makedirs(os.path.join(ctx.work, "speech"), exist_ok=True)

    def sound_of(self, keys):
        """The PCM the sound service plays for these pieces: each decoded, joined."""
        joined = None
        for key in keys:
            pcm = self.ctx.cue(f"speech/{key}")
            joined = pcm if joined is None else joined + pcm
        return joined

    def start(self, sound):
        """Twinplus by --play with the sound set, its Setup's start button found in turn."""
        ctx, p = self.ctx, self.profile
        folder = os.path.join(ctx.work, sound)
        run = self.chooser.start(f"scan-{sound}", SETTINGS.format(sound=sound), args=("--play", GAME))
        window = self.chooser.wait_game(run, GAME)
        game = GameRun(ctx.server, window, GAME, self.chooser.games[-1], folder, ctx.slow)
        screens = ctx.tool.screens(GAME, folder, p.options, templates=board_captions(), start=p.start)
        board = Board(screens)
        switch = Switch(game, board, None, kinds=("key",))
        return run, game, screens, board, switch

    def setup_turn(self, screens, switch, reference, what):
        """Setup: once the greeting has ended, the start button's next turn sounds; a
        press while it is in turn starts the board."""
        quiet = self.run.audio.wait_silence(quiet_ms=300, timeout_s=10.0 * self.ctx.slow)
        if quiet is None:
            raise Failure(f"the Setup screen was not quiet for 300 ms within 10 s (the audio: {self.run.audio.path})")
        self.heard_at(reference, quiet, what, early_s=0.0, late_s=2 * TURN_S)
        start = screens.control("setup", self.profile.start)
        setup = screens.picture("setup")
        switch.wait_hidden([start], 4 * TURN_S * self.ctx.slow, "the start button",
                           background=setup.pixel(start.x - 2, start.y + start.height // 2))
        switch.press()

    def wait_turn(self, switch, slots, among, what, after_press=False):
        slot = switch.wait_hidden(slots, (len(among) + 4) * TURN_S * self.ctx.slow, what, among=among,
                                  after_press=after_press)
        return slot, self.run.audio.written_frames()

    def wait_heard(self, reference, frame, first_piece, early_s=EARLY_S, late_s=LATE_S):
        """Until the words `reference` have been written near `frame` past their first
        piece (`first_piece` frames long), which a word of the turn before cannot
        pass for (or the time heard_at allows has passed: heard_at then says what
        was missed)."""
        deadline = time.monotonic() + (late_s + 1.5) * self.ctx.slow
        low, high = frame - int(early_s * audio.RATE), frame + int(late_s * audio.RATE)
        while time.monotonic() < deadline:
            _, count = find_from(self.run.audio.samples(), reference, low, high, frame)
            if count > first_piece:
                break
            time.sleep(0.005)

    def heard_at(self, reference, frame, what, early_s=EARLY_S, late_s=LATE_S):
        """Where the reference starts, near `frame`, once the output has been written
        as far as it would reach from the latest start allowed: an earlier place that
        only begins like it is then told from it."""
        rate = audio.RATE
        low, high = frame - int(early_s * rate), frame + int(late_s * rate)
        deadline = time.monotonic() + (late_s + 1.5) * self.ctx.slow
        while (self.run.audio.written_frames() < high + len(reference) // 2
               and time.monotonic() < deadline + 2.0):
            time.sleep(0.05)
        while True:
            samples = self.run.audio.samples()
            at, _ = find_from(samples, reference, low, high, frame)
            if at is not None or time.monotonic() > deadline:
                break
            time.sleep(0.05)
        if at is None:
            raise Failure(f"{what} was not heard from {early_s:.2f} s before to {late_s:.2f} s after its turn "
                          f"began (the audio: {self.run.audio.path})")
        # What follows it, once the device has written as much.
        while len(samples) // 2 < at + len(reference) // 2 and time.monotonic() < deadline + 2.0:
            time.sleep(0.05)
            samples = self.run.audio.samples()
        return at, samples

    def speak(self):
        """The captions spoken at their turns, the next turn's cutting a long one, a
        pick's click cutting them."""
        run, game, screens, board, switch = self.start("speak")
        self.run = run
        self.setup_turn(screens, switch, self.sound_of(["ok"]), "the start button's \"OK\"")
        board.wait_started(game)
        slots = board.prompts + board.answers
        captions = {sid: next(iter(keys)) for sid, keys in read_slots(game, board, slots, screens.templates()).items()}
        turns = [self.wait_turn(switch, slots, slots, "a board button")]
        while len(turns) < TURNS:
            turns.append(self.wait_turn(switch, slots, slots, "the next board button"))
        heard = []
        for slot, frame in turns:
            words = self.sound_of(pieces(captions[slot.id]))
            at, samples = self.heard_at(words, frame, f"\"{captions[slot.id].strip()}\"")
            heard.append((at, words, captions[slot.id].strip()))
        for (at, words, caption), (next_at, _, _) in zip(heard, heard[1:]):
            length = min(len(words) // 2, next_at - at)
            if not audio.match_at(samples, at, words, count=length):
                raise Failure(f"\"{caption}\" was not heard whole up to the next turn's words "
                              f"(the audio: {run.audio.path})")
        cut = sum(1 for (at, words, _), (next_at, _, _) in zip(heard, heard[1:]) if next_at - at < len(words) // 2)
        self.ctx.info(f"speak: {len(heard)} turns heard, their words from "
                      f"{min(at - f for (at, _, _), (_, f) in zip(heard, turns)) * 1000 // audio.RATE} to "
                      f"{max(at - f for (at, _, _), (_, f) in zip(heard, turns)) * 1000 // audio.RATE} ms "
                      f"after the turn was seen; {cut} cut by the next turn's")
        # A prompt picked while its words play: the click cuts them off.
        prompt, frame = self.wait_turn(switch, board.prompts, slots, "a prompt")
        keys = pieces(captions[prompt.id])
        words = self.sound_of(keys)
        # The press comes once the words are heard: one in the very first milliseconds of
        # the turn would cut them off before the device had played enough of them to know.
        self.wait_heard(words, frame, len(self.sound_of(keys[:1])) // 2)
        switch.press()
        at, _ = self.heard_at(words, frame, f"\"{captions[prompt.id].strip()}\"")
        click = self.ctx.cue("click")
        click_at, samples = self.heard_at(click, at, "the pick's click", early_s=0.0,
                                          late_s=len(words) / 2 / audio.RATE)
        if not at < click_at < at + len(words) // 2:
            raise Failure(f"the pick's click began {(click_at - at) * 1000 // audio.RATE} ms after the words "
                          f"(of {len(words) // 2 * 1000 // audio.RATE} ms): it did not cut them")
        if not audio.match_at(samples, at, words, count=click_at - at):
            raise Failure("the words were not heard whole up to the pick's click")
        if not audio.match_at(samples, click_at, click):
            raise Failure(f"the pick's click was not heard whole (the audio: {run.audio.path})")
        self.ctx.info(f"speak: the click cut the words {(click_at - at) * 1000 // audio.RATE} ms into them")
        self.close(run, game)

    def tick(self):
        """A tick as each board button's turn begins."""
        run, game, screens, board, switch = self.start("tick")
        self.run = run
        tick = self.ctx.cue("scan-tick")
        self.setup_turn(screens, switch, tick, "the start button's tick")
        board.wait_started(game)
        slots = board.prompts + board.answers
        turns = [self.wait_turn(switch, slots, slots, "a board button")]
        while len(turns) < TURNS:
            turns.append(self.wait_turn(switch, slots, slots, "the next board button"))
        for n, (_, frame) in enumerate(turns):
            at, samples = self.heard_at(tick, frame, f"turn {n + 1}'s tick")
            if not audio.match_at(samples, at, tick):
                raise Failure(f"turn {n + 1}'s tick was not heard whole (the audio: {run.audio.path})")
        self.close(run, game)

    def close(self, run, game):
        self.ctx.server.display.request_close(game.window)
        self.chooser.game_window_gone(GAME)
        run.wait_window()
        run.request_close()
        run.wait_exit("a close request on the Chooser")

    def plan(self):
        def guarded(check):
            def run():
                try:
                    check()
                finally:
                    self.chooser.stop_games()
            return run

        return [("speak: the captions at their turns, a pick's click cuts them", guarded(self.speak)),
                ("tick: a tick at each turn", guarded(self.tick))]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--slow", type=float, default=1.0, help="a factor for every timeout")
    args = parser.parse_args()
    name = "scan-sound"
    os.makedirs(args.work, exist_ok=True)
    work = os.path.abspath(args.work)
    ctx = Context(os.path.abspath(args.build), "classroom-games", work, False, PROFILES["classroom-games"],
                  Tool(args.build), Processes(os.path.join(os.path.dirname(work), "pids")), slow=args.slow)
    failures = 0
    try:
        ctx.server = XServer(ctx.processes, os.path.join(work, "xvfb.log"))
    except (Failure, OSError) as why:
        print(f"e2e {name}: FAIL cannot start Xvfb: {why}")
        return 1
    try:
        failures += run_plan(ctx, name, ScanSoundChecks(ctx).plan())
    finally:
        ctx.server.stop()
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
