#!/bin/sh
# The Windows programs under Wine against their peers: wvesk's tree copy
# against cp -r, wseekr's search against find -name. Builds build-win/ as
# tools/test-windows.sh does (which installs what is missing), then prints
# the figures. Arguments go to bench/windows_bench.py (see its --help).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-win
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" >/dev/null
ninja -C "$build" >/dev/null
cmake -S "$root/tests/win/probe" -B "$build/tests-win" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" >/dev/null
ninja -C "$build/tests-win" >/dev/null
exec python3 "$root/bench/windows_bench.py" --build "$build" --probe "$build/tests-win/vprobe.exe" "$@"
