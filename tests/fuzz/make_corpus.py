#!/usr/bin/env python3
"""Writes the seed corpus of awkward WAV headers into corpus/ (checked in; run again
only to change it). Each file is small: the sizes it claims are what matters."""
import os
import struct

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")


def fmt(tag=1, channels=2, rate=44100, bits=16, block=None, extra=b""):
    block = channels * (bits // 8) if block is None else block
    body = struct.pack("<HHIIHH", tag, channels, rate, (rate * block) & 0xFFFFFFFF, block & 0xFFFF, bits) + extra
    return b"fmt " + struct.pack("<I", len(body)) + body


def chunk(tag, body, claim=None):
    return tag + struct.pack("<I", len(body) if claim is None else claim) + body + (b"\0" if len(body) % 2 else b"")


def wav(*chunks, riff=None):
    inner = b"WAVE" + b"".join(chunks)
    return b"RIFF" + struct.pack("<I", len(inner) if riff is None else riff) + inner


def ramp(n, width=2):
    return b"".join(struct.pack("<h", (i * 997) % 65536 - 32768)[:width] for i in range(n))


EXT_PCM = struct.pack("<HHI", 22, 16, 3) + bytes([1, 0, 0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71])
EXT_FLOAT = EXT_PCM[:8] + bytes([3]) + EXT_PCM[9:]

CASES = {
    "good_cd_quality": wav(fmt(), chunk(b"data", ramp(400))),
    "good_mono_8bit": wav(fmt(channels=1, rate=22050, bits=8), chunk(b"data", bytes(range(256)))),
    "good_float": wav(fmt(tag=3, channels=1, bits=32), chunk(b"data", struct.pack("<8f", 0, .5, -.5, 1, -1, 2, -2, 0))),
    "good_extensible": wav(fmt(tag=0xFFFE, extra=EXT_PCM), chunk(b"data", ramp(64))),
    "good_extensible_float": wav(fmt(tag=0xFFFE, bits=32, extra=EXT_FLOAT), chunk(b"data", bytes(64))),
    "good_24bit_6ch": wav(fmt(channels=6, bits=24), chunk(b"data", bytes(range(144)))),
    "good_list_chunk_first": wav(chunk(b"LIST", b"INFOjunk!"), fmt(), chunk(b"data", ramp(32))),
    "rate_1hz_8kb": wav(fmt(channels=1, rate=1), chunk(b"data", ramp(4096))),
    "rate_4gb": wav(fmt(rate=0xFFFFFFFF), chunk(b"data", ramp(16))),
    "rate_lowest": wav(fmt(channels=1, rate=4000), chunk(b"data", ramp(100))),
    "rate_highest_8ch_float": wav(fmt(tag=3, channels=8, rate=384000, bits=32), chunk(b"data", bytes(1024))),
    "data_claims_4gb": wav(fmt(), chunk(b"data", ramp(64), claim=0xFFFFFFFF)),
    "riff_claims_4gb": wav(fmt(), chunk(b"data", ramp(64)), riff=0xFFFFFFFF),
    "riff_claims_zero": wav(fmt(), chunk(b"data", ramp(64)), riff=0),
    "fmt_claims_4gb": b"RIFF\xff\xff\xff\xffWAVEfmt \xff\xff\xff\xff" + fmt()[8:],
    "channels_0": wav(fmt(channels=0, block=2), chunk(b"data", ramp(16))),
    "channels_65535": wav(fmt(channels=65535), chunk(b"data", ramp(16))),
    "block_align_0": wav(fmt(block=0), chunk(b"data", ramp(16))),
    "block_align_65535": wav(fmt(block=65535), chunk(b"data", ramp(16))),
    "bits_0": wav(fmt(bits=0, block=2), chunk(b"data", ramp(16))),
    "bits_12": wav(fmt(bits=12, block=4), chunk(b"data", ramp(16))),
    "adpcm": wav(fmt(tag=2), chunk(b"data", ramp(16))),
    "extensible_without_guid": wav(fmt(tag=0xFFFE), chunk(b"data", ramp(16))),
    "data_before_fmt": wav(chunk(b"data", ramp(16)), fmt()),
    "no_data": wav(fmt()),
    "empty_data": wav(fmt(), chunk(b"data", b"")),
    "odd_length_chunk": wav(chunk(b"junk", b"abc"), fmt(), chunk(b"data", ramp(9))),
    "many_chunks": wav(*[chunk(b"junk", b"") for _ in range(80)], fmt(), chunk(b"data", ramp(8))),
    "truncated_riff": b"RIFF\x24\x00",
    "truncated_fmt": wav(fmt(), chunk(b"data", ramp(8)))[:28],
    "truncated_data_header": wav(fmt(), chunk(b"data", ramp(8)))[:40],
    "not_riff": b"RIFX" + wav(fmt(), chunk(b"data", ramp(8)))[4:],
    "empty": b"",
}

os.makedirs(HERE, exist_ok=True)
for name, data in CASES.items():
    with open(os.path.join(HERE, name + ".wav"), "wb") as out:
        out.write(data)
print(f"{len(CASES)} files in {HERE}")
