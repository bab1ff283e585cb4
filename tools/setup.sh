#!/usr/bin/env bash
# Installs what the project needs on Debian 12 (as root, only when a package is missing: on a
# machine already set up it runs no apt command), configures and builds, then either starts the
# program (run: builds the program and what it ships, no test) or runs the whole test suite (test:
# builds everything). Arguments after "run" go to the program, after "test" to ctest (-R pattern
# ...). VIMCO_BUILD_DIR names the build folder, VIMCO_JOBS caps the parallel build and test jobs
# (default: every core).
set -euo pipefail

what="${1:-run}"
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${VIMCO_BUILD_DIR:-$here/build}"
case "$what" in
  run|test) ;;
  *) echo "usage: $0 run|test" >&2; exit 2 ;;
esac

# Real package names only (no virtual ones: dpkg never reports a virtual package installed, so one
# here would start apt at every run); tests/install/check_setup_packages.sh checks them.
packages=(
  build-essential cmake ninja-build pkg-config ccache
  qt6-base-dev qt6-base-dev-tools qt6-serialport-dev
  libusb-1.0-0-dev libsqlite3-dev sqlite3 mdbtools-dev
  fonts-liberation fonts-dejavu-core
  libgtest-dev libgmock-dev
  xvfb xauth poppler-utils xdotool x11-apps desktop-file-utils libxcb1-dev
  file
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ "${#missing[@]}" -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq "${missing[@]}"
fi

jobs="${VIMCO_JOBS:-$(nproc)}"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
if [ "$what" = run ]; then
  cmake --build "$build" -j "$jobs" --target vimco_deliverables
else
  cmake --build "$build" -j "$jobs"
fi

case "$what" in
  run)
    cd "$here"
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
      exec xvfb-run -a "$build/app/Vimco" "${@:2}"
    fi
    exec "$build/app/Vimco" "${@:2}"
    ;;
  test)
    export QT_QPA_PLATFORM=offscreen
    cd "$build"
    exec ctest --output-on-failure -j "$jobs" --timeout 300 "${@:2}"
    ;;
esac
