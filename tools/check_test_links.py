#!/usr/bin/env python3
"""Fails when a test executable links a library of a layer above its own test folder.

A test under tests/<layer>/ links that layer's libraries and those of the layers below it only
(tests/device-link/ up to device-link/, tests/session/ up to session/ ...); only tests/app/ links
the application library. The link lines are read from the Ninja build file of the build folder
given (every library a test links, its own and those they bring, is listed there).
"""
import pathlib
import re
import sys

LAYERS = ["platform", "core", "device-link", "adapters", "session", "binding", "ui-klt", "pages-zrv", "pages", "app"]
# Library folders of the build tree that belong to a layer without being named after it.
ALIASES = {"resources": "platform"}
LINK = re.compile(r"^build (tests/\S+)[^:]*: CXX_EXECUTABLE_LINKER\S* (.*)$")


def main() -> int:
    args = sys.argv[1:]
    build = pathlib.Path(args[0] if args else "build")
    level = {name: i for i, name in enumerate(LAYERS)}
    bad = []
    checked = 0
    for line in (build / "build.ninja").read_text(encoding="utf-8", errors="replace").splitlines():
        m = LINK.match(line)
        if not m:
            continue
        target = m.group(1)
        inputs = m.group(2).split(" || ")[0]
        libraries = inputs.split(" | ")[1] if " | " in inputs else ""
        area = target.split("/")[1]
        if area not in level:
            continue
        checked += 1
        for item in libraries.split():
            if not item.endswith(".a") or item.startswith("/"):
                continue
            folder = ALIASES.get(item.split("/")[0], item.split("/")[0])
            if folder in level and level[folder] > level[area]:
                bad.append(f"{target}: links {item} ({folder}/ is above {area}/)")
    for line in bad:
        print(line)
    print(f"{checked} test executable(s) checked, {len(bad)} link(s) above their layer")
    return 1 if bad or checked == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
