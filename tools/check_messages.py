#!/usr/bin/env python3
"""Fails when a private message number (WM_USER + n, WM_APP + n) has more than one name, when a
name is given twice or outside a header, or when a number is written bare in code instead of by
its name.

The program's own messages are named in device-link/AppMessages.h, the in-house controls'
notifications in the header of the control that sends them. platform/ is not read: its standard
control messages (DM_, PBM_, TBM_) keep their usual names and mean something only to a window of
their own class, so a progress bar's WM_USER + 1 and a slider's WM_USER + 1 never meet.
"""
import pathlib
import re
import sys

FOLDERS = ["device-link", "adapters", "session", "binding", "ui-klt", "pages-zrv", "pages", "app",
           "help-launcher", "installer-helper"]
NUMBER = r"(WM_USER|WM_APP)\s*\+\s*(0[xX][0-9a-fA-F]+|\d+)"
DEFINITION = re.compile(r"^\s*(?:(?:static\s+)?(?:inline\s+)?constexpr\s+\w+\s+(\w+)\s*=\s*|#\s*define\s+(\w+)\s+\(?\s*)"
                        + NUMBER + r"\s*\)?\s*;?\s*$")
ALIAS = re.compile(r"^\s*(?:static\s+)?(?:inline\s+)?constexpr\s+UINT\s+(WM_\w+)\s*=\s*(WM_\w+)\s*;")
BARE = re.compile(NUMBER)


def code_of(line: str) -> str:
    """The line without its // comment and without string literals."""
    line = re.sub(r'"(?:\\.|[^"\\])*"', '""', line)
    cut = line.find("//")
    return line if cut < 0 else line[:cut]


def main() -> int:
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".")
    names = {}   # (base, n) -> [(name, where)]
    where_of = {}  # name -> where
    bad = []
    for folder in FOLDERS:
        top = root / folder
        if not top.is_dir():
            continue
        for path in sorted(top.rglob("*")):
            if path.suffix not in (".h", ".cpp"):
                continue
            in_block = False
            for number, line in enumerate(path.read_text(encoding="utf-8", errors="replace").splitlines(), 1):
                where = f"{path.relative_to(root)}:{number}"
                if in_block:
                    if "*/" in line:
                        in_block = False
                    continue
                if line.lstrip().startswith("/*") and "*/" not in line:
                    in_block = True
                    continue
                code = code_of(line)
                m = DEFINITION.match(code)
                if m:
                    name, base, value = m.group(1) or m.group(2), m.group(3), int(m.group(4), 0)
                    names.setdefault((base, value), []).append((name, where))
                    if name in where_of:
                        bad.append(f"{where}: {name} is already defined at {where_of[name]}")
                    where_of[name] = where
                    if path.suffix != ".h":
                        bad.append(f"{where}: {name} is named in a source file; name it in a header")
                    continue
                a = ALIAS.match(code)
                if a and a.group(2) not in ("WM_USER", "WM_APP"):
                    bad.append(f"{where}: {a.group(1)} is a second name for {a.group(2)}")
                    continue
                if BARE.search(code):
                    bad.append(f"{where}: a bare message number ({BARE.search(code).group(0)}); use its name")
    for (base, value), defs in sorted(names.items()):
        if len({n for n, _ in defs}) > 1:
            listed = ", ".join(f"{n} ({w})" for n, w in defs)
            bad.append(f"{base} + {value} has {len(defs)} names: {listed}")
    for line in bad:
        print(line)
    print(f"{sum(len(d) for d in names.values())} message names checked, {len(bad)} problem(s)")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
