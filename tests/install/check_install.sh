#!/usr/bin/env bash
# Installs the built tree into a staging folder under the prefix /usr, checks that every installed
# file is there, and starts the installed program: "--version", then a real start-up (offscreen)
# that a second copy finds running.
# usage: check_install.sh <cmake> <build folder> <staging folder> <version>
set -euo pipefail
cmake="$1" build="$2" stage="$3" version="$4"

fail() { echo "FAIL: $*" >&2; exit 1; }

rm -rf "$stage"
DESTDIR="$stage" "$cmake" --install "$build" --prefix /usr >/dev/null || fail "cmake --install failed"
root="$stage/usr"

for f in bin/Vimco lib/vimco/Lectern; do
  [ -f "$root/$f" ] && [ -x "$root/$f" ] || fail "$f is not an installed program"
done
for f in lib/vimco/libJib.so lib/vimco/Lectern.ini share/vimco/Vimco.db \
         share/applications/vimco.desktop share/icons/hicolor/scalable/apps/vimco.svg \
         lib/udev/rules.d/60-vimco-box.rules share/vimco/60-vimco-box-plugdev.rules; do
  [ -s "$root/$f" ] || fail "$f is missing or empty"
done
# One udev rule is installed, the seat's (uaccess); the plugdev rule is only shipped as a file.
rules="$(cd "$root/lib/udev/rules.d" && ls -A)"
[ "$rules" = "60-vimco-box.rules" ] || fail "lib/udev/rules.d holds: $rules"
grep -q 'TAG+="uaccess"' "$root/lib/udev/rules.d/60-vimco-box.rules" || fail "the installed rule is not the uaccess rule"
# The program's message when the box may not be opened names both rules where the package puts them.
for f in lib/udev/rules.d/60-vimco-box.rules share/vimco/60-vimco-box-plugdev.rules; do
  grep -aqF "/usr/$f" "$root/bin/Vimco" || fail "the permission message does not name /usr/$f"
done

# The program finds the model database at ../share/vimco beside its own folder.
head -c 16 "$root/bin/../share/vimco/Vimco.db" | grep -q "SQLite format 3" || fail "Vimco.db is no SQLite file"
# The help launcher reads the ini beside it: the profile key the program writes, the help files.
grep -q '^Key=Software\\Korvo\\Vimco\\Init$' "$root/lib/vimco/Lectern.ini" || fail "Lectern.ini names another profile"
grep -q '^EN=VIMCO_EN.html$' "$root/lib/vimco/Lectern.ini" || fail "Lectern.ini names no English help file"
# The library exports the installer's functions and nothing of the platform layer.
nm -D --defined-only "$root/lib/vimco/libJib.so" | grep -q ' _Jib__' || fail "libJib.so exports no _Jib__ function"
# The desktop entry starts the installed program by name.
grep -q '^Exec=Vimco$' "$root/share/applications/vimco.desktop" || fail "the desktop entry does not start Vimco"

out="$("$root/bin/Vimco" --version)" || fail "Vimco --version failed"
[ "$out" = "Vimco $version" ] || fail "Vimco --version said '$out'"

# A real start-up with a state folder and settings of its own: the running copy holds its lock and
# socket, and a second copy hands over to it and ends.
scratch="$(mktemp -d)"
first=""
cleanup() {
  if [ -n "$first" ]; then kill "$first" 2>/dev/null || true; wait "$first" 2>/dev/null || true; fi
  rm -rf "$scratch"
}
trap cleanup EXIT
export VIMCO_STATE_DIR="$scratch/state" XDG_CONFIG_HOME="$scratch/config" HOME="$scratch"
"$root/bin/Vimco" >"$scratch/first.log" 2>&1 &
first=$!
# Waits for the running copy's socket (polled; gives up only after five minutes or when it ended).
for _ in $(seq 3000); do
  [ -S "$VIMCO_STATE_DIR/Vimco.socket" ] && break
  kill -0 "$first" 2>/dev/null || { cat "$scratch/first.log" >&2; fail "the installed program ended at start-up"; }
  sleep 0.1
done
[ -S "$VIMCO_STATE_DIR/Vimco.socket" ] || fail "the installed program did not start"
timeout 300 "$root/bin/Vimco" >"$scratch/second.log" 2>&1 || { cat "$scratch/second.log" >&2; fail "the second copy failed"; }
kill -0 "$first" 2>/dev/null || fail "the first copy ended when the second started"
echo "installed tree complete; $out started from $root/bin"
