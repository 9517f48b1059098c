"""Starts the program on a private Xvfb display as a user would and checks that it
shows its window, with the program icon at 16 and 32 px, stays up, ends with
code 0 when the window is closed, and leaves no settings or other files of its
own in the home folder.
   run_program.py BINARY ICON_DIR"""
import ctypes
import ctypes.util
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

import pngfile

WAIT_FOR_WINDOW = 20.0
STAY_UP = 2.0
WAIT_FOR_EXIT = 10.0


class Failure(Exception):
    pass


def start_xvfb():
    read_end, write_end = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-noreset"],
        pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    # Xvfb picks a free display itself and writes its number once it accepts
    # clients. Without -noreset it resets whenever its last client leaves, and a
    # client connecting just then is refused.
    with os.fdopen(read_end) as f:
        number = f.readline().strip()
    if not number:
        server.kill()
        raise Failure("Xvfb did not start")
    return server, ":" + number


def x_tool(display, *command):
    result = subprocess.run(command, capture_output=True, text=True, env=dict(os.environ, DISPLAY=display))
    return result.stdout if result.returncode == 0 else ""


def windows_of(display, pid):
    """The viewable top-level windows whose _NET_WM_PID is pid, with their titles."""
    found = []
    tree = x_tool(display, "xwininfo", "-root", "-children")
    for window, title in re.findall(r'^\s+(0x[0-9a-f]+) "(.*)":', tree, re.M):
        if "IsViewable" not in x_tool(display, "xwininfo", "-id", window):
            continue
        if re.search(r"= %d$" % pid, x_tool(display, "xprop", "-id", window, "_NET_WM_PID"), re.M):
            found.append((window, title))
    return found


def window_icons(display, window):
    """_NET_WM_ICON as {size: rows of (a, r, g, b)}."""
    text = x_tool(display, "xprop", "-id", window, "-notype", "-f", "_NET_WM_ICON", "32c", "=$0+",
                  "_NET_WM_ICON")
    values = [int(v) for v in re.findall(r"\d+", text.partition("=")[2])]
    icons, pos = {}, 0
    while pos + 2 <= len(values):
        width, height = values[pos], values[pos + 1]
        pixels = values[pos + 2:pos + 2 + width * height]
        pos += 2 + width * height
        if width != height or len(pixels) != width * height:
            raise Failure("malformed _NET_WM_ICON entry %dx%d" % (width, height))
        icons[width] = [[((p >> 24) & 255, (p >> 16) & 255, (p >> 8) & 255, p & 255)
                         for p in pixels[y * width:(y + 1) * width]] for y in range(height)]
    return icons


def premultiplied(a, r, g, b):
    return tuple((c * a + 127) // 255 for c in (r, g, b)) + (a,)


def check_icon(size, rows, icon_dir):
    width, height, png_rows = pngfile.read(os.path.join(icon_dir, "%d.png" % size))
    if (width, height) != (size, size):
        raise Failure("rendered %d px image is %dx%d" % (size, width, height))
    for y in range(size):
        for x in range(size):
            r, g, b, a = png_rows[y][4 * x:4 * x + 4]
            want = premultiplied(a, r, g, b)
            # The window system gets the icon through a premultiplied pixmap, so a channel may round by one.
            got = premultiplied(*rows[y][x])
            if any(abs(p - q) > 1 for p, q in zip(got, want)) or got[3] != want[3]:
                raise Failure("%d px window icon differs from the program icon at (%d,%d): %r, want %r"
                              % (size, x, y, got, want))


class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class XEvent(ctypes.Union):
    _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]


def ask_to_close(display, window):
    """Sends WM_DELETE_WINDOW, as a window manager does when the close box is clicked."""
    xlib = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XInternAtom.restype = ctypes.c_ulong
    xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    xlib.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                                ctypes.POINTER(XEvent)]
    xlib.XFlush.argtypes = [ctypes.c_void_p]
    xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
    connection = xlib.XOpenDisplay(display.encode())
    if not connection:
        raise Failure("cannot open display " + display)
    event = XEvent()
    event.xclient.type = 33  # ClientMessage
    event.xclient.window = int(window, 16)
    event.xclient.message_type = xlib.XInternAtom(connection, b"WM_PROTOCOLS", 0)
    event.xclient.format = 32
    event.xclient.data[0] = xlib.XInternAtom(connection, b"WM_DELETE_WINDOW", 0)
    event.xclient.data[1] = 0  # CurrentTime
    xlib.XSendEvent(connection, event.xclient.window, 0, 0, ctypes.byref(event))
    xlib.XFlush(connection)
    xlib.XCloseDisplay(connection)


def own_files(home):
    return sorted(os.path.relpath(os.path.join(top, name), home)
                  for top, dirs, names in os.walk(home)
                  for name in dirs + names if "morvane" in name.lower())


def run(binary, icon_dir):
    server, display = start_xvfb()
    home = tempfile.mkdtemp(prefix="morvane-home-")
    env = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb", HOME=home,
               XDG_CONFIG_HOME=os.path.join(home, ".config"), XDG_DATA_HOME=os.path.join(home, ".local/share"),
               XDG_CACHE_HOME=os.path.join(home, ".cache"))
    log = tempfile.TemporaryFile(mode="w+")
    program = subprocess.Popen([binary], env=env, stdin=subprocess.DEVNULL, stdout=log, stderr=log)
    try:
        deadline = time.monotonic() + WAIT_FOR_WINDOW
        windows = []
        while not windows:
            if program.poll() is not None:
                raise Failure("the program ended with code %d before showing a window" % program.returncode)
            if time.monotonic() > deadline:
                raise Failure("no window within %.0f s" % WAIT_FOR_WINDOW)
            time.sleep(0.2)
            windows = windows_of(display, program.pid)
        if len(windows) != 1:
            raise Failure("%d windows shown: %r" % (len(windows), windows))
        window, title = windows[0]
        if "Morvane" not in title:
            raise Failure("window title %r does not name the program" % title)
        icons = window_icons(display, window)
        for size in (16, 32):
            if size not in icons:
                raise Failure("window icon sizes %r lack %d px" % (sorted(icons), size))
        for size, rows in icons.items():
            check_icon(size, rows, icon_dir)
        time.sleep(STAY_UP)
        if program.poll() is not None:
            raise Failure("the program ended with code %d after showing its window" % program.returncode)
        ask_to_close(display, window)
        try:
            code = program.wait(WAIT_FOR_EXIT)
        except subprocess.TimeoutExpired:
            raise Failure("still running %.0f s after its window was asked to close" % WAIT_FOR_EXIT)
        if code != 0:
            raise Failure("exit code %d after closing the window" % code)
        left = own_files(home)
        if left:
            raise Failure("the program left files in the home folder: %r" % left)
        print("ok: window %s %r with icons %r" % (window, title, sorted(icons)))
        return 0
    except Failure as failure:
        log.seek(0)
        print("FAIL: %s\n--- program output ---\n%s" % (failure, log.read()))
        return 1
    finally:
        if program.poll() is None:
            program.send_signal(signal.SIGTERM)
            try:
                program.wait(5)
            except subprocess.TimeoutExpired:
                program.kill()
                program.wait()
        server.terminate()
        server.wait()
        shutil.rmtree(home, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(run(*sys.argv[1:]))
