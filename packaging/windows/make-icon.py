#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes a Windows icon file (.ico) holding the given PNG pictures as they are.

usage: make-icon.py OUTPUT.ico PICTURE.png...

Since Windows Vista an icon's images may be PNG data; each is stored whole,
with its size taken from the PNG header.
"""
import struct
import sys


def main():
    output, pictures = sys.argv[1], sys.argv[2:]
    images = []
    for path in pictures:
        with open(path, "rb") as picture:
            data = picture.read()
        if data[:8] != b"\x89PNG\r\n\x1a\n":
            sys.exit(f"{path}: not a PNG file")
        width, height = struct.unpack(">II", data[16:24])
        if width > 256 or height > 256:
            sys.exit(f"{path}: larger than 256 pixels")
        images.append((width, height, data))
    # ICONDIR, then one ICONDIRENTRY each, then the images.
    header = struct.pack("<HHH", 0, 1, len(images))
    offset = len(header) + 16 * len(images)
    entries = b""
    for width, height, data in images:
        # 256 is written as 0; planes 1, 32 bits a pixel.
        entries += struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, 1, 32,
                               len(data), offset)
        offset += len(data)
    with open(output, "wb") as icon:
        icon.write(header + entries + b"".join(data for _, _, data in images))


if __name__ == "__main__":
    main()
