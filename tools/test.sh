#!/usr/bin/env bash
# Builds both worlds and runs every test: the native tests, the same again
# under AddressSanitizer and UBSan, and the Windows programs under Wine.
# The Windows part runs beside the sanitizer part (it mostly waits for
# Wine); its report follows once both are done. Each part says when it
# ended.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash tools/install-deps.sh test
bash tools/install-deps.sh windows
jobs=$(nproc)
started=$SECONDS
ended() { echo "test.sh: $1 after $((SECONDS - started)) s"; }

# Each unit-test binary once more in a single process, its tests in a
# shuffled order: a test that leans on what another left behind fails here
# (the seed is printed to repeat it). The binaries run side by side; the
# end-to-end ones run real programs and are left to ctest.
shuffled() {
  local t i failed=0
  local pids=() names=()
  for t in "$1"/tests/*/*_tests; do
    case "$t" in *_e2e_tests | */package_tests) continue ;; esac
    timeout 900 "$t" --gtest_shuffle --gtest_brief=1 --gtest_death_test_style=threadsafe >"$t.shuffled.log" 2>&1 &
    pids+=("$!")
    names+=("$t")
  done
  for i in "${!pids[@]}"; do
    wait "${pids[$i]}" && continue
    cat "${names[$i]}.shuffled.log"
    echo "The shuffled run of ${names[$i]} failed."
    failed=1
  done
  return "$failed"
}

cmake -S . -B build -G Ninja -DVESK_WERROR=ON >/dev/null
ninja -C build
ended "the native build"
ctest --test-dir build -j "$jobs" --timeout 300 --output-on-failure
shuffled build
ended "the native tests"

# The Windows programs under Wine, meanwhile. However this script ends,
# it waits for them and shows their report (Wine is never left running).
windows_log=$root/build/windows-tests.log
bash tools/test-windows.sh >"$windows_log" 2>&1 &
windows=$!
windows_done() {
  [ -n "$windows" ] || return 0
  local status=0
  wait "$windows" || status=$?
  windows=""
  cat "$windows_log"
  return "$status"
}
trap 'windows_done || true' EXIT

cmake -S . -B build-asan -G Ninja -DVESK_WERROR=ON -DVESK_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug >/dev/null
ninja -C build-asan
ended "the sanitizer build"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir build-asan -j "$jobs" --timeout 300 --output-on-failure
shuffled build-asan
unset ASAN_OPTIONS UBSAN_OPTIONS
ended "the sanitizer tests"

windows_done || {
  echo "The Windows tests failed."
  exit 1
}
ended "the Windows tests"
# Both worlds are built now: the diskettes can be laid out.
ninja -C build distribution
echo "All tests passed."
