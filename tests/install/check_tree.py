"""Checks an installed tree: exactly the expected files, each where the desktop
looks for it, and the desktop entry, metadata and icons naming each other.
   check_tree.py PREFIX APP_ID VERSION BINDIR DATADIR [PROGRAM]"""
import configparser
import os
import sys
import xml.etree.ElementTree as ET

import layout
import pngfile

FAILURES = []


def expect(what, got, want):
    if got != want:
        FAILURES.append("%s: %r, want %r" % (what, got, want))


def installed_files(prefix):
    found = set()
    for top, _, names in os.walk(prefix):
        for name in names:
            found.add(os.path.relpath(os.path.join(top, name), prefix))
    return found


def check_icons(prefix, app_id, datadir):
    for path, size in layout.icon_files(app_id, datadir).items():
        full = os.path.join(prefix, path)
        if not os.path.isfile(full):
            continue
        if size is None:
            expect(path + " root element", ET.parse(full).getroot().tag, "{http://www.w3.org/2000/svg}svg")
        else:
            width, height, _ = pngfile.read(full)
            expect(path + " size", (width, height), (size, size))


def check_desktop_entry(prefix, app_id, bindir, datadir, program):
    path = os.path.join(prefix, datadir, "applications", app_id + ".desktop")
    if not os.path.isfile(path):
        return
    parser = configparser.RawConfigParser(strict=True)
    parser.optionxform = str
    parser.read(path, encoding="utf-8")
    entry = parser["Desktop Entry"]
    expect("Type", entry.get("Type"), "Application")
    expect("Name", entry.get("Name"), "Morvane")
    expect("Icon", entry.get("Icon"), app_id)
    expect("Exec", entry.get("Exec"), "morvane")
    expect("Utility among Categories", "Utility" in entry.get("Categories", "").split(";"), True)
    if program:
        binary = os.path.join(prefix, bindir, entry.get("Exec", "").split(" ")[0])
        expect("Exec names an installed executable", os.access(binary, os.X_OK), True)


def check_metainfo(prefix, app_id, version, bindir, datadir, program):
    path = os.path.join(prefix, datadir, "metainfo", app_id + ".metainfo.xml")
    if not os.path.isfile(path):
        return
    root = ET.parse(path).getroot()
    expect("component type", root.get("type"), "desktop-application")
    expect("id", root.findtext("id"), app_id)
    expect("metadata_license", root.findtext("metadata_license"), "CC0-1.0")
    expect("project_license", root.findtext("project_license"), "LicenseRef-proprietary")
    expect("content_rating", root.find("content_rating") is not None, True)
    launchables = [(l.get("type"), l.text) for l in root.findall("launchable")]
    expect("launchable", launchables, [("desktop-id", app_id + ".desktop")])
    for _, desktop_id in launchables:
        expect("launchable is installed",
               os.path.isfile(os.path.join(prefix, datadir, "applications", desktop_id)), True)
    binaries = [b.text for b in root.findall("provides/binary")]
    expect("provided binaries", binaries, ["morvane"])
    if program:
        for binary in binaries:
            expect("provided binary %s is installed" % binary,
                   os.access(os.path.join(prefix, bindir, binary), os.X_OK), True)
    releases = [(r.get("version"), r.get("date")) for r in root.findall("releases/release")]
    expect("newest release", releases[:1], [(version, "2018-05-26")])


def main(prefix, app_id, version, bindir, datadir, program=""):
    want = layout.expected_files(app_id, bindir, datadir, program)
    got = installed_files(prefix)
    for missing in sorted(want - got):
        FAILURES.append("missing: " + missing)
    for extra in sorted(got - want):
        FAILURES.append("not expected: " + extra)
    check_icons(prefix, app_id, datadir)
    check_desktop_entry(prefix, app_id, bindir, datadir, program)
    check_metainfo(prefix, app_id, version, bindir, datadir, program)
    for failure in FAILURES:
        print("FAIL: " + failure)
    if not FAILURES:
        print("ok: %d files in place under %s" % (len(want), prefix))
    return 1 if FAILURES else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
