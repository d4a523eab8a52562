#!/usr/bin/env bash
# Builds the desktop, installs it into its home directory ($VESK, or
# ~/vesk when unset) and starts it in this terminal.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/install-deps.sh" run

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
unset VESK
exec "$home/vesk.exe"
