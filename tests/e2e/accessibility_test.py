"""The real program on a real X server, seen and driven as a screen reader and
a user see and drive it: AT-SPI for what the window holds, xdotool for the
mouse and the keys. Run it inside with-x-server.sh and with-session-bus.sh.

Usage: accessibility_test.py path/to/morvane case
"""

import os
import subprocess
import sys
import time

import atspi

PATIENCE = float(os.environ.get("E2E_PATIENCE", 30))  # seconds to wait for anything to happen

# Where the controls stand in the window's client area: the group box lies at
# (8, 8), and each control at its place in the group box (the check box as
# Qt reports it: its indicator's height, centred).
PLACES = {
    "组合框1": (83, 23), "组合框2": (83, 73), "组合框3": (83, 123), "编辑框1": (83, 173),
    "编辑框2": (83, 224), "编辑框3": (83, 274), "编辑框4": (83, 325), "编辑框5": (83, 377),
    "组合框4": (203, 25), "组合框5": (203, 73), "组合框6": (203, 173), "组合框7": (203, 274),
    "按钮1": (135, 417), "选择框1": (235, 425),
    "标签2": (42, 25), "标签3": (42, 75), "标签1": (18, 125), "标签4": (18, 175), "标签6": (42, 225),
    "标签9": (31, 275), "标签10": (18, 325), "标签11": (31, 380),
    "标签5": (205, 226), "标签7": (202, 330), "标签8": (202, 382),
}
EDIT_BOXES = ["编辑框1", "编辑框2", "编辑框3", "编辑框4", "编辑框5"]
TYPED_COMBOS = ["组合框1", "组合框2", "组合框3"]
PICKED_COMBOS = ["组合框4", "组合框5", "组合框6", "组合框7"]

failures = []


def check(what, actual, expected):
    if actual == expected:
        print(f"ok   {what}")
    else:
        failures.append(what)
        print(f"FAIL {what}: got {actual!r}, expected {expected!r}")


def eventually(condition):
    deadline = time.monotonic() + PATIENCE
    while True:
        try:
            if condition():
                return True
        except Exception:  # the object may be on its way in or out
            pass
        if time.monotonic() > deadline:
            return False
        time.sleep(0.1)


def xdotool(*arguments):
    return subprocess.run(["xdotool", *arguments], check=True, capture_output=True, text=True).stdout.strip()


class Program:
    def __init__(self, path):
        self.process = subprocess.Popen([path])
        self.bus = atspi.accessibility_bus()
        self.application = atspi.application_of(self.bus, self.process.pid, PATIENCE)
        self.x_window = xdotool("search", "--sync", "--onlyvisible", "--pid", str(self.process.pid),
                                "--name", "^Morvane")
        if not eventually(lambda: xdotool("getactivewindow") == self.x_window):
            raise RuntimeError("the window did not become active")
        self.window = next(node for node in self.application.children() if node.accessible_name.startswith("Morvane"))
        left, top, _, _ = self.window.extents()
        by_place = {}
        for group in self.window.children():
            for node in group.children():
                x, y, _, _ = node.extents()
                by_place[(x - left, y - top)] = node
        missing = [name for name, place in PLACES.items() if place not in by_place]
        if missing:
            raise RuntimeError(f"no accessible object where {missing} stand; found {sorted(by_place)}")
        self.controls = {name: by_place[place] for name, place in PLACES.items()}
        self.names = {node: name for name, node in self.controls.items()}

    def alive(self):
        return self.process.poll() is None

    def stop(self):
        if self.alive():
            self.process.kill()
        self.process.wait()

    def text(self, name):
        node = self.controls[name]
        if name in TYPED_COMBOS:
            node = next(child for child in node.children() if child.role == "text")
        elif name in PICKED_COMBOS:
            return node.accessible_name
        return node.text()

    def texts(self):
        return {name: self.text(name) for name in EDIT_BOXES + TYPED_COMBOS + PICKED_COMBOS}

    def focused(self):
        for name, node in self.controls.items():
            if atspi.STATE_FOCUSED in node.states() or any(
                    atspi.STATE_FOCUSED in child.states() for child in node.descendants()):
                return name
        return None

    def popups(self):
        """The program's shown X windows besides the main window: a menu, a
        dropped list. Qt keeps its popups out of the accessible tree."""
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(self.process.pid)],
                               capture_output=True, text=True).stdout.split()
        return [window for window in found if window != self.x_window]

    def mouse_on(self, name, button, dx=None):
        x, y, width, height = self.controls[name].extents()
        xdotool("mousemove", str(x + (dx if dx is not None else width // 2)), str(y + height // 2), "click", str(button))

    def exit_code(self):
        try:
            return self.process.wait(PATIENCE)
        except subprocess.TimeoutExpired:
            return "still running"


def context_menu_keys(program, box):
    """Keys in a box's own context menu stay the menu's: Esc closes the menu
    only; Tab, Shift+Tab and the arrows move no focus behind it; the window's
    Esc works again once the menu is closed."""
    check("the first tick has written the outputs", eventually(lambda: program.text("编辑框1") == "0"), True)
    program.mouse_on(box, 1, dx=6)
    check(f"{box} takes the focus", eventually(lambda: program.focused() == box), True)
    xdotool("type", "42")
    check(f"{box} holds what was typed", eventually(lambda: "42" in program.text(box)), True)
    before = program.texts()

    program.mouse_on(box, 3, dx=6)
    check("a right click opens the context menu", eventually(lambda: len(program.popups()) == 1), True)
    xdotool("key", "Escape")
    check("Esc closes the menu", eventually(lambda: not program.popups()), True)
    check("Esc in the menu leaves the program running", program.alive(), True)
    if not program.alive():
        return
    check("Esc in the menu changes no text", program.texts(), before)
    check("Esc in the menu leaves the focus", program.focused(), box)

    # Each right click a little further along: two at one place in quick
    # succession would make a double click.
    for key, dx in [("Tab", 20), ("shift+Tab", 34), ("Down", 48), ("Up", 62)]:
        program.mouse_on(box, 3, dx=dx)
        check(f"the menu opens again for {key}", eventually(lambda: len(program.popups()) == 1), True)
        xdotool("key", key)
        # The menu takes the key as its own; then Esc closes whatever is still open.
        if program.popups():
            print(f"     the menu stays open after {key}")
            xdotool("key", "Escape")
        check(f"the menu closes after {key}", eventually(lambda: not program.popups()), True)
        check(f"{key} in the menu leaves the program running", program.alive(), True)
        if not program.alive():
            return
        check(f"{key} in the menu leaves the focus", program.focused(), box)
        check(f"{key} in the menu changes no text", program.texts(), before)

    xdotool("key", "Escape")
    check("Esc with the menu closed ends the program with exit code 0", program.exit_code(), 0)


def check_box_toggle(program):
    """An assistive tool's Toggle is a click: the timer follows the tick."""
    box = program.controls["选择框1"]
    check("the check box offers Toggle", "Toggle" in box.action_names(), True)
    check("the check box starts ticked", atspi.STATE_CHECKED in box.states(), True)
    check("the first tick has written the outputs", eventually(lambda: program.text("编辑框1") == "0"), True)

    box.do_action("Toggle")
    check("Toggle clears the tick", eventually(lambda: atspi.STATE_CHECKED not in box.states()), True)
    # A stopped timer leaves a text written into an output alone.
    program.controls["编辑框1"].set_text("marker")
    check("the marker is written", program.text("编辑框1"), "marker")
    time.sleep(0.5)
    check("with the tick cleared no calculation runs", program.text("编辑框1"), "marker")

    box.do_action("Toggle")
    check("Toggle ticks the box again", eventually(lambda: atspi.STATE_CHECKED in box.states()), True)
    check("with the tick back the calculations run again", eventually(lambda: program.text("编辑框1") == "0"), True)


def labelled_boxes(program):
    """The boxes with a caption to their left are labelled by it; the rest keep their own names."""
    captions = {"组合框1": ("标签2", "直径："), "组合框2": ("标签3", "长度："), "组合框3": ("标签1", "材料密度："),
                "编辑框1": ("标签4", "单件重量："), "编辑框2": ("标签6", "件数："), "编辑框3": ("标签9", "总重量："),
                "编辑框4": ("标签10", "材料价钱："), "编辑框5": ("标签11", "总金额：")}
    for box, (label, caption) in captions.items():
        node, label_node = program.controls[box], program.controls[label]
        check(f"{label} reads {caption}", (label_node.role, label_node.accessible_name), ("label", caption))
        check(f"{box} is labelled by {label}", [program.names.get(n) for n in node.relations(atspi.LABELLED_BY)],
              [label])
        check(f"{label} labels {box}", [program.names.get(n) for n in label_node.relations(atspi.LABEL_FOR)], [box])
        if box in EDIT_BOXES:
            check(f"{box} is named {caption}", node.accessible_name, caption)
    for control, name in {"按钮1": "计算", "选择框1": "自动计算", "组合框4": "毫米(mm)"}.items():
        node = program.controls[control]
        check(f"{control} keeps its name", node.accessible_name, name)
        check(f"{control} is labelled by nothing", node.relations(atspi.LABELLED_BY), [])
    for label in ["标签5", "标签7", "标签8"]:
        check(f"the unit label {label} labels nothing", program.controls[label].relations(atspi.LABEL_FOR), [])


CASES = {
    "context_menu_in_an_edit_box": lambda program: context_menu_keys(program, "编辑框2"),
    "context_menu_in_a_combo_field": lambda program: context_menu_keys(program, "组合框1"),
    "check_box_toggle": check_box_toggle,
    "labelled_boxes": labelled_boxes,
}


def main():
    if len(sys.argv) != 3 or sys.argv[2] not in CASES:
        sys.exit(f"usage: {sys.argv[0]} program {{{'|'.join(CASES)}}}")
    program = Program(sys.argv[1])
    try:
        CASES[sys.argv[2]](program)
    finally:
        program.stop()
    print(f"{len(failures)} failed")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
