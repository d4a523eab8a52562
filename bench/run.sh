#!/bin/sh
# Builds the release configuration and runs every benchmark: the desktop
# and Midnight Commander (mc) through a pseudo-terminal in the same run,
# the command interpreter's batch cycle, and the in-process drawing. Prints
# the terminal figures as a table with the desktop's ratios to mc.
# Arguments go to vesk_bench_terminal (see --help).
#   BUILD_DIR  build directory (default <repo>/build-release)
# mc is a peer to compare with, not a dependency: install it to compare
# (apt-get install mc); without it the desktop's figures stand alone.
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build-release}

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target vesk vcom vesk_bench_terminal vesk_bench_vcom vesk_bench_launch vesk_bench_render vesk_bench_shell vesk_bench_editor

out=$(mktemp)
trap 'rm -f "$out"' EXIT
"$build/bench/vesk_bench_terminal" "$@" | tee "$out"

echo
echo "== vesk_bench_vcom"
"$build/bench/vesk_bench_vcom"
echo
echo "== vesk_bench_launch"
"$build/bench/vesk_bench_launch"
echo
echo "== vesk_bench_shell"
"$build/bench/vesk_bench_shell"
echo
echo "== vesk_bench_editor"
"$build/bench/vesk_bench_editor"
echo
echo "== vesk_bench_render"
"$build/bench/vesk_bench_render"

echo
awk '
    /^(skipped|failed):/ { notes[++nn] = $0; next }
    NF >= 2 {
        key = "-"; med = "-"; mn = "-"; mx = "-"; n = "-"; more = ""
        for (i = 3; i <= NF; i++) {
            split($i, kv, "=")
            if (kv[1] == "key") key = kv[2]
            else if (kv[1] == "median") med = kv[2]
            else if (kv[1] == "min") mn = kv[2]
            else if (kv[1] == "max") mx = kv[2]
            else if (kv[1] == "n") n = kv[2]
            else more = more " " $i
        }
        rows[++nr] = sprintf("%-18s %-6s %-8s %10s %10s %10s %5s%s", $1, $2, key, med, mn, mx, n, more)
        # Medians per figure and program; the keys of a program averaged,
        # but for a lone Esc, which waits VESK_ESCDELAY for a key it may begin.
        if (med != "-" && n != "0" && key != "Esc") { sum[$1, $2] += med; count[$1, $2]++ }
        # Cursor keys alike: Down and Up in the mc panel and in a menu window.
        if (med != "-" && n != "0" && (key == "Down" || key == "Up")) { sum[$1 "_cursor", $2] += med; count[$1 "_cursor", $2]++ }
    }
    function ratio(figure, prog, peer, label) {
        if (!count[figure, prog] || !count[figure, peer]) return
        a = sum[figure, prog] / count[figure, prog]
        b = sum[figure, peer] / count[figure, peer]
        if (b > 0) printf "%-40s %10.3f %10.3f %8.2f\n", label, a, b, a / b
    }
    END {
        printf "%-18s %-6s %-8s %10s %10s %10s %5s\n", "figure", "prog", "key", "median", "min", "max", "n"
        for (i = 1; i <= nr; i++) print rows[i]
        for (i = 1; i <= nn; i++) print notes[i]
        print ""
        printf "%-40s %10s %10s %8s\n", "vesk against mc (medians)", "vesk", "mc", "ratio"
        ratio("startup_ms", "vesk", "mc", "start-up, ms")
        ratio("startup_ms", "vesk-", "mc", "restart after a program (vesk -), ms")
        ratio("startup_bytes", "vesk", "mc", "bytes of the first frame")
        ratio("key_last_byte_ms", "vesk", "mc", "key to last byte, ms (keys but Esc)")
        ratio("key_bytes", "vesk", "mc", "bytes per key (keys but Esc)")
        ratio("key_bytes_cursor", "vesk", "mc", "bytes per cursor key (Down, Up)")
        ratio("cycle_ms", "vesk", "mc", "command run and back, ms")
    }
' "$out"
