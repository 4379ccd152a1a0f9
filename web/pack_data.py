#!/usr/bin/env python3
"""pack_data.py OUTPUT PATH=FILE...: one package of the site's data (web/page.js reads it).

The package is a little-endian 32-bit length, that many bytes of a JSON index
([{"path": where the program reads the file, "start": its offset after the index,
"size": its bytes}...]) and the files one after another.
"""
import json
import os
import struct
import sys


def main():
    output, pairs = sys.argv[1], sys.argv[2:]
    index, payload = [], bytearray()
    for pair in pairs:
        path, _, source = pair.partition("=")
        with open(source, "rb") as f:
            data = f.read()
        index.append({"path": path, "start": len(payload), "size": len(data)})
        payload += data
    head = json.dumps(index, separators=(",", ":")).encode()
    with open(output + ".new", "wb") as f:
        f.write(struct.pack("<I", len(head)) + head + payload)
    os.replace(output + ".new", output)


if __name__ == "__main__":
    main()
