#!/usr/bin/env bash
# Builds both worlds and runs every test: the native tests, the same again
# under AddressSanitizer and UBSan, and the Windows programs under Wine.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash tools/install-deps.sh test
jobs=$(nproc)

cmake -S . -B build -G Ninja -DVESK_WERROR=ON >/dev/null
ninja -C build
ctest --test-dir build -j "$jobs" --output-on-failure

cmake -S . -B build-asan -G Ninja -DVESK_WERROR=ON -DVESK_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug >/dev/null
ninja -C build-asan
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan -j "$jobs" --output-on-failure

if [ -f tools/test-windows.sh ]; then
  bash tools/test-windows.sh
  # Both worlds are built now: the diskettes can be laid out.
  ninja -C build distribution
fi
echo "All tests passed."
