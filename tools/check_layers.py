#!/usr/bin/env python3
"""Fails when a source file includes a header of a folder its own layer may not see.

The layers form a Y. platform and core are the stem; above them two branches meet only in pages
and app:
- the device branch: device-link, adapters, session, binding (each sees the one below it);
- the UI branch: ui-klt, pages-zrv, which never sees the device branch.
pages sees both branches, app sees everything. A layer sees what the layers it stands on see.
A lower layer reaches an upper one only through an interface it declares itself and the upper
one implements.

Prints one line per include a layer may not see (file:line: includes X/ from Y/) and the count.
"""
import pathlib
import re
import sys

# Each layer and the layers it stands on directly.
STANDS_ON = {
    "platform": [],
    "core": ["platform"],
    "device-link": ["core"],
    "adapters": ["device-link"],
    "session": ["adapters"],
    "binding": ["session"],
    "ui-klt": ["core"],
    "pages-zrv": ["ui-klt"],
    "pages": ["binding", "pages-zrv"],
    "app": ["pages"],
}
INCLUDE = re.compile(r'^\s*#\s*include\s+"(([^/"]+)/[^"]*)"')


def visible() -> dict:
    """For each layer, the layers whose headers it may include (itself among them)."""
    seen = {}

    def of(layer):
        if layer not in seen:
            result = {layer}
            for lower in STANDS_ON[layer]:
                result |= of(lower)
            seen[layer] = result
        return seen[layer]

    for layer in STANDS_ON:
        of(layer)
    return seen


def main() -> int:
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".")
    sees = visible()
    bad = []
    for name in STANDS_ON:
        folder = root / name
        if not folder.is_dir():
            continue
        for path in sorted(folder.rglob("*")):
            if path.suffix not in (".h", ".cpp") or not path.is_file():
                continue
            for number, line in enumerate(path.read_text(encoding="utf-8", errors="replace").splitlines(), 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                target = m.group(2)
                if target.startswith("."):
                    # A relative include: the layer of the folder it names.
                    named = (path.parent / m.group(1)).resolve()
                    try:
                        target = named.relative_to(root.resolve()).parts[0]
                    except ValueError:
                        continue
                if target in STANDS_ON and target not in sees[name]:
                    bad.append(f"{path.relative_to(root).as_posix()}:{number}: includes {target}/ from {name}/")
    for line in bad:
        print(line)
    print(f"{len(bad)} include(s) of a layer out of sight")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
