#!/bin/sh
# Cross-builds the Windows programs and bwcc.dll in build-win/ and runs their
# end-to-end tests under Wine (a throwaway prefix, Xvfb on a free display).
# Installs what it needs when it is missing (tools/install-deps.sh).
#
#   tools/test-windows.sh [-k PATTERN]...
#
# The screenshot of the last test is left in build-win/wvesk.png.
set -eu

cd "$(dirname "$0")/.."
root=$(pwd)
build=$root/build-win

bash tools/install-deps.sh windows

start=$(date +%s)
cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DVESK_WERROR=ON >/dev/null
ninja -C "$build"
cmake -S tests/win/probe -B "$build/tests-win" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" >/dev/null
ninja -C "$build/tests-win"
cmake -S tests/winsetup/server -B "$build/tests-winsetup" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" >/dev/null
ninja -C "$build/tests-winsetup"
echo "test-windows: built in $(( $(date +%s) - start )) s"

python3 tests/win/run_tests.py --build "$build" --probe "$build/tests-win/vprobe.exe" \
    --screenshot "$build/wvesk.png" "$@"
python3 tests/winsetup/run_tests.py --build "$build" --probe "$build/tests-win/vprobe.exe" \
    --server "$build/tests-winsetup/progman.exe" "$@"
