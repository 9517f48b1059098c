"""A small AT-SPI client: what a screen reader sees of a program and does to
it, over the accessibility bus of the session bus in the environment."""

import time

import dbus

ACCESSIBLE = "org.a11y.atspi.Accessible"
PROPERTIES = "org.freedesktop.DBus.Properties"

# From the AT-SPI state and relation enumerations.
STATE_CHECKED = 4
STATE_FOCUSED = 12
LABEL_FOR = 1
LABELLED_BY = 2


class Node:
    """One accessible object of an application."""

    def __init__(self, bus, name, path):
        self.bus = bus
        self.name = str(name)
        self.path = str(path)
        self._object = bus.get_object(self.name, self.path, introspect=False)

    def __eq__(self, other):
        return isinstance(other, Node) and (self.name, self.path) == (other.name, other.path)

    def __hash__(self):
        return hash((self.name, self.path))

    def _call(self, interface, method, *arguments):
        return getattr(self._object, method)(*arguments, dbus_interface=interface)

    @property
    def accessible_name(self):
        return str(self._object.Get(ACCESSIBLE, "Name", dbus_interface=PROPERTIES))

    @property
    def role(self):
        return str(self._call(ACCESSIBLE, "GetRoleName"))

    def children(self):
        return [Node(self.bus, name, path) for name, path in self._call(ACCESSIBLE, "GetChildren")]

    def descendants(self):
        for child in self.children():
            yield child
            yield from child.descendants()

    def states(self):
        words = self._call(ACCESSIBLE, "GetState")
        return {word * 32 + bit for word, bits in enumerate(words) for bit in range(32) if bits >> bit & 1}

    def relations(self, kind):
        return [Node(self.bus, name, path)
                for relation, targets in self._call(ACCESSIBLE, "GetRelationSet") if relation == kind
                for name, path in targets]

    def extents(self):
        """Left, top, width and height on the screen."""
        return tuple(int(v) for v in self._call("org.a11y.atspi.Component", "GetExtents", dbus.UInt32(0)))

    def text(self):
        return str(self._call("org.a11y.atspi.Text", "GetText", 0, -1))

    def set_text(self, text):
        return bool(self._call("org.a11y.atspi.EditableText", "SetTextContents", text))

    def action_names(self):
        return [str(name) for name, _, _ in self._call("org.a11y.atspi.Action", "GetActions")]

    def do_action(self, name):
        return bool(self._call("org.a11y.atspi.Action", "DoAction", self.action_names().index(name)))


def accessibility_bus():
    session = dbus.SessionBus()
    address = session.get_object("org.a11y.Bus", "/org/a11y/bus").GetAddress(dbus_interface="org.a11y.Bus")
    return dbus.bus.BusConnection(str(address))


def application_of(bus, pid, patience):
    """The application accessible of the process, once it has joined."""
    registry = Node(bus, "org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root")
    deadline = time.monotonic() + patience
    while True:
        for application in registry.children():
            try:
                owner = bus.get_object("org.freedesktop.DBus", "/org/freedesktop/DBus").GetConnectionUnixProcessID(
                    application.name, dbus_interface="org.freedesktop.DBus")
            except dbus.DBusException:
                continue
            if int(owner) == pid:
                return application
        if time.monotonic() > deadline:
            raise TimeoutError(f"process {pid} did not join the accessibility bus")
        time.sleep(0.1)
