"""Checks that the committed icon images are what make-icons.sh makes of the
drawings now, so a changed drawing cannot ship with stale images. Pixels are
compared, with a little slack for another librsvg build; that the .ico holds
the committed images is check_ico.py's part.
   check_rendered.py RESOURCES_DIR"""
import os
import subprocess
import sys
import tempfile

import pngfile

SLACK = 2


def premultiplied(row):
    return [(row[i + c] * row[i + 3] + 127) // 255 if c < 3 else row[i + 3]
            for i in range(0, len(row), 4) for c in range(4)]


def differs(made, committed):
    width, height, made_rows = pngfile.read(made)
    size = pngfile.read(committed)
    if (width, height) != size[:2]:
        return "%dx%d, committed %dx%d" % (width, height, size[0], size[1])
    for y, (a, b) in enumerate(zip(made_rows, size[2])):
        worst = max(abs(p - q) for p, q in zip(premultiplied(a), premultiplied(b)))
        if worst > SLACK:
            return "row %d differs by up to %d" % (y, worst)
    return None


def main(resources):
    with tempfile.TemporaryDirectory() as out:
        subprocess.run(["sh", os.path.join(resources, "make-icons.sh"), out], check=True)
        made = sorted(os.listdir(os.path.join(out, "DEFAULT_ICON")))
        committed = sorted(os.listdir(os.path.join(resources, "DEFAULT_ICON")))
        if made != committed:
            print("FAIL: the script makes %r, committed are %r" % (made, committed))
            return 1
        stale = []
        for name in made:
            why = differs(os.path.join(out, "DEFAULT_ICON", name), os.path.join(resources, "DEFAULT_ICON", name))
            if why:
                stale.append("%s (%s)" % (name, why))
        if stale:
            print("FAIL: stale, run resources/make-icons.sh: " + "; ".join(stale))
            return 1
        print("ok: %d images match their drawings" % len(made))
    return 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
