#!/usr/bin/env python3
"""Reads every include of the program's rooms and fails on one that runs up a floor, or on
a toolkit or window-system header in the portable core."""
import pathlib
import re
import sys

# Lowest first. A room may include its own floor and any floor below it.
FLOORS = [
    ["system", "common"],
    # The settings model knows no scene: whoever builds the scene copies them in.
    ["resources", "settings"],
    ["render"],
    ["objects"],
    ["scene"],
    ["config"],
    # The program's portable part: what every platform's shell shares.
    ["app"],
    ["platform/posix", "platform/freetype", "platform/png", "platform/qt", "platform/x11",
     "platform/egl", "platform/win32", "platform/wayland"],
    ["config/qt", "config/win32"],
    ["app/linux", "app/win32"],
    ["tools"],
]
CORE = {"system", "common", "resources", "render", "objects", "scene", "settings", "config", "app"}
PLATFORM_HEADER = re.compile(r"^(Q[A-Za-z]|X11/|xcb/|wayland-|windows\.h|winuser\.h|wingdi\.h)")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def floor_of(path):
    best = None
    for level, rooms in enumerate(FLOORS):
        for room in rooms:
            if path == room or path.startswith(room + "/"):
                if best is None or len(room) > len(best[1]):
                    best = (level, room)
    return best


def main(root):
    root = pathlib.Path(root)
    problems = []
    for source in sorted(root.rglob("*")):
        if source.suffix not in (".h", ".cpp") or not source.is_file():
            continue
        rel = source.relative_to(root).as_posix()
        here = floor_of(rel)
        if here is None:
            continue
        for number, line in enumerate(source.read_text(errors="replace").splitlines(), 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            kind, target = m.groups()
            if kind == "<":
                if here[1] in CORE and PLATFORM_HEADER.match(target):
                    problems.append(f"{rel}:{number}: the core includes <{target}>")
                continue
            there = floor_of(target)
            if there and there[0] > here[0]:
                problems.append(f"{rel}:{number}: {here[1]} includes {target} from a floor above")
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else "."))
