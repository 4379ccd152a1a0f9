"""RGB pictures: the window's pixels and the headless renderer's PNGs, compared
exactly; PNG reading (8-bit RGB, as platform/png.cpp writes it) and writing."""

import struct
import zlib


class Image:
    """Pixels as bytes, R, G, B for each pixel, rows top to bottom."""

    def __init__(self, width, height, rgb):
        assert len(rgb) == width * height * 3, (width, height, len(rgb))
        self.width, self.height, self.rgb = width, height, rgb

    def __eq__(self, other):
        return (isinstance(other, Image) and self.width == other.width and self.height == other.height
                and self.rgb == other.rgb)

    def __hash__(self):
        return hash((self.width, self.height, self.rgb))

    def pixel(self, x, y):
        at = (y * self.width + x) * 3
        return tuple(self.rgb[at:at + 3])

    def crop(self, x, y, width, height):
        rows = [self.rgb[((y + r) * self.width + x) * 3:((y + r) * self.width + x + width) * 3]
                for r in range(height)]
        return Image(width, height, b"".join(rows))

    def is_filled_with(self, color):
        return self.rgb == bytes(color) * (self.width * self.height)

    def ring(self, thickness=2):
        """The pixels of the outer `thickness` rings, as bytes (a button's edge)."""
        parts = []
        for y in range(self.height):
            row = self.rgb[y * self.width * 3:(y + 1) * self.width * 3]
            if y < thickness or y >= self.height - thickness:
                parts.append(row)
            else:
                parts.append(row[:thickness * 3] + row[-thickness * 3:])
        return b"".join(parts)

    def matches(self, other, ignore=()):
        """True when equal outside the `ignore` rectangles (left, top, right, bottom)."""
        if (self.width, self.height) != (other.width, other.height):
            return False
        if not ignore:
            return self.rgb == other.rgb
        row_bytes = self.width * 3
        for y in range(self.height):
            a = self.rgb[y * row_bytes:(y + 1) * row_bytes]
            b = other.rgb[y * row_bytes:(y + 1) * row_bytes]
            if a == b:
                continue
            cuts = sorted((l, r) for (l, t, r, btm) in ignore if t <= y < btm)
            x = 0
            for l, r in cuts + [(self.width, self.width)]:
                if a[x * 3:l * 3] != b[x * 3:l * 3]:
                    return False
                x = max(x, r)
        return True

    def difference(self, other, ignore=()):
        """None when equal (outside the `ignore` rectangles), else a sentence saying
        how many pixels differ, where, and the first one."""
        if (self.width, self.height) != (other.width, other.height):
            return f"the sizes differ: {self.width} x {self.height} against {other.width} x {other.height}"
        count, first, box = 0, None, [self.width, self.height, -1, -1]
        row_bytes = self.width * 3
        for y in range(self.height):
            a = self.rgb[y * row_bytes:(y + 1) * row_bytes]
            b = other.rgb[y * row_bytes:(y + 1) * row_bytes]
            if a == b:
                continue
            for x in range(self.width):
                if a[x * 3:x * 3 + 3] == b[x * 3:x * 3 + 3]:
                    continue
                if any(l <= x < r and t <= y < btm for (l, t, r, btm) in ignore):
                    continue
                count += 1
                if first is None:
                    first = (x, y, tuple(a[x * 3:x * 3 + 3]), tuple(b[x * 3:x * 3 + 3]))
                box = [min(box[0], x), min(box[1], y), max(box[2], x), max(box[3], y)]
        if count == 0:
            return None
        x, y, mine, theirs = first
        return (f"{count} pixels differ, within x {box[0]}..{box[2]}, y {box[1]}..{box[3]}; the first at "
                f"({x}, {y}) is {mine} here and {theirs} there")


def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path} is not a PNG file")
    at, idat, width, height = 8, [], 0, 0
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height, depth, color, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or color != 2 or interlace != 0:
                raise ValueError(f"{path}: only 8-bit RGB PNGs without interlace are read here")
        elif kind == b"IDAT":
            idat.append(body)
        elif kind == b"IEND":
            break
        at += 12 + length
    raw = zlib.decompress(b"".join(idat))
    stride = width * 3
    out = bytearray()
    previous = bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - 3] if i >= 3 else 0
            up = previous[i]
            corner = previous[i - 3] if i >= 3 else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                pred = left if pa <= pb and pa <= pc else (up if pb <= pc else corner)
                line[i] = (line[i] + pred) & 0xFF
            elif kind != 0:
                raise ValueError(f"{path}: unknown PNG filter {kind} in row {y}")
            if kind == 0:
                break  # the row is as stored
        out += line
        previous = line
    return Image(width, height, bytes(out))


def write_png(image, path):
    raw = b"".join(b"\x00" + image.rgb[y * image.width * 3:(y + 1) * image.width * 3]
                   for y in range(image.height))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", image.width, image.height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 6)))
        f.write(chunk(b"IEND", b""))
