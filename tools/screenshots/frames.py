#!/usr/bin/env python3
"""Cuts one rectangle out of a series of screenshots and writes it as an animated PNG and as a
strip of stills, with the standard library alone.

Usage: frames.py --crop X,Y,W,H --apng OUT.png [--delay MS] [--hold MS]
                 [--strip OUT.png --every N] FRAME.png...

The rectangle is in screen pixels from the top left. The animation shows every frame for
--delay milliseconds and the last one for --hold, then starts again; the strip stacks every
N-th frame (and the last) top to bottom, a few pixels apart.
"""

import argparse
import struct
import sys
import zlib

SIGNATURE = b"\x89PNG\r\n\x1a\n"
GAP = 6
GAP_COLOUR = (0xFF, 0xF7, 0xEC, 0xFF)


def chunks(data):
    if data[:8] != SIGNATURE:
        raise ValueError("not a PNG")
    at = 8
    while at < len(data):
        (length,) = struct.unpack(">I", data[at:at + 4])
        kind = data[at + 4:at + 8]
        yield kind, data[at + 8:at + 8 + length]
        at += 12 + length


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def read_png(path):
    """Rows of RGBA bytes of an 8-bit, non-interlaced RGB or RGBA picture."""
    with open(path, "rb") as f:
        data = f.read()
    compressed = b""
    for kind, body in chunks(data):
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour not in (2, 6) or interlace != 0:
                raise ValueError(f"{path}: only 8-bit RGB or RGBA without interlacing")
        elif kind == b"IDAT":
            compressed += body
    channels = 4 if colour == 6 else 3
    raw = zlib.decompress(compressed)
    stride = width * channels
    rows = []
    previous = bytearray(stride)
    at = 0
    for _ in range(height):
        kind = raw[at]
        line = bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                line[i] = (line[i] + paeth(left, up, corner)) & 0xFF
        previous = line
        if channels == 3:
            rgba = bytearray()
            for i in range(0, stride, 3):
                rgba += line[i:i + 3] + b"\xff"
            line = rgba
        rows.append(bytes(line))
    return width, height, rows


def crop(picture, x, y, w, h, path):
    width, height, rows = picture
    if x < 0 or y < 0 or x + w > width or y + h > height:
        raise ValueError(f"{path}: {w}x{h} at {x},{y} is outside its {width}x{height}")
    return [row[x * 4:(x + w) * 4] for row in rows[y:y + h]]


def chunk(kind, body):
    return (struct.pack(">I", len(body)) + kind + body +
            struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))


def pixels(rows):
    return zlib.compress(b"".join(b"\x00" + row for row in rows), 9)


def header(w, h):
    return chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))


def write_apng(path, frames, w, h, delay, hold):
    out = [SIGNATURE, header(w, h), chunk(b"acTL", struct.pack(">II", len(frames), 0))]
    sequence = 0
    for index, rows in enumerate(frames):
        shown = hold if index == len(frames) - 1 else delay
        out.append(chunk(b"fcTL", struct.pack(">IIIIIHHBB", sequence, w, h, 0, 0, shown, 1000,
                                              0, 0)))
        sequence += 1
        data = pixels(rows)
        if index == 0:
            out.append(chunk(b"IDAT", data))  # also what a viewer without animation shows
        else:
            out.append(chunk(b"fdAT", struct.pack(">I", sequence) + data))
            sequence += 1
    out.append(chunk(b"IEND", b""))
    with open(path, "wb") as f:
        f.write(b"".join(out))


def write_strip(path, stills, w, h):
    gap = bytes(GAP_COLOUR) * w
    rows = []
    for index, still in enumerate(stills):
        if index:
            rows += [gap] * GAP
        rows += still
    with open(path, "wb") as f:
        f.write(SIGNATURE + header(w, len(rows)) + chunk(b"IDAT", pixels(rows)) +
                chunk(b"IEND", b""))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--crop", required=True)
    parser.add_argument("--apng", required=True)
    parser.add_argument("--delay", type=int, default=50)
    parser.add_argument("--hold", type=int, default=1200)
    parser.add_argument("--strip")
    parser.add_argument("--every", type=int, default=3)
    parser.add_argument("frames", nargs="+")
    args = parser.parse_args()
    try:
        x, y, w, h = (int(v) for v in args.crop.split(","))
    except ValueError:
        parser.error(f"--crop takes X,Y,W,H, got {args.crop}")
    if w <= 0 or h <= 0 or args.every <= 0:
        parser.error("the rectangle and --every must be positive")
    try:
        frames = [crop(read_png(p), x, y, w, h, p) for p in args.frames]
    except (OSError, ValueError, zlib.error) as error:
        print(f"frames.py: {error}", file=sys.stderr)
        return 1
    write_apng(args.apng, frames, w, h, args.delay, args.hold)
    if args.strip:
        stills = frames[::args.every]
        if (len(frames) - 1) % args.every:
            stills.append(frames[-1])
        write_strip(args.strip, stills, w, h)
    return 0


if __name__ == "__main__":
    sys.exit(main())
