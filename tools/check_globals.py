#!/usr/bin/env python3
"""Lists the mutable variables that live as long as the process in the layers between platform/
and app/, and fails when there is one: what a layer keeps lives in the object that owns it, or,
for what belongs to one thread (a thread's last outcome, its windows' tables), is `thread_local`.

Counted, wherever they are written in core/, device-link/, adapters/, session/, binding/, ui-klt/,
pages-zrv/ and pages/:
- variables at namespace scope (the global one, named and anonymous namespaces), `static` or not;
- static data members of classes;
- static variables inside functions: built on first use, they are the process's all the same
  (a second device side in the same process would share them).
Not counted: `const` and `constexpr` objects (a pointer counts as const only when the pointer
itself is), `thread_local` variables (one per thread), declarations (`extern`) whose definition is
counted where it is, and the statics that the bodies of `#define`s declare are read like those of
a function.

Prints one line per variable (file:line name) and the count. With --list-only it always succeeds
(for reading the list).
"""
import pathlib
import re
import sys

FOLDERS = ["core", "device-link", "adapters", "session", "binding", "ui-klt", "pages-zrv", "pages"]

KEYWORDS_TYPE = {"void", "int", "char", "bool", "short", "long", "unsigned", "signed", "float", "double",
                 "auto", "const", "volatile", "size_t", "BYTE", "WORD", "DWORD", "UINT", "BOOL", "LPARAM",
                 "WPARAM", "LPCTSTR", "LPCSTR", "HWND"}
SKIP_FIRST = {"using", "typedef", "static_assert", "friend", "template", "namespace", "return", "goto",
              "case", "default", "public", "private", "protected", "delete", "throw", "co_return"}
CLASS_HEADS = {"class", "struct", "union", "enum"}
MACRO_CALL = re.compile(r"^[A-Z][A-Z0-9_]*[A-Z][A-Z0-9_]*$")
TOKEN = re.compile(r"[A-Za-z_]\w*|::|->|\.\.\.|\d[\w.']*|\S")


def strip(text: str) -> str:
    """The text with comments, string and character literals blanked and preprocessor lines
    removed (newlines kept, so line numbers hold). `#define` bodies are returned apart."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if c == "/" and text.startswith("//", i):
            j = text.find("\n", i)
            i = n if j < 0 else j
        elif c == "/" and text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append("\n" * text.count("\n", i, j))
            i = j
        elif c == "R" and text.startswith('R"', i) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            m = re.match(r'R"([^(\s]*)\(', text[i:])
            if not m:
                out.append(c)
                i += 1
                continue
            end = text.find(")" + m.group(1) + '"', i)
            end = n if end < 0 else end + len(m.group(1)) + 2
            out.append('""' + "\n" * text.count("\n", i, end))
            i = end
        elif c in "\"'":
            if c == "'" and i > 0 and text[i - 1].isalnum() and i + 1 < n and text[i + 1].isalnum():
                out.append(" ")  # digit separator
                i += 1
                continue
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            out.append('""' if c == '"' else "0")
            i = j + 1
        else:
            out.append(c)
            i += 1
    lines = "".join(out).split("\n")
    code, macros = [], []
    k = 0
    while k < len(lines):
        line = lines[k]
        if line.lstrip().startswith("#"):
            start = k
            body = [line]
            while lines[k].rstrip().endswith("\\") and k + 1 < len(lines):
                k += 1
                body.append(lines[k])
            for _ in range(start, k + 1):
                code.append("")
            m = re.match(r"\s*#\s*define\s+(\w+)(\([^)]*\))?(.*)", " ".join(b.rstrip("\\") for b in body))
            if m:
                macros.append((start + 1, m.group(1), m.group(3)))
        else:
            code.append(line)
        k += 1
    return "\n".join(code), macros


def tokens_of(text: str):
    """(token, line) pairs."""
    line = 1
    pos = 0
    for m in TOKEN.finditer(text):
        line += text.count("\n", pos, m.start())
        pos = m.start()
        yield m.group(0), line


def top_level(tokens, stop):
    """The tokens before the first of `stop` outside brackets, and the stop token (or None)."""
    depth = 0
    for i, (t, _) in enumerate(tokens):
        if t in "([":
            depth += 1
        elif t in ")]":
            depth -= 1
        elif depth == 0 and t in stop:
            return tokens[:i], t
    return tokens, None


def looks_like_parameters(inner) -> bool:
    """Whether the tokens inside a declaration's parentheses are parameters (a function) rather
    than the arguments of a direct initialisation."""
    words = [t for t, _ in inner]
    if not words:
        return True
    if words[0] in ("*", "&") or any(w in KEYWORDS_TYPE or w == "..." for w in words):
        return True
    for a, b in zip(words, words[1:]):
        if (a[0].isalpha() or a[0] == "_") and (b[0].isalpha() or b[0] == "_") and a != "new":
            return True
        if (a[0].isalpha() or a[0] == "_" or a == ">") and b in ("*", "&", "&&") and len(words) > 2:
            return True
    return False


def declared(stmt, local: bool):
    """For a statement (tokens up to, not including, its `;` or initialising `{`): the names and
    lines of the mutable variables it declares, or [] when it declares none (a function, a type,
    a constant ...)."""
    if not stmt:
        return []
    words = [t for t, _ in stmt]
    if words[0] in SKIP_FIRST or "operator" in words:
        return []
    if words[0] == "extern" and "=" not in words:
        return []
    if "thread_local" in words:
        return []
    if local and "static" not in words[:4]:
        return []
    if words[0] in CLASS_HEADS and len(words) <= 3 and "=" not in words:
        return []  # a forward declaration
    decl, stop = top_level(stmt, {"=", "{"})
    # A parenthesised name (a pointer to a function), or a function declaration?
    dwords = [t for t, _ in decl]
    if "(" in dwords:
        first = dwords.index("(")
        if first + 1 < len(dwords) and dwords[first + 1] in ("*", "&", "::") and ")" in dwords:
            pass  # int (*g_handler)(int): a variable
        elif first <= 1 or dwords[first - 1] in ("::",) and first <= 3:
            return []  # MACRO(...) or Class::Class(...): a call or a constructor, not a variable
        elif first + 1 < len(dwords) and dwords[first - 1] in ("alignas", "decltype", "__attribute__"):
            pass
        else:
            depth = 0
            inner = []
            for t in decl[first + 1:]:
                if t[0] == "(":
                    depth += 1
                elif t[0] == ")":
                    if depth == 0:
                        break
                    depth -= 1
                inner.append(t)
            if looks_like_parameters(inner):
                return []
    if "constexpr" in dwords or "consteval" in dwords or "constinit" in dwords and "const" in dwords:
        return []
    # const: of the object itself, i.e. after the last pointer or reference, or anywhere when there
    # is none.
    stars = [i for i, w in enumerate(dwords) if w in ("*", "&")]
    if "const" in (dwords[stars[-1] + 1:] if stars else dwords):
        return []
    if stars and dwords[stars[-1]] == "&":
        return []  # a reference: whatever it names is counted where it is defined
    # The declarators: split at top-level commas (outside <> too).
    names = []
    depth = 0
    angle = 0
    current = []
    for t, line in decl + [(",", 0)]:
        if t in "([{":
            depth += 1
        elif t in ")]}":
            depth -= 1
        elif t == "<":
            angle += 1
        elif t == ">":
            angle = max(0, angle - 1)
        if t == "," and depth == 0 and angle == 0:
            ids = [(w, ln) for w, ln in current if w[0].isalpha() or w[0] == "_"]
            ids = [(w, ln) for w, ln in ids if w not in ("static", "inline", "mutable", "volatile",
                                                         "unsigned", "signed", "struct", "class", "enum",
                                                         "alignas", "maybe_unused", "nodiscard")]
            if ids:
                name, ln = ids[-1]
                cw = [w for w, _ in current]
                if "(" in cw and cw.index("(") + 1 < len(cw) and cw[cw.index("(") + 1] in ("*", "&"):
                    # int (*name)(int): the name inside the parentheses.
                    inner = [(w, l2) for w, l2 in current[cw.index("(") + 1:] if w[0].isalpha() or w[0] == "_"]
                    if inner:
                        name, ln = inner[0]
                # The name before an array bound, not a constant inside it.
                elif "[" in cw:
                    head = current[:[w for w, _ in current].index("[")]
                    hid = [(w, l2) for w, l2 in head if w[0].isalpha() or w[0] == "_"]
                    if hid:
                        name, ln = hid[-1]
                words_here = [w for w, _ in current]
                at = max(i for i, w in enumerate(words_here) if w == name)
                if at == 0 or words_here[at - 1] != "::":
                    names.append((name, ln))  # Class::name: counted at its declaration in the class
            current = []
            continue
        current.append((t, line))
    if names and len(names[0]) and len([w for w in dwords if w[0].isalpha() or w[0] == "_"]) < 2 and stop is None:
        return []  # a lone word: a macro call or a label, not a declaration
    return names


def scan(path: pathlib.Path, rel: str):
    text, macros = strip(path.read_text(encoding="utf-8", errors="replace"))
    found = []

    def run(toks, start_scope):
        # Scope kinds: 'ns' (namespace or extern "C"), 'class', 'fn' (a function or a block in
        # one), 'init' (an initialiser: nothing in it is a declaration of its own).
        stack = [start_scope]
        saved = []  # the statements a class body interrupts: struct X { ... } name;
        stmt = []
        after_class = None  # the scope stack depth whose class body just closed
        skip_to = -1
        for i, (t, line) in enumerate(toks):
            if i < skip_to:
                continue
            scope = stack[-1]
            if (scope in ("ns", "class") and not stmt and MACRO_CALL.match(t) and i + 1 < len(toks)
                    and toks[i + 1][0] == "("):
                # A macro invoked at namespace or class scope (IMPLEMENT_DYNAMIC(...), often without
                # its ;): not a declaration, and what follows starts a statement of its own.
                depth = 0
                j = i + 1
                while j < len(toks):
                    depth += 1 if toks[j][0] == "(" else -1 if toks[j][0] == ")" else 0
                    j += 1
                    if depth == 0:
                        break
                skip_to = j + 1 if j < len(toks) and toks[j][0] == ";" else j
                continue
            if t == "{":
                words = [w for w, _ in stmt]
                if scope in ("ns", "fn") and i > 0 and toks[i - 1][0] in (")", "]", "mutable") and \
                        top_level(stmt, {"="})[1] == "=":
                    # x = [...](...) { ...: the body of a lambda that initialises a variable.
                    if scope == "ns" or "static" in words[:4]:
                        for name, ln in declared(stmt, local=scope == "fn"):
                            found.append((rel, ln, name))
                    stack.append("fn")
                    stmt = []
                    continue
                if scope == "init" and i > 0 and toks[i - 1][0] in (")", "]", "mutable"):
                    stack.append("fn")  # a lambda's body inside an initialiser
                    stmt = []
                    continue
                if scope == "init":
                    stack.append("init")
                elif scope in ("ns", "class"):
                    if words and (words[0] == "namespace" or (words[0] == "extern" and len(words) <= 2)
                                  or words[:2] == ["inline", "namespace"]):
                        stack.append("ns")
                        stmt = []
                        continue
                    decl, stop = top_level(stmt, {"="})
                    heads = [w for w in words if w in CLASS_HEADS]
                    has_paren = "(" in [w for w, _ in decl]
                    if stop == "=":
                        kind = "init"
                    elif heads and not has_paren and words.index(heads[0]) <= words.index(words[-1]):
                        kind = "class"
                    elif has_paren or "->" in words or "requires" in words:
                        kind = "fn"
                    else:
                        kind = "init"  # Type name{...}
                    if kind == "init":
                        for name, ln in declared(stmt, local=False) if scope == "ns" else (
                                declared(stmt, local=False) if "static" in words else []):
                            found.append((rel, ln, name))
                        stack.append("init")
                        stmt = [("<init>", line)]
                        continue
                    stack.append(kind)
                    if kind == "class":
                        saved.append(stmt + [("<body>", line)])
                        stmt = []
                        continue
                    stmt = []
                    continue
                else:  # fn
                    if words and words[0] == "static" and "(" not in words[:1]:
                        decl, stop = top_level(stmt, {"="})
                        if stop != "=" and "(" not in [w for w, _ in decl]:
                            for name, ln in declared(stmt, local=True):
                                found.append((rel, ln, name))
                            stack.append("init")
                            stmt = [("<init>", line)]
                            continue
                    if words and words[0] == "static" and "=" in words:
                        for name, ln in declared(stmt, local=True):
                            found.append((rel, ln, name))
                        stack.append("init")
                        stmt = [("<init>", line)]
                        continue
                    stack.append("fn")
                    stmt = []
                    continue
            if t == "}":
                closed = stack.pop() if len(stack) > 1 else stack[0]
                if closed == "class":
                    stmt = saved.pop() + [("<end>", line)]
                    continue  # the statement goes on: struct {...} name;
                if closed == "init":
                    if stack[-1] == "init":
                        continue
                    continue  # the statement goes on to its ;
                stmt = []
                continue
            if stack[-1] == "init":
                continue
            if t == ";":
                depth = sum(1 if w in "([" else -1 if w in ")]" else 0 for w, _ in stmt)
                if depth > 0:
                    stmt.append((t, line))  # for (;;)
                    continue
                scope = stack[-1]
                words = [w for w, _ in stmt]
                if "<init>" in words:
                    pass  # counted at its opening brace
                elif "<body>" in words:
                    # struct X { ... } g_x;: the declarators after the body.
                    tail = stmt[words.index("<end>") + 1:] if "<end>" in words else []
                    head = [p for p in stmt[:words.index("<body>")]]
                    if tail and scope == "ns" or (tail and "static" in words[:2]):
                        const = "const" in [w for w, _ in head] or "constexpr" in [w for w, _ in head]
                        if not const and "typedef" not in words:
                            for name, ln in declared([("int", line)] + tail, local=False):
                                found.append((rel, ln, name))
                elif scope == "ns":
                    for name, ln in declared(stmt, local=False):
                        found.append((rel, ln, name))
                elif scope == "class":
                    if words and words[0] == "static" or words[:2] == ["inline", "static"]:
                        for name, ln in declared(stmt, local=False):
                            found.append((rel, ln, name))
                elif scope == "fn":
                    if words and (words[0] == "static" or words[:2] in (["inline", "static"],)):
                        for name, ln in declared(stmt, local=True):
                            found.append((rel, ln, name))
                stmt = []
                continue
            if t == ":" and stack[-1] == "class" and stmt and stmt[-1][0] in ("public", "private", "protected", "signals", "slots"):
                stmt = []
                continue
            if stack[-1] == "fn" and t == ":" and len(stmt) == 1 and stmt[0][0] not in ("public",):
                stmt = []  # a label
                continue
            stmt.append((t, line))

    run(list(tokens_of(text)), "ns")
    # Out-of-class definitions of static data members were counted at their declaration.
    found = [(f, ln, name) for f, ln, name in found]
    for line, name, body in macros:
        toks = [(t, line) for t, _ in tokens_of(body)]
        before = len(found)
        run(toks, "fn")
        # A variable a macro declares is named by the macro.
        found[before:] = [(f, line, name + "()") for f, _, _ in found[before:]]
    return found


def main() -> int:
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    list_only = "--list-only" in sys.argv
    root = pathlib.Path(args[0] if args else ".")
    found = []
    for folder in FOLDERS:
        top = root / folder
        if not top.is_dir():
            continue
        for path in sorted(top.rglob("*")):
            if path.suffix in (".h", ".cpp") and path.is_file():
                found += scan(path, path.relative_to(root).as_posix())
    for rel, line, name in found:
        print(f"{rel}:{line} {name}")
    print(f"{len(found)} mutable process-wide variable(s)")
    return 0 if list_only or not found else 1


if __name__ == "__main__":
    sys.exit(main())
