"""What the program would have let the pupil hear: SDL's disk audio driver writes
the device's output (S16 stereo, 44100 Hz, little-endian) to a file as it plays it,
one device buffer at a time, in real time. Silence is written as zeros."""

import array
import os
import sys
import time

RATE = 44100
FRAME_BYTES = 4  # two 16-bit channels


def read_pcm(path):
    samples = array.array("h")
    with open(path, "rb") as f:
        samples.frombytes(f.read())
    if sys.byteorder != "little":
        samples.byteswap()
    return samples


def first_sound(samples, start=0):
    """The index of the first frame at or after `start` that is not silent, or None."""
    for i in range(start * 2, len(samples)):
        if samples[i] != 0:
            return i // 2
    return None


def frames(samples, start, count):
    return samples[start * 2:(start + count) * 2]


class DiskAudio:
    def __init__(self, path):
        self.path = path

    def written_frames(self):
        try:
            return os.path.getsize(self.path) // FRAME_BYTES
        except FileNotFoundError:
            return 0

    def samples(self):
        return read_pcm(self.path) if os.path.exists(self.path) else array.array("h")

    def wait_until_written(self, timeout_s=5.0):
        """Waits for the device to be open (its file to grow); True if it did."""
        end = time.monotonic() + timeout_s
        while time.monotonic() < end:
            if self.written_frames() > 0:
                return True
            time.sleep(0.01)
        return False

    def wait_silence(self, quiet_ms=120, timeout_s=5.0):
        """Waits until the last `quiet_ms` written are silent; returns the frame count
        written then, or None on timeout."""
        quiet = RATE * quiet_ms // 1000
        end = time.monotonic() + timeout_s
        while time.monotonic() < end:
            written = self.written_frames()
            if written >= quiet:
                with open(self.path, "rb") as f:
                    f.seek((written - quiet) * FRAME_BYTES)
                    tail = f.read(quiet * FRAME_BYTES)
                if tail.count(0) == len(tail):
                    return written
            time.sleep(0.02)
        return None

    def wait_sound(self, after_frame, timeout_s=1.0):
        """Polls the file until a frame at or after `after_frame` is not silent.
        Returns (that frame, the time it was first seen), or (None, None). The
        program closes its audio device when it has been quiet a while and opens it
        again for the next cue: the driver then starts the file again from empty."""
        end = time.monotonic() + timeout_s
        checked = after_frame
        while time.monotonic() < end:
            written = self.written_frames()
            if written < checked:
                checked = 0
            if written > checked:
                with open(self.path, "rb") as f:
                    f.seek(checked * FRAME_BYTES)
                    data = f.read((written - checked) * FRAME_BYTES)
                seen = time.monotonic()
                stripped = data.lstrip(b"\x00")
                if stripped:
                    at = checked + (len(data) - len(stripped)) // FRAME_BYTES
                    return at, seen
                checked += len(data) // FRAME_BYTES
            time.sleep(0.001)
        return None, None


def match_at(samples, at, reference, count=None):
    """True when the output from frame `at` is the reference PCM (its first `count`
    frames, all of it by default)."""
    count = len(reference) // 2 if count is None else min(count, len(reference) // 2)
    return frames(samples, at, count) == reference[:count * 2]


def matching_frames(samples, at, reference):
    """How many frames of the reference the output holds from frame `at` on, sample
    for sample, before the first that differs (or the output ends)."""
    if at < 0:
        return 0
    count = min(len(reference) // 2, len(samples) // 2 - at)
    done, step = 0, 4096
    while done < count:
        step = min(step, count - done)
        if frames(samples, at + done, step) == frames(reference, done, step):
            done += step
        elif step == 1:
            break
        else:
            step //= 2
    return done


def locate(samples, reference, near, window=2048):
    """The frame within `window` frames of `near` where the reference starts, or None.
    The reference may begin with silent frames, so its first sound is lined up with
    the output's first sound after `near` first."""
    ref_first = first_sound(reference)
    if ref_first is None:
        return None
    out_first = first_sound(samples, max(0, near - window))
    if out_first is None:
        return None
    start = out_first - ref_first
    for candidate in [start] + [start + d for d in range(-window, window) if d]:
        if candidate >= 0 and match_at(samples, candidate, reference, count=512):
            return candidate
    return None
