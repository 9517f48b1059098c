"""Checks that apt can resolve everything the package depends on from the Debian
archive, without recommended packages, as on a fresh system. Simulated only.
   check_deb_installable.py DEB_DIR"""
import glob
import os
import subprocess
import sys


def main(deb_dir):
    debs = glob.glob(os.path.join(deb_dir, "*.deb"))
    if len(debs) != 1:
        print("FAIL: packages %r" % debs)
        return 1
    result = subprocess.run(["apt-get", "install", "--simulate", "--no-install-recommends", "--yes",
                             os.path.abspath(debs[0])], capture_output=True, text=True)
    print(result.stdout + result.stderr)
    if result.returncode != 0 or not any(line.startswith("Inst morvane ") for line in result.stdout.splitlines()):
        print("FAIL: apt cannot install the package")
        return 1
    print("ok: apt resolves the package's dependencies")
    return 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
