#!/usr/bin/env bash
# Installs what the project needs on Debian 12 (as root), configures and builds it, then either
# starts the program (run) or runs the whole test suite (test). Arguments after "run" go to the
# program, after "test" to ctest (-R pattern ...). VIMCO_BUILD_DIR names the build folder,
# VIMCO_JOBS caps the parallel build and test jobs (default: every core).
set -euo pipefail

what="${1:-run}"
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${VIMCO_BUILD_DIR:-$here/build}"

packages=(
  build-essential cmake ninja-build pkg-config ccache
  qt6-base-dev qt6-base-dev-tools libqt6serialport6-dev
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
cmake --build "$build" -j "$jobs"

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
    ctest --output-on-failure -j "$jobs" --timeout 300 "${@:2}"
    ;;
  *)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac
