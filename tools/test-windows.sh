#!/bin/sh
# Cross-builds the Windows programs and bwcc.dll in build-win/ and runs their
# end-to-end tests under Wine (a throwaway prefix, Xvfb on a free display).
# Installs what it needs with apt-get when it is missing (needs root then).
#
#   tools/test-windows.sh [-k PATTERN]...
#
# The screenshot of the last test is left in build-win/wvesk.png.
set -eu

cd "$(dirname "$0")/.."
root=$(pwd)
build=$root/build-win

need=""
have_command() { command -v "$1" >/dev/null 2>&1; }
have_package() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }

have_command x86_64-w64-mingw32-g++ || need="$need g++-mingw-w64-x86-64"
have_command x86_64-w64-mingw32-windres || need="$need binutils-mingw-w64-x86-64"
have_package mingw-w64 || need="$need mingw-w64"
have_command wine || need="$need wine"
have_package wine64 || need="$need wine64"
have_package fonts-wine || need="$need fonts-wine"
have_command Xvfb || need="$need xvfb"
have_command import || need="$need imagemagick"
[ -x /usr/bin/convert ] || need="$need imagemagick"
have_command cmake || need="$need cmake"
have_command ninja || need="$need ninja-build"
have_command python3 || need="$need python3"
if [ -n "$need" ]; then
    echo "test-windows: installing$need"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q
    # shellcheck disable=SC2086
    apt-get install -y -q --no-install-recommends $need
fi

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
