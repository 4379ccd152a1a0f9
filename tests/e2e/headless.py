"""The headless renderer's side: reference pictures, control places and caption
templates written by the headless_shots tool (tests/e2e/headless_shots.cpp)."""

import os
import subprocess
from dataclasses import dataclass

from audio import read_pcm
from imaging import read_png


@dataclass(frozen=True)
class Control:
    id: int
    x: int
    y: int
    width: int
    height: int
    visible: bool
    enabled: bool
    check: int
    text: str

    @property
    def rect(self):
        return (self.x, self.y, self.width, self.height)


def read_controls(path):
    controls = []
    with open(path) as f:
        for line in f:
            fields = line.rstrip("\n").split(" ", 8)
            nums = [int(v) for v in fields[:8]]
            controls.append(Control(nums[0], nums[1], nums[2], nums[3], nums[4], bool(nums[5]), bool(nums[6]),
                                    nums[7], fields[8] if len(fields) > 8 else ""))
    return controls


class Screens:
    """What the headless run of one program showed (see headless_shots.cpp)."""

    def __init__(self, folder):
        self.folder = folder

    def picture(self, name):
        return read_png(os.path.join(self.folder, f"{name}.png"))

    def controls(self, name):
        return read_controls(os.path.join(self.folder, f"{name}.txt"))

    def control(self, name, control_id):
        for c in self.controls(name):
            if c.id == control_id:
                return c
        raise KeyError(f"the headless {name} screen has no control with ID {control_id}")

    def templates(self):
        """{(width, height, pixels): set of keys} of every caption drawn."""
        found = {}
        with open(os.path.join(self.folder, "templates.txt")) as f:
            for line in f:
                file, _control_id, key, _caption = line.rstrip("\n").split("\t", 3)
                image = read_png(os.path.join(self.folder, file))
                found.setdefault(image, set()).add(key)
        return found


class Tool:
    def __init__(self, build):
        self.path = os.path.join(build, "tests", "headless_shots")
        if not os.access(self.path, os.X_OK):
            raise FileNotFoundError(f"{self.path} is missing: build the tests first")

    def _run(self, args, **kw):
        done = subprocess.run([self.path] + args, capture_output=True, text=True, timeout=120, **kw)
        if done.returncode != 0:
            raise RuntimeError(f"headless_shots {' '.join(args)} failed: {done.stderr.strip()}")
        return done.stdout

    def screens(self, program, folder, options=(), start=None, templates=None, finish=False):
        os.makedirs(folder, exist_ok=True)
        args = ["screens", program, folder]
        for option in options:
            args += ["--option", str(option)]
        if start is not None:
            args += ["--start", str(start)]
        if templates:
            request = os.path.join(folder, "requests.txt")
            with open(request, "w") as f:
                for control_id, key, caption in templates:
                    f.write(f"{control_id}\t{key}\t{caption}\n")
            args += ["--templates", request]
        if finish:
            args.append("--finish")
        self._run(args)
        return Screens(folder)

    def pcm(self, what, path):
        self._run(["pcm", what, path])
        return read_pcm(path)

    def table(self, which):
        rows = []
        for line in self._run(["table", which]).splitlines():
            row, playable, place, capital = line.split("\t")
            if playable == "1":
                rows.append((int(row), place, capital))
        return rows
