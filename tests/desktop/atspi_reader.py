# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads a running program's accessible tree through at-spi, as a screen reader does.

Usage:
  atspi_reader.py tree PID         one line an object: depth, role, name, actions (tab-separated;
                                   a line break in a name is written as \\n)
  atspi_reader.py press PID NAME   runs the first action of the push button named NAME
  atspi_reader.py focused PID      the object that has the keyboard focus: role, and its place
                                   and size on the screen as X,Y WxH (tab-separated)
  atspi_reader.py where PID NAME   the place and size on the screen of the object named NAME,
                                   as X,Y WxH
  atspi_reader.py focus PID NAME   asks the object named NAME to take the keyboard focus, as a
                                   screen reader's "focus" command does
Exits 1 when the program is not on the accessibility bus (yet), 2 when the button or object is
missing, has no action or refuses the focus, or nothing has the focus.
"""

import sys

import pyatspi

# Roles by the names of pyatspi's constants ("push button" for ROLE_PUSH_BUTTON): at-spi's own
# names for them change between releases (at-spi 2.56 says "button").
ROLE_NAMES = {
    getattr(pyatspi, constant): constant[len("ROLE_"):].lower().replace("_", " ")
    for constant in sorted(dir(pyatspi), reverse=True)
    if constant.startswith("ROLE_") and isinstance(getattr(pyatspi, constant), int)
}


def role_name(node):
    return ROLE_NAMES.get(node.getRole(), node.getRoleName())


def application(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def actions(node):
    try:
        action = node.queryAction()
    except NotImplementedError:
        return []
    return [action.getName(i) for i in range(action.nActions)]


def walk(node, depth=0):
    yield depth, node
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from walk(child, depth + 1)


def main(argv):
    command, pid = argv[1], int(argv[2])
    app = application(pid)
    if app is None:
        return 1
    if command == "tree":
        for depth, node in walk(app):
            name = node.name.replace("\n", "\\n")
            print("\t".join([str(depth), role_name(node), name, ",".join(actions(node))]))
        return 0
    if command == "press":
        for _, node in walk(app):
            if node.getRole() == pyatspi.ROLE_PUSH_BUTTON and node.name == argv[3]:
                if not actions(node):
                    return 2
                node.queryAction().doAction(0)
                return 0
        return 2
    if command == "where":
        for _, node in walk(app):
            if node.name == argv[3]:
                box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
                print("%d,%d %dx%d" % (box.x, box.y, box.width, box.height))
                return 0
        return 2
    if command == "focus":
        for _, node in walk(app):
            if node.name == argv[3]:
                return 0 if node.queryComponent().grabFocus() else 2
        return 2
    if command == "focused":
        # The active window counts as focused too; the keyboard is with the deepest one.
        focused = [(depth, node) for depth, node in walk(app)
                   if node.getState().contains(pyatspi.STATE_FOCUSED)]
        if not focused:
            return 2
        node = max(focused, key=lambda found: found[0])[1]
        box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        print("%s\t%d,%d %dx%d" % (role_name(node), box.x, box.y, box.width, box.height))
        return 0
    raise SystemExit(__doc__)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
