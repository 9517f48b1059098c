"""Checks the Debian package: its name, version and architecture, that it holds
exactly the installed files with sane owners and modes, and what it depends on.
   check_deb.py DEB_DIR APP_ID VERSION BINDIR DATADIR [PROGRAM]"""
import glob
import os
import re
import subprocess
import sys

import layout

FAILURES = []


def expect(what, got, want):
    if got != want:
        FAILURES.append("%s: %r, want %r" % (what, got, want))


def run(*command):
    return subprocess.run(command, check=True, capture_output=True, text=True).stdout


def depends_groups(field):
    """Each comma-separated group as a set of package names, versions dropped."""
    groups = []
    for group in field.split(","):
        names = [re.sub(r"\s*\(.*\)", "", alt).strip() for alt in group.split("|")]
        groups.append(frozenset(n for n in names if n))
    return groups


def main(deb_dir, app_id, version, bindir, datadir, program=""):
    arch = run("dpkg", "--print-architecture").strip()
    debs = glob.glob(os.path.join(deb_dir, "*.deb"))
    expect("package files", [os.path.basename(d) for d in debs], ["morvane_%s_%s.deb" % (version, arch)])
    if not debs:
        return report()
    deb = debs[0]
    fields = {name: run("dpkg-deb", "-f", deb, name).strip() for name in ("Package", "Version", "Architecture")}
    expect("control fields", fields, {"Package": "morvane", "Version": version, "Architecture": arch})

    groups = depends_groups(run("dpkg-deb", "-f", deb, "Depends"))
    wanted = [{"fonts-wqy-microhei", "fonts-noto-cjk"}, {"qt6-qpa-plugins"}, {"qt6-translations-l10n"}]
    if program:
        # What dpkg-shlibdeps finds in a Qt Widgets program.
        wanted += [{"libqt6widgets6"}, {"libqt6gui6"}, {"libqt6core6"}, {"libc6"}, {"libstdc++6"}]
    for want in wanted:
        expect("dependency on %s" % " | ".join(sorted(want)), want in groups, True)

    listed = {}
    for line in run("dpkg-deb", "-c", deb).splitlines():
        mode, owner, _, _, _, path = line.split(None, 5)
        if not mode.startswith("d"):
            listed[path] = (mode, owner)
    want_files = {"./usr/" + f for f in layout.expected_files(app_id, bindir, datadir, program)}
    expect("files in the package", sorted(listed), sorted(want_files))
    binary = "./usr/%s/%s" % (bindir, program)
    for path, (mode, owner) in sorted(listed.items()):
        expect(path + " owner", owner, "root/root")
        expect(path + " mode", mode, "-rwxr-xr-x" if path == binary else "-rw-r--r--")
    return report()


def report():
    for failure in FAILURES:
        print("FAIL: " + failure)
    if not FAILURES:
        print("ok: package name, version, files and dependencies")
    return 1 if FAILURES else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
