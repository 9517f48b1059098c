"""Builds the Debian package from a build tree and unpacks it beside itself, so that
later tests can read the package and run the program exactly as it ships.
   build_deb.py CPACK BUILD_DIR OUT_DIR"""
import glob
import os
import shutil
import subprocess
import sys


def main(cpack, build, out):
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(out)
    subprocess.run([cpack, "-G", "DEB", "--config", os.path.join(build, "CPackConfig.cmake"), "-B", out],
                   check=True)
    debs = glob.glob(os.path.join(out, "*.deb"))
    if len(debs) != 1:
        print("FAIL: cpack made %r" % debs)
        return 1
    subprocess.run(["dpkg-deb", "-x", debs[0], os.path.join(out, "root")], check=True)
    print("ok: " + os.path.basename(debs[0]))
    return 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
