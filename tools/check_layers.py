#!/usr/bin/env python3
"""Fails when a source file includes a header of a folder above its own layer.

Layers run one way, bottom up: platform, core, device-link, adapters, session, binding, ui-klt,
pages-zrv, pages, app. A lower layer reaches an upper one only through an interface it declares
itself and the upper one implements.
"""
import pathlib
import re
import sys

LAYERS = ["platform", "core", "device-link", "adapters", "session", "binding", "ui-klt", "pages-zrv", "pages", "app"]
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^/"]+)/')


def main() -> int:
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".")
    level = {name: i for i, name in enumerate(LAYERS)}
    bad = []
    for name in LAYERS:
        folder = root / name
        if not folder.is_dir():
            continue
        for path in sorted(folder.rglob("*")):
            if path.suffix not in (".h", ".cpp"):
                continue
            for number, line in enumerate(path.read_text(encoding="utf-8", errors="replace").splitlines(), 1):
                m = INCLUDE.match(line)
                if m and m.group(1) in level and level[m.group(1)] > level[name]:
                    bad.append(f"{path.relative_to(root)}:{number}: includes {m.group(1)}/ from {name}/")
    for line in bad:
        print(line)
    print(f"{len(bad)} upward include(s)")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
