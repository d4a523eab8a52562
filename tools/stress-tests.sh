#!/usr/bin/env bash
# Runs the tests of a build again and again on a loaded machine, to find a
# test that only passes when the machine is idle: ctest at twice as many
# jobs as there are cores, each test up to N times until it fails, while
# busy loops (one per core) take the processors.
#
#   tools/stress-tests.sh [BUILD_DIR] [N] [ctest arguments...]
#
# BUILD_DIR is build/ by default (build-asan/ runs the sanitizer build with
# its settings), N is 10. Extra arguments go to ctest, e.g. -R HelpDesktop.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build}
repeats=${2:-10}
shift $(($# > 2 ? 2 : $#))
case "$build" in /*) ;; *) build=$root/$build ;; esac
[ -f "$build/CTestTestfile.cmake" ] || {
  echo "stress-tests: no tests in $build (build it first)" >&2
  exit 2
}
cores=$(nproc)
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

loads=()
stop_loads() {
  local p
  for p in "${loads[@]}"; do kill "$p" 2>/dev/null || true; done
}
trap stop_loads EXIT
for _ in $(seq "$cores"); do
  sh -c 'while :; do :; done' &
  loads+=("$!")
done

# The package test installs into the system: once, not side by side.
ctest --test-dir "$build" -j $((2 * cores)) --repeat until-fail:"$repeats" --output-on-failure \
  -E DebianPackage "$@"
