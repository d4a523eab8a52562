#!/usr/bin/env bash
# Builds both worlds and runs every test: the native tests, the same again
# under AddressSanitizer and UBSan, and the Windows programs under Wine.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash tools/install-deps.sh test
jobs=$(nproc)

# Each unit-test binary once more in a single process, its tests in a
# shuffled order: a test that leans on what another left behind fails here
# (the seed is printed to repeat it). The end-to-end binaries run real
# programs and are left to ctest.
shuffled() {
  local t
  for t in "$1"/tests/*/*_tests; do
    case "$t" in *_e2e_tests) continue ;; esac
    "$t" --gtest_shuffle --gtest_brief=1 >"$1/shuffled.log" 2>&1 || {
      cat "$1/shuffled.log"
      echo "The shuffled run of $t failed."
      return 1
    }
  done
}

cmake -S . -B build -G Ninja -DVESK_WERROR=ON >/dev/null
ninja -C build
ctest --test-dir build -j "$jobs" --output-on-failure
shuffled build

cmake -S . -B build-asan -G Ninja -DVESK_WERROR=ON -DVESK_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug >/dev/null
ninja -C build-asan
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir build-asan -j "$jobs" --output-on-failure
shuffled build-asan
unset ASAN_OPTIONS UBSAN_OPTIONS

bash tools/test-windows.sh
# Both worlds are built now: the diskettes can be laid out.
ninja -C build distribution
echo "All tests passed."
