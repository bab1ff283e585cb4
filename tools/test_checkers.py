#!/usr/bin/env python3
"""Tests of the source checkers on small made-up trees: check_layers.py (the Y of the layers) and
check_globals.py (mutable variables that live as long as the process)."""
import contextlib
import io
import pathlib
import sys
import tempfile
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import check_globals  # noqa: E402
import check_layers  # noqa: E402


def run(module, root: pathlib.Path, extra_args=()):
    """The exit code and printed lines of a checker's main on a tree."""
    out = io.StringIO()
    argv = sys.argv
    sys.argv = ["check", str(root), *extra_args]
    try:
        with contextlib.redirect_stdout(out):
            code = module.main()
    finally:
        sys.argv = argv
    return code, out.getvalue().splitlines()


class Tree:
    def __init__(self, files: dict):
        self.dir = tempfile.TemporaryDirectory()
        self.root = pathlib.Path(self.dir.name)
        for name, text in files.items():
            path = self.root / name
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text, encoding="utf-8")

    def __enter__(self):
        return self.root

    def __exit__(self, *exc):
        self.dir.cleanup()


class LayersTest(unittest.TestCase):
    def test_the_y(self):
        # (file, included folder, allowed)
        cases = [
            ("core/a.h", "platform", True),
            ("core/a.h", "device-link", False),
            ("device-link/a.h", "core", True),
            ("adapters/a.h", "platform", True),
            ("session/a.cpp", "adapters", True),
            ("session/a.cpp", "binding", False),
            ("binding/a.cpp", "device-link", True),
            ("binding/a.cpp", "ui-klt", False),
            ("binding/a.cpp", "pages", False),
            ("ui-klt/a.cpp", "core", True),
            ("ui-klt/a.cpp", "device-link", False),
            ("ui-klt/a.cpp", "session", False),
            ("pages-zrv/a.cpp", "ui-klt", True),
            ("pages-zrv/a.cpp", "adapters", False),
            ("pages-zrv/a.cpp", "binding", False),
            ("pages/a.cpp", "binding", True),
            ("pages/a.cpp", "pages-zrv", True),
            ("pages/a.cpp", "device-link", True),
            ("pages/a.cpp", "app", False),
            ("app/a.cpp", "session", True),
            ("app/a.cpp", "pages", True),
            ("platform/a.cpp", "core", False),
        ]
        for file, folder, allowed in cases:
            with self.subTest(file=file, folder=folder):
                with Tree({file: f'// x\n#include "{folder}/X.h"\n'}) as root:
                    code, lines = run(check_layers, root)
                    if allowed:
                        self.assertEqual(code, 0, lines)
                    else:
                        self.assertEqual(code, 1)
                        self.assertEqual(lines[0], f"{file}:2: includes {folder}/ from {file.split('/')[0]}/")

    def test_relative_includes_and_other_folders(self):
        files = {
            "ui-klt/deep/a.cpp": '#include "../../session/S.h"\n#include "../b.h"\n',
            "session/a.cpp": '#include <binding/B.h>\n#include "tests/support/T.h"\n#include "A.h"\n',
        }
        with Tree(files) as root:
            code, lines = run(check_layers, root)
        self.assertEqual(code, 1)
        self.assertEqual(lines[:-1], ["ui-klt/deep/a.cpp:1: includes session/ from ui-klt/"])


class GlobalsTest(unittest.TestCase):
    SOURCE = """\
#include "x.h"
#define NAMED(x) static int s_##x = 0;
int g_plain = 0;
static int s_file;
const int kConst = 1;
constexpr int kAlsoConst = 2;
static const char* const kNames[] = {"a", "b"};
const char* g_pointerToConst = "x";
thread_local int t_outcome = 0;
extern int g_declared;
std::atomic<int> g_atomic{1};
std::map<int, int> g_map, g_other;
int (*g_handler)(int) = nullptr;
void function(int a, int b);
CString MakeText(const char* text);
CString g_text("direct");
IMPLEMENT_DYNAMIC(CPage, CBase)
namespace {
int g_hidden = 3;
struct Table { int a; } g_table;
struct Layout { int a; };
const Layout kLayout{1};
}
namespace outer::inner {
std::vector<int> g_list = {1, 2};
}
class CFoo
{
public:
    static int s_count;
    static const int kMax = 3;
    static constexpr int kMin = 1;
    static void Function();
    static inline std::atomic<bool> s_flag{false};
    int m_member = 0;
    void Method() { static int calls = 0; ++calls; }
};
int CFoo::s_count = 0;
CFoo& Instance()
{
    static CFoo foo;
    static const CFoo constant;
    static constexpr int limit = 5;
    thread_local static int perThread = 0;
    for (int i = 0; i < 3; ++i) {
        static int inLoop; auto lambda = [] { static int inLambda = 0; return inLambda; };
    }
    static const auto table = [] { static int inInitialiser = 0; return ++inInitialiser; }();
    static_assert(true);
    return foo;
}
"""
    EXPECTED = [
        "g_plain", "s_file", "g_pointerToConst", "g_atomic", "g_map", "g_other", "g_handler", "g_text",
        "g_hidden", "g_table", "g_list", "s_count", "s_flag", "calls", "foo", "inLoop", "inLambda", "inInitialiser", "NAMED()",
    ]

    def test_finds_each_mutable_variable_once(self):
        with Tree({"session/a.cpp": self.SOURCE}) as root:
            code, lines = run(check_globals, root)
        self.assertEqual(code, 1)
        names = [line.split(" ")[1] for line in lines[:-1]]
        self.assertEqual(sorted(names), sorted(self.EXPECTED))
        self.assertIn("session/a.cpp:3 g_plain", lines)
        self.assertIn("session/a.cpp:41 foo", lines)
        self.assertEqual(lines[-1], f"{len(self.EXPECTED)} mutable process-wide variable(s)")

    def test_every_one_fails_and_folders_outside_are_not_read(self):
        files = {"ui-klt/b.cpp": "int g_window = 0;\nthread_local int t_window = 0;\n",
                 "pages/c.cpp": "namespace { std::map<int, int> g_registry; }\n", "app/c.cpp": "int g_app = 0;\n",
                 "platform/d.cpp": "int g_platform = 0;\n"}
        with Tree(files) as root:
            code, lines = run(check_globals, root)
            self.assertEqual(code, 1)
            self.assertEqual(lines, [
                "ui-klt/b.cpp:1 g_window",
                "pages/c.cpp:1 g_registry",
                "2 mutable process-wide variable(s)",
            ])
            code, listed = run(check_globals, root, ["--list-only"])
        self.assertEqual(code, 0, "--list-only only lists")
        self.assertEqual(listed, lines)

    def test_a_clean_tree_passes(self):
        with Tree({"binding/a.cpp": "constexpr int k = 1;\nthread_local int t = 0;\nvoid f() { int local = 0; }\n"}) as root:
            code, lines = run(check_globals, root)
        self.assertEqual(code, 0, lines)


if __name__ == "__main__":
    unittest.main()
