#!/usr/bin/env bash
# Every package tools/setup.sh names is a real package that dpkg reports installed on this machine
# (the suite runs on a machine the script set up). A virtual name (one another package provides)
# is never reported installed, so the script would run apt-get at every start for it.
# usage: check_setup_packages.sh <tools/setup.sh>
set -euo pipefail
script="$1"

command -v dpkg-query >/dev/null || { echo "SKIP: no dpkg-query (not a Debian system)"; exit 77; }

# The script's list, read as the script itself reads it (the lines "packages=(" to ")").
list="$(sed -n '/^packages=(/,/^)/p' "$script")"
[ -n "$list" ] || { echo "FAIL: no packages=( ... ) list in $script" >&2; exit 1; }
eval "$list"
[ "${#packages[@]}" -gt 0 ] || { echo "FAIL: the list in $script is empty" >&2; exit 1; }

bad=0
for p in "${packages[@]}"; do
  status="$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)"
  if [ "$status" != "install ok installed" ]; then
    echo "FAIL: $p is not an installed package (dpkg-query: '${status:-unknown}'): a virtual name, or one the set-up did not install" >&2
    bad=1
  fi
done
[ "$bad" = 0 ] || exit 1
echo "all ${#packages[@]} packages of $script are installed packages"
