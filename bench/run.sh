#!/bin/sh
# Builds the release configuration and runs every benchmark, then prints
# the figures as a table. Arguments go to vesk_bench_terminal (see --help).
#   BUILD_DIR  build directory (default <repo>/build-release)
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build-release}
extra=""

created=no
[ -d "$build" ] || created=yes
mkdir -p "$build"
log=$build/configure.log
if cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >"$log" 2>&1; then
    targets="vesk_bench_terminal"
    # The desktop and the rest are measured when the tree can build them.
    for t in vesk vcom vesk_bench_vcom vesk_bench_render vesk_bench_shell; do
        if ninja -C "$build" -t targets all 2>/dev/null | grep -q "^$t:"; then
            targets="$targets $t"
        fi
    done
    # shellcheck disable=SC2086 # one word per target
    cmake --build "$build" --target $targets
else
    # An incomplete tree should not stop the comparison figures: build the
    # driver and the benchmarks on their own.
    scratch=${TMPDIR:-/tmp}/vesk-bench-scratch
    mkdir -p "$scratch"
    cp "$log" "$scratch/top-level-configure.log"
    if [ "$created" = yes ]; then rm -rf "$build"; fi
    echo "note: configuring $root failed (see $scratch/top-level-configure.log); building the benchmarks alone" >&2
    build=$scratch/build
    cat >"$scratch/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.20)
project(vesk_bench_alone LANGUAGES C CXX)
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
add_compile_options(-Wall -Wextra)
enable_testing()
find_package(GTest REQUIRED)
include(GoogleTest)
add_subdirectory($root/tests/driver tests/driver)
add_subdirectory($root/bench bench)
CMAKE
    cmake -S "$scratch" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$build" --target vesk_bench_terminal
    extra="--vesk $root/build/desktop/vesk"
fi

out=$(mktemp)
trap 'rm -f "$out"' EXIT
# shellcheck disable=SC2086
"$build/bench/vesk_bench_terminal" $extra "$@" | tee "$out"

# Other benchmark programs (Google Benchmark) print their own tables.
for b in "$build"/bench/vesk_bench_*; do
    case "$(basename "$b")" in
        vesk_bench_terminal|vesk_bench_echo) continue ;;
    esac
    if [ ! -f "$b" ] || [ ! -x "$b" ]; then continue; fi
    echo
    echo "== $(basename "$b")"
    "$b"
done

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
    }
    END {
        printf "%-18s %-6s %-8s %10s %10s %10s %5s\n", "figure", "prog", "key", "median", "min", "max", "n"
        for (i = 1; i <= nr; i++) print rows[i]
        for (i = 1; i <= nn; i++) print notes[i]
    }
' "$out"
