"""Checks the Windows icon group: ten images of the listed sizes, the largest stored
as PNG and the others as 32-bit DIBs, each one the rendered image of that size.
   check_ico.py ICO_FILE RENDERED_DIR"""
import os
import struct
import sys

import pngfile

SIZES = [16, 20, 24, 32, 40, 48, 64, 96, 128, 256]
PNG_SIZES = {256}


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def check_dib(size, data, expected_rows):
    header_size, width, height, planes, bits, compression = struct.unpack("<IiiHHI", data[:20])
    if (header_size, width, height, planes, bits, compression) != (40, size, 2 * size, 1, 32, 0):
        fail("%d px: DIB header %r" % (size, (header_size, width, height, planes, bits, compression)))
    mask_stride = (size + 31) // 32 * 4
    if len(data) != 40 + size * size * 4 + mask_stride * size:
        fail("%d px: DIB of %d bytes" % (size, len(data)))
    pixels = data[40:40 + size * size * 4]
    for y in range(size):
        # DIB rows run bottom-up and hold BGRA.
        dib_row = pixels[(size - 1 - y) * size * 4:(size - y) * size * 4]
        want = expected_rows[y]
        for x in range(size):
            b, g, r, a = dib_row[4 * x:4 * x + 4]
            if (r, g, b, a) != tuple(want[4 * x:4 * x + 4]):
                fail("%d px: pixel (%d,%d) is %r, the rendered image has %r"
                     % (size, x, y, (r, g, b, a), tuple(want[4 * x:4 * x + 4])))


def main(ico_path, rendered_dir):
    with open(ico_path, "rb") as f:
        data = f.read()
    reserved, kind, count = struct.unpack("<HHH", data[:6])
    if (reserved, kind) != (0, 1):
        fail("not an icon file: header %r" % ((reserved, kind),))
    if count != len(SIZES):
        fail("%d images, want %d" % (count, len(SIZES)))
    seen, spans = [], []
    for index in range(count):
        entry = data[6 + 16 * index:6 + 16 * (index + 1)]
        width, height, colours, _, planes, bits, length, offset = struct.unpack("<BBBBHHII", entry)
        size = width or 256
        if (height or 256) != size:
            fail("image %d is %dx%d" % (index, size, height or 256))
        if colours != 0 or planes != 1 or bits != 32:
            fail("%d px: colours %d planes %d bits %d" % (size, colours, planes, bits))
        if offset + length > len(data):
            fail("%d px: data runs past the end of the file" % size)
        spans.append((offset, offset + length))
        image = data[offset:offset + length]
        rendered = os.path.join(rendered_dir, "%d.png" % size)
        if size in PNG_SIZES:
            if not image.startswith(pngfile.SIGNATURE):
                fail("%d px: not PNG-compressed" % size)
            with open(rendered, "rb") as f:
                if image != f.read():
                    fail("%d px: PNG differs from %s" % (size, rendered))
        else:
            if image.startswith(pngfile.SIGNATURE):
                fail("%d px: PNG where a DIB is expected" % size)
            width_png, height_png, rows = pngfile.read(rendered)
            if (width_png, height_png) != (size, size):
                fail("%s is %dx%d" % (rendered, width_png, height_png))
            check_dib(size, image, rows)
        seen.append(size)
    if sorted(seen) != SIZES:
        fail("sizes %r, want %r" % (sorted(seen), SIZES))
    spans.sort()
    if spans[0][0] < 6 + 16 * count or any(a[1] > b[0] for a, b in zip(spans, spans[1:])):
        fail("image data overlaps the directory or another image: %r" % spans)
    print("ok: %d images %s, largest PNG" % (count, seen))


if __name__ == "__main__":
    main(*sys.argv[1:])
