#!/usr/bin/env bash
# Runs the whole test suite three times in a row, each with twice as many jobs as the machine has
# cores, while another load keeps every core busy; then names every test that failed in any run.
# Run by hand on a built tree (it builds nothing):
#
#     bash tools/load_check.sh [extra ctest arguments]      # e.g. -R Shell
#
# The build is VIMCO_BUILD_DIR (default build/). VIMCO_LOAD_RUNS changes the number of runs. On a
# machine shared with others, run it under nice. Exit status 0 when no test failed in any run.
set -uo pipefail

here="$(cd "$(dirname "$0")/.." && pwd)"
build="${VIMCO_BUILD_DIR:-$here/build}"
runs="${VIMCO_LOAD_RUNS:-3}"
cores="$(nproc)"
jobs=$((2 * cores))

if [ ! -f "$build/CTestTestfile.cmake" ]; then
  echo "load_check: no built tree in $build (build it first, or set VIMCO_BUILD_DIR)" >&2
  exit 2
fi

logs="$(mktemp -d)"
load=()
suite=""
stop_load() {
  for pid in "${load[@]}" $suite; do
    kill "$pid" 2>/dev/null
  done
  wait 2>/dev/null
}
trap stop_load EXIT
trap 'stop_load; exit 130' INT TERM

# The other load: one busy loop per core, for as long as the runs last.
for _ in $(seq "$cores"); do
  ( while :; do :; done ) &
  load+=("$!")
done

echo "load_check: $runs runs of the suite at -j$jobs on $cores cores, with $cores busy loops beside it"
declare -A failedIn=()
total_failed=0
for run in $(seq "$runs"); do
  start=$(date +%s)
  rm -f "$build/Testing/Temporary/LastTestsFailed.log"
  # In the background and waited for, so an interruption stops it at once.
  (cd "$build" && exec env QT_QPA_PLATFORM=offscreen ctest -j "$jobs" --timeout 300 --output-on-failure "$@") \
    >"$logs/run$run.log" 2>&1 &
  suite=$!
  wait "$suite"
  status=$?
  suite=""
  seconds=$(( $(date +%s) - start ))
  summary="$(grep -E '^[0-9]+% tests passed' "$logs/run$run.log" | tail -1)"
  echo "run $run: ${summary:-no summary (ctest exit $status)} in ${seconds}s"
  # The slowest test of the run, and every test over a minute (none should be).
  times="$(sed -nE 's/.*Test +#[0-9]+: ([^ ]+) .* ([0-9]+\.[0-9]+) sec.*/\2 \1/p' "$logs/run$run.log" | sort -rn)"
  [ -n "$times" ] && echo "  slowest: $(head -1 <<<"$times" | awk '{print $2 " " $1 " s"}')"
  awk '$1 > 60 {print "  over 60 s: " $2 " " $1 " s"}' <<<"$times"
  if [ -f "$build/Testing/Temporary/LastTestsFailed.log" ]; then
    while IFS=: read -r _ name; do
      [ -n "$name" ] || continue
      failedIn["$name"]="${failedIn[$name]:-}$run "
      total_failed=$((total_failed + 1))
      echo "  failed: $name"
    done <"$build/Testing/Temporary/LastTestsFailed.log"
  elif [ "$status" -ne 0 ]; then
    failedIn["(ctest itself, exit $status)"]="$run "
    total_failed=$((total_failed + 1))
  fi
done

if [ "${#failedIn[@]}" -eq 0 ]; then
  echo "load_check: no test failed in $runs runs"
  rm -rf "$logs"
  exit 0
fi
echo "load_check: ${#failedIn[@]} tests failed at least once ($total_failed failures); the runs' output is in $logs"
for name in "${!failedIn[@]}"; do
  echo "  $name (run ${failedIn[$name]% })"
done
exit 1
