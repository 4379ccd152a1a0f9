"""window_icon.py XPROP-OUTPUT PNG: checks that a window's _NET_WM_ICON (as
`xprop -notype -f _NET_WM_ICON 32c _NET_WM_ICON` prints it) holds exactly the
pixels of PNG, an 8-bit RGBA icon as rsvg-convert renders it. Exit 0 when it
does; otherwise says what differs and exits 1."""

import re
import struct
import sys
import zlib


def read_rgba_png(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path} is not a PNG file")
    at, idat = 8, []
    width = height = channels = 0
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height, depth, color, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or color not in (2, 6) or interlace != 0:
                raise ValueError(f"{path}: not an 8-bit RGB(A) PNG without interlace")
            channels = 4 if color == 6 else 3
        elif kind == b"IDAT":
            idat.append(body)
        elif kind == b"IEND":
            break
        at += 12 + length
    raw = zlib.decompress(b"".join(idat))
    stride = width * channels
    previous = bytearray(stride)
    pixels = []
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                predicted = left
            elif kind == 2:
                predicted = up
            elif kind == 3:
                predicted = (left + up) // 2
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                predicted = left if pa <= pb and pa <= pc else (up if pb <= pc else corner)
            else:
                predicted = 0
            line[i] = (line[i] + predicted) & 0xFF
        for x in range(width):
            r, g, b = line[x * channels:x * channels + 3]
            a = line[x * channels + 3] if channels == 4 else 0xFF
            pixels.append((a << 24) | (r << 16) | (g << 8) | b)
        previous = line
    return width, height, pixels


def main():
    xprop_output, png = sys.argv[1], sys.argv[2]
    with open(xprop_output) as f:
        text = f.read()
    if "=" not in text:
        print(f"the window has no _NET_WM_ICON ({text.strip()})")
        return 1
    values = [int(v) for v in re.findall(r"\d+", text.split("=", 1)[1])]
    width, height, pixels = read_rgba_png(png)
    if values[:2] != [width, height]:
        print(f"the window's icon is {values[:2]}, not the {width} x {height} of {png}")
        return 1
    shown = values[2:2 + width * height]
    # A fully transparent pixel may carry any colour.
    differ = [i for i, (a, b) in enumerate(zip(shown, pixels))
              if a != b and not (a >> 24 == 0 and b >> 24 == 0)]
    if len(shown) != len(pixels) or differ:
        print(f"the window's icon differs from {png} in {len(differ)} pixels")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
