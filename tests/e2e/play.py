"""Playing a board in the real window, from what the window shows: which slots
hold a button, which are empty, what a button says (its pixels against captions
the headless renderer drew on the same button), which button the scanner hides."""

import math
import time

from session import Failure

TICK_S = 0.3


class Board:
    """The places of a program's board buttons, from the headless board of the
    same Setup choices (the places do not depend on the draw)."""

    def __init__(self, screens, bonds=False):
        self.picture = screens.picture("board")
        controls = screens.controls("board")
        if bonds:
            self.numbers = sorted((c for c in controls if 200 <= c.id < 309), key=lambda c: c.id)
            self.prompts, self.answers = self.numbers, []
        else:
            # The scanner runs down each column, then on to the next one on the right.
            self.prompts = sorted((c for c in controls if 200 <= c.id < 300), key=lambda c: (c.x, c.y))
            self.answers = sorted((c for c in controls if 300 <= c.id < 400), key=lambda c: (c.x, c.y))
            if [c.id for c in self.answers] != list(range(300, 300 + len(self.answers))):
                raise Failure("the answer slots do not run down the columns in the order of their IDs "
                              f"(IDs by place: {[c.id for c in self.answers]})")
        slots = self.prompts + self.answers
        if not slots:
            raise Failure("the headless board has no board buttons")
        self.background = self.picture.pixel(0, self.picture.height - 1)
        self.header = (0, 0, self.picture.width, min(c.y for c in slots))
        self._edges = {c.id: self.picture.crop(*c.rect).ring() for c in slots}

    def shows_button(self, image, slot):
        return image.crop(*slot.rect).ring() == self._edges[slot.id]

    def is_empty(self, image, slot):
        return image.crop(*slot.rect).is_filled_with(self.background)

    def header_of(self, image):
        return image.crop(*self.header)

    def wait_started(self, run):
        """The board as it first appears: every button standing, the header as the
        headless one (it shows no choice yet)."""
        def started(image):
            return all(self.shows_button(image, s) for s in self.prompts + self.answers)
        image = run.wait_for("the board with all its buttons", started, timeout_s=5.0)
        expected = self.header_of(self.picture)
        seen = self.header_of(image)
        why = seen.difference(expected)
        if why is not None:
            path = run.save(image, "board")
            raise Failure(f"the board's header differs from the headless one: {why} (the window: {path})")
        return image


def read_slots(run, board, slots, templates, timeout_s=3.0):
    """{slot id: set of keys}: each button's pixels looked up among the captions the
    headless renderer drew. A slot that is empty (blinking) is read again later."""
    found = {}
    end = time.monotonic() + timeout_s * run.slow
    while True:
        image = run.capture()
        for slot in slots:
            if slot.id in found:
                continue
            crop = image.crop(*slot.rect)
            keys = templates.get(crop)
            if keys is not None:
                found[slot.id] = keys
            elif not board.is_empty(image, slot) and board.shows_button(image, slot):
                path = run.save(image, "unread")
                raise Failure(f"the button at ({slot.x}, {slot.y}) shows no caption the headless renderer draws "
                              f"on that button among {len(templates)} candidates (the window: {path})")
        if len(found) == len(slots):
            return found
        if time.monotonic() > end:
            missing = [(s.x, s.y) for s in slots if s.id not in found]
            raise Failure(f"the buttons at {missing} could not be read within {timeout_s:.0f} s")
        time.sleep(0.05)


def click_until_changed(run, board, slot, timings, what):
    """Clicks the slot's button and waits until the header changes."""
    before = board.header_of(run.capture())
    clicked = run.click_control(slot)
    image = run.wait_for(f"the header to change after {what}",
                         lambda im: board.header_of(im) != before, timeout_s=3.0)
    timings.append((time.monotonic() - clicked) * 1000)
    return image


# ---- Matching games ------------------------------------------------------------------

class Matching:
    """The two-column board as the test sees it: live slots, what they say."""

    def __init__(self, board, keys):
        self.board = board
        self.keys = keys  # slot id -> set of keys
        self.live_prompts = list(board.prompts)
        self.live_answers = list(board.answers)

    def matches(self, prompt, answer):
        return bool(self.keys[prompt.id] & self.keys[answer.id])

    def found(self, prompt, answer):
        self.live_prompts.remove(prompt)
        self.live_answers.remove(answer)

    def cheapest_pair(self):
        """The pair the scanner reaches soonest: a prompt early in its column and an
        answer early in its column."""
        best = None
        for i, p in enumerate(self.live_prompts):
            for j, a in enumerate(self.live_answers):
                if self.matches(p, a) and (best is None or i + j < best[0]):
                    best = (i + j, p, a)
        if best is None:
            raise Failure("no answer left on the board matches any prompt left, as read from the pixels")
        return best[1], best[2]


def play_matching_by_mouse(run, board, matching, finished_check, timings):
    """Every pair found by trying answers for a prompt and seeing from the pixels
    whether both buttons vanished. Returns the number of clicks."""
    first_image = run.capture()
    looks = {a.id: first_image.crop(*a.rect) for a in matching.live_answers}
    clicks = 0
    while matching.live_prompts:
        prompt = matching.live_prompts[0]
        click_until_changed(run, board, prompt, timings, f"clicking the prompt at ({prompt.x}, {prompt.y})")
        clicks += 1
        tried = set()  # answers that look the same say the same
        for answer in list(matching.live_answers):
            if looks[answer.id] in tried:
                continue
            image = click_until_changed(run, board, answer, timings,
                                        f"clicking the answer at ({answer.x}, {answer.y})")
            clicks += 1
            if len(matching.live_prompts) == 1:
                finished_check(image)
                matching.found(prompt, answer)
                return clicks
            if board.is_empty(image, prompt) and board.is_empty(image, answer):
                matching.found(prompt, answer)
                break
            if not (board.shows_button(image, prompt) and board.shows_button(image, answer)):
                path = run.save(image, "pair")
                raise Failure(f"after the answer at ({answer.x}, {answer.y}) only one of the prompt and the answer "
                              f"vanished (the window: {path})")
            tried.add(looks[answer.id])
        else:
            raise Failure(f"no answer on the board made the prompt at ({prompt.x}, {prompt.y}) vanish")
    return clicks


# ---- The switch ------------------------------------------------------------------------

CANVAS = (742, 493)


class Placement:
    """Where the canvas lies in a client area of `width` x `height` physical pixels:
    scaled to fit and centred, as the window system places it."""

    def __init__(self, width, height):
        self.scale = min(width / CANVAS[0], height / CANVAS[1])
        self.width, self.height = width, height
        self.x = (width - self.physical(CANVAS[0])) // 2
        self.y = (height - self.physical(CANVAS[1])) // 2

    def physical(self, v):
        return math.floor(v * self.scale + 0.5)

    def rect(self, rect, inset=0):
        """A canvas rectangle (x, y, w, h) in window pixels, `inset` pixels in from each side."""
        x, y, w, h = rect
        left, top = self.x + self.physical(x), self.y + self.physical(y)
        right, bottom = self.x + self.physical(x + w), self.y + self.physical(y + h)
        return (left + inset, top + inset, right - left - 2 * inset, bottom - top - 2 * inset)

    def point(self, x, y):
        left, top, _, _ = self.rect((x, y, 1, 1))
        return left, top

    def margin_point(self):
        """A point in a margin (None when the canvas fills the window)."""
        if self.y > 0:
            return self.width // 2, self.y // 2
        if self.x > 0:
            return self.x // 2, self.height // 2
        return None


class Switch:
    """The pupil's one switch. A click-type switch clicks wherever the hidden pointer
    rests: the presses go in turn to a fixed point on a board button's place, to a
    margin of the window (while it has margins) and, for good measure, to a key."""

    def __init__(self, run, board, fixed, kinds=("board", "margin", "key")):
        self.run, self.board, self.fixed, self.kinds = run, board, fixed, kinds
        self.presses = 0
        self.placement = Placement(*CANVAS)

    def resize(self, x, y, width, height, what):
        """The window resized (maximised or restored) and the board seen at its new scale."""
        self.run.d.move_resize(self.run.window, x, y, width, height)
        self.placement = Placement(width, height)
        margin = self.placement.margin_point()
        background = self.board.background

        def shown(image):
            if (image.width, image.height) != (width, height):
                return False
            return margin is None or image.pixel(*margin) == background
        self.run.wait_for(what, shown, timeout_s=5.0)

    def press(self):
        kind = self.kinds[self.presses % len(self.kinds)]
        self.presses += 1
        margin = self.placement.margin_point()
        if kind == "margin" and margin is None:
            kind = "board"
        if kind == "board":
            return self.run.click(*self.placement.point(*self.fixed))
        if kind == "margin":
            return self.run.click(*margin)
        return self.run.key()

    def is_empty(self, image, slot, background=None):
        inside = self.placement.rect(slot.rect, inset=3)
        return image.crop(*inside).is_filled_with(background or self.board.background)

    def wait_hidden(self, slots, timeout_s, what, among=None, skip=None, background=None, after_press=False):
        """Waits until the scanner hides one of the `slots` (its place shows the
        background) and returns it; `skip` is a slot whose present hide does not count.
        With `among` (every live slot of the board), only the first hide of a
        button's turn counts, the one seen right after another button's: a press
        then has the whole turn to arrive, however slow the machine is. `after_press`:
        a press has just started a new turn, so the first hide seen counts too."""
        watched = list(among or slots)
        places = {slot.id: self.placement.rect(slot.rect, inset=3) for slot in watched}
        left = min(r[0] for r in places.values())
        top = min(r[1] for r in places.values())
        right = max(r[0] + r[2] for r in places.values())
        bottom = max(r[1] + r[3] for r in places.values())
        colour = background or self.board.background
        wanted = {slot.id for slot in slots}
        fresh_only = among is not None and len(watched) > 1
        seen = {"last": "a press" if after_press else None}
        found = []

        def hidden(image):
            for slot in watched:
                x, y, w, h = places[slot.id]
                if not image.crop(x - left, y - top, w, h).is_filled_with(colour):
                    continue
                last, seen["last"] = seen["last"], slot.id
                fresh = last is not None and last != slot.id
                if slot.id in wanted and slot is not skip and (fresh or not fresh_only):
                    found.append(slot)
                    return True
                return False
            return False

        self.run.wait_for(f"the scanner to blink {what}", hidden, timeout_s=timeout_s,
                          rect=(left, top, right - left, bottom - top), poll_s=0.015)
        return found[-1]

    def press_and_wait(self, what, changed, timeout_s=1.0):
        self.press()
        return self.run.wait_for(what, changed, timeout_s=timeout_s)

    def header(self, image):
        return image.crop(*self.placement.rect(self.board.header))


def play_matching_by_switch(run, board, matching, blinks, finished_check=None, switch=None):
    """Switch presses only (keys, unless a `switch` is given), each while the wanted
    button is the one the scanner hides. A prompt is taken when it blinks unless a
    later prompt's answer comes so much sooner that waiting for that prompt pays;
    its answer when one matching blinks. Returns once the last pair is chosen, after
    `finished_check` of the window then seen."""
    switch = switch or Switch(run, board, None, kinds=("key",))
    turn_s = (2 * blinks + 1) * TICK_S
    chosen = False  # a pair was just found: the scanner starts a new turn
    while matching.live_prompts:
        prompts, answers = matching.live_prompts, matching.live_answers
        pass_s = (len(prompts) + len(answers) + 4) * turn_s

        def answer_rank(p):
            return min(j for j, a in enumerate(answers) if matching.matches(p, a))

        skip = None
        while True:
            prompt = switch.wait_hidden(prompts, pass_s, "a prompt", among=prompts + answers, skip=skip,
                                        after_press=chosen and skip is None)
            i = prompts.index(prompt)
            later = [(k - i) + answer_rank(p) for k, p in enumerate(prompts) if k > i]
            if not later or answer_rank(prompt) <= min(later):
                break
            skip = prompt  # let this one pass

        def header_changed(before):
            return lambda im: switch.header(im) != before

        before = switch.header(run.capture())
        switch.press_and_wait(f"the header to change after a press on the prompt at ({prompt.x}, {prompt.y})",
                              header_changed(before))
        wanted = [a for a in answers if matching.matches(prompt, a)]
        answer = switch.wait_hidden(wanted, pass_s, f"an answer to the prompt at ({prompt.x}, {prompt.y})",
                                    among=prompts + answers, after_press=True)
        before = switch.header(run.capture())
        image = switch.press_and_wait(f"the header to change after a press on the answer at ({answer.x}, "
                                      f"{answer.y})", header_changed(before))
        matching.found(prompt, answer)
        chosen = True
        if not matching.live_prompts:
            if finished_check is not None:
                finished_check(image)
            return
        run.wait_for(f"the prompt at ({prompt.x}, {prompt.y}) and the answer at ({answer.x}, {answer.y}) to vanish "
                     f"after the presses on them",
                     lambda im: switch.is_empty(im, prompt) and switch.is_empty(im, answer), timeout_s=1.0)


# ---- Sumtales ------------------------------------------------------------------------

class Bonds:
    def __init__(self, board, keys, target):
        self.board, self.target = board, target
        self.values = {slot.id: int(next(iter(keys[slot.id]))) for slot in board.numbers}
        self.live = list(board.numbers)
        self.total = 0

    def take(self, slot):
        self.live.remove(slot)
        self.total = (self.total + self.values[slot.id]) % self.target

    def fits(self, slot):
        """The number can be taken into the running total without a dead end: the
        total stays within the target, and what is then missing can still be made."""
        value = self.values[slot.id]
        need = self.target - self.total - value
        if need < 0:
            return False
        rest = sorted((self.values[s.id] for s in self.live if s is not slot), reverse=True)
        for v in rest:  # the largest that still fits first, as a pupil would
            if v <= need:
                need -= v
        return need == 0

    def over(self):
        """The board is over: every number taken, or no story can be made of those left."""
        if not self.live:
            return True
        if self.total != 0:
            return False
        sums = {0}
        for s in self.live:
            sums |= {t + self.values[s.id] for t in sums if t + self.values[s.id] <= self.target}
        return self.target not in sums

    def next_greedy(self):
        fitting = [s for s in self.live if self.fits(s)]
        if not fitting:
            raise Failure(f"no number left on the board completes the running total {self.total}")
        return max(fitting, key=lambda s: self.values[s.id])


def take_number_by_mouse(run, bonds, slot, timings, finished_check):
    """Clicks a number; it vanishes, or the last one brings the Finished screen."""
    last = len(bonds.live) == 1
    clicked = run.click_control(slot)
    if last:
        finished_check(None)
    else:
        run.wait_for(f"the number at ({slot.x}, {slot.y}) to vanish", lambda im: bonds.board.is_empty(im, slot),
                     timeout_s=3.0)
    timings.append((time.monotonic() - clicked) * 1000)
    bonds.take(slot)


def play_bonds_by_mouse(run, bonds, finished_check, timings):
    while bonds.live:
        take_number_by_mouse(run, bonds, bonds.next_greedy(), timings, finished_check)


def play_bonds_by_switch(run, bonds, blinks, switch):
    """Switch presses until the board is over: a number is taken when it is the one
    hidden and it fits the running total. Returns once the last number is taken."""
    turn_s = (2 * blinks + 1) * TICK_S
    board = bonds.board
    skip, pressed = None, False
    while True:
        slot = switch.wait_hidden(bonds.live, (len(bonds.live) + 3) * turn_s, "a number", among=bonds.live, skip=skip,
                                  after_press=pressed)
        pressed = False
        if not bonds.fits(slot):
            skip = slot
            continue
        bonds.take(slot)
        if bonds.over():
            switch.press()
            return
        switch.press_and_wait(f"the number at ({slot.x}, {slot.y}) to vanish after a press",
                              lambda im, s=slot: switch.is_empty(im, s))
        skip, pressed = None, True
