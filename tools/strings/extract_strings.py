#!/usr/bin/env python3
"""Collects string ids and their English texts from the written description of the program.

Usage: extract_strings.py DOC.md... [--skip FILE:FIRST-LAST]... > candidates.tsv

Recognised forms: 211 "White Balance", 211: "White Balance", 113 ("Alarm"), "Online: " (766),
"Recovered :" (string 2465), and tables with a string-id column beside a quoted-text column.
Prints id, text, source lines (tab-separated); conflicting texts for one id are listed on stderr.
The resource script resources/Strings.rc is the committed result; this script only helps to
keep it complete.
"""
import collections
import re
import sys

# "1903 "Com Port :" (string 2363)": the first number is a control id, the second the string id.
INLINE = [
    re.compile(r'(?<![\w.$#%x/-])(\d{3,5}):? "([^"\n]*)"(?! \((?:string|caption) \d)'),
    re.compile(r'(?<![\w.$#%x/-])(\d{3,5}) \("([^"\n]*)"'),
]
REVERSED = re.compile(r'"([^"\n]*)" \((string |id |string id |caption )?(\d{3,5})\)')
# Control ids with their captions: 'pair 2043 ("On", ...)', 'buttons 2472 "On" (1)', '2507 "On" / 2508'.
CONTROL_BEFORE = re.compile(r'(?:\bpairs?|\bbuttons?|\blabels?|/|\bbuttons? [0-9]+ "[^"]*"(?: \(\d+\))? and) $')
STRING_AFTER = re.compile(r' (\d{3,5})\b(?! ?")')
CAMEL = re.compile(r'^[A-Za-z0-9_]*[a-z0-9][A-Z][A-Za-z0-9_]*$')


def cells(line):
    parts = line.strip().strip('|').split('|')
    return [p.strip() for p in parts]


def main(argv):
    files, skips = [], []
    it = iter(argv)
    for a in it:  # noqa: B007
        if a == '--skip':
            f, r = next(it).rsplit(':', 1)
            lo, hi = r.split('-')
            skips.append((f, int(lo), int(hi)))
        else:
            files.append(a)
    found = collections.defaultdict(lambda: collections.defaultdict(list))
    for f in files:
        lines = open(f, encoding='utf-8').read().split('\n')
        header = None
        for n, line in enumerate(lines, 1):
            if any(f.endswith(s[0]) and s[1] <= n <= s[2] for s in skips):
                continue
            where = f'{f.rsplit("/", 1)[-1]}:{n}'
            for rx in INLINE:
                for m in rx.finditer(line):
                    before = line[:m.start()]
                    if CONTROL_BEFORE.search(before):
                        continue
                    after = STRING_AFTER.match(line, m.end())
                    if after:  # '1286 "On" 859': control 1286, string 859
                        found[int(after.group(1))][m.group(2)].append(where)
                        continue
                    found[int(m.group(1))][m.group(2)].append(where)
            for m in REVERSED.finditer(line):
                text, sid = m.group(1), m.group(3)
                if not m.group(2):
                    # A bare number after a quoted text may be a value code ("1/1000" (1000)) or
                    # a setting name's caption ("ALCLevel" (401)): only texts that read as texts.
                    if sid in text or CAMEL.match(text) or '$' in text or text.startswith('%'):
                        continue
                found[int(sid)][text].append(where)
            if line.startswith('|'):
                c = cells(line)
                if header is None:
                    header = [h.lower() for h in c]
                    continue
                if all(set(x) <= set('-: ') for x in c):
                    continue
                idcols = [i for i, h in enumerate(header) if 'string' in h or h in ('text id', 'caption id')]
                for i in idcols:
                    if i < len(c) and re.fullmatch(r'\d{3,5}', c[i]):
                        for j, x in enumerate(c):
                            if j != i and re.fullmatch(r'"[^"]*"', x):
                                found[int(c[i])][x[1:-1]].append(where)
            else:
                header = None
    for sid in sorted(found):
        texts = found[sid]
        best = max(texts, key=lambda t: len(texts[t]))
        if len(texts) > 1:
            print(f'conflict {sid}: ' + ' | '.join(f'{t!r} ({", ".join(w[:3])})' for t, w in texts.items()), file=sys.stderr)
        print(f'{sid}\t{best}\t{",".join(texts[best][:3])}')


if __name__ == '__main__':
    main(sys.argv[1:])
