"""Installs a build tree into a fresh prefix, as a user's `cmake --install` would.
   install_tree.py CMAKE BUILD_DIR PREFIX"""
import shutil
import subprocess
import sys


def main(cmake, build, prefix):
    shutil.rmtree(prefix, ignore_errors=True)
    subprocess.run([cmake, "--install", build, "--prefix", prefix], check=True)
    return 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
