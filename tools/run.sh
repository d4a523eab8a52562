#!/usr/bin/env bash
# Builds the desktop, installs it into its home directory ($VESK, or
# ~/vesk when unset) and starts it in this terminal.
#   tools/run.sh             the desktop and vcom, its command interpreter
#   tools/run.sh --windows   also Wine and the cross compiler, and wvesk.exe
#                            and bwcc.dll into the home directory, so the
#                            sample entry "Vesk for Windows" runs
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
windows=no
case "${1:-}" in
  "") ;;
  --windows) windows=yes ;;
  *) echo "usage: tools/run.sh [--windows]" >&2; exit 2 ;;
esac
bash "$root/tools/install-deps.sh" run
[ "$windows" = yes ] && bash "$root/tools/install-deps.sh" windows

build="$root/build-run"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVESK_TESTS=OFF >/dev/null
ninja -C "$build" vesk vcom vesk_help >/dev/null

home="${VESK:-$HOME/vesk}"
mkdir -p "$home"
# The desktop keeps its files (vesk.cfg and the rest) next to vesk.exe;
# vcom, the command interpreter, runs the programs it launches.
install -m 755 "$build/desktop/vesk" "$home/vesk.exe"
install -m 755 "$build/platform/vcom/vcom" "$home/vcom"
install -m 644 "$build/desktop/vesk.hlp" "$home/vesk.hlp"
# The guided tour the sample configuration opens; a copy the user edited stays.
[ -e "$home/vesk.doc" ] || install -m 644 "$root/distribution/vesk.doc" "$home/vesk.doc"
if [ "$windows" = yes ]; then
  # The Windows programs are PE files, cross-built; `win` runs them under
  # Wine in a prefix of the desktop's own ($home/.wine).
  wbuild="$root/build-run-win"
  cmake -S "$root" -B "$wbuild" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" >/dev/null
  ninja -C "$wbuild" wvesk bwcc >/dev/null
  install -m 755 "$wbuild/winfiles/wvesk.exe" "$home/wvesk.exe"
  install -m 644 "$wbuild/platform/bwcc/bwcc.dll" "$home/bwcc.dll"
fi
unset VESK
exec "$home/vesk.exe"
