#!/usr/bin/env bash
# Whole-program figures of the editor against their floors, measured in the
# same run, off-screen or on a real X server (one Xvfb for the whole run):
#   start-up to the first shown window, and peak memory: the editor
#     (startup_probe) against a bare Qt Widgets program with one empty window;
#   File > Open ROM of a 1 MiB image to the filled window against `cat` of it;
#   File > Save ROM of it against `cp` to a new file then `mv` over it.
# The image is synthetic, made here in a temporary folder.
#
# Usage: bench/startup.sh [build folder, default build] [runs, default 20]
#                         [offscreen or xvfb, default offscreen]
set -euo pipefail

build=${1:-build}
runs=${2:-20}
display=${3:-offscreen}
for program in "$build/bench/startup_probe" "$build/bench/bare_window"; do
    [ -x "$program" ] || { echo "missing $program: build the bench targets first" >&2; exit 1; }
done

case $display in
    offscreen) export QT_QPA_PLATFORM=offscreen ;;
    xvfb)
        # The script runs again inside the X server, which lives as long as it.
        if [ -z "${QUORVEX_IN_XVFB:-}" ]; then
            command -v xvfb-run > /dev/null || { echo "missing xvfb-run: install xvfb" >&2; exit 1; }
            exec env QUORVEX_IN_XVFB=1 xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$build" "$runs" xvfb
        fi
        export QT_QPA_PLATFORM=xcb ;;
    *) echo "unknown display $display: offscreen or xvfb" >&2; exit 1 ;;
esac
export LC_ALL=C # a decimal point in $EPOCHREALTIME
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
rom=$folder/rom.gb
head -c 1048576 /dev/zero > "$rom"
printf 'R' | dd of="$rom" bs=1 seek=$((0x13C)) conv=notrunc status=none

# Milliseconds since a time taken from $EPOCHREALTIME.
since() { awk -v a="$1" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.3f", (b - a) * 1000 }'; }
# The value of key=... in a line of figures.
field() { sed -n "s/.*\\<$1=\\([0-9.]*\\).*/\\1/p" <<< "$2"; }
median() { sort -g | awk '{ v[NR] = $1 } END { printf "%.2f", NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

declare -A samples
add() { samples[$1]+="$2"$'\n'; }

# One run of each first, for the page cache and the font cache.
"$build/bench/bare_window" > /dev/null 2>&1
"$build/bench/startup_probe" "$rom" > /dev/null 2>&1

for ((run = 0; run < runs; run++)); do
    start=$EPOCHREALTIME
    line=$(QUORVEX_T0=$start "$build/bench/bare_window" 2> /dev/null)
    add bare_total "$(since "$start")"
    add bare_startup "$(field startup_ms "$line")"
    add bare_rss "$(field maxrss_kb "$line")"

    start=$EPOCHREALTIME
    line=$(QUORVEX_T0=$start "$build/bench/startup_probe" 2> /dev/null)
    add editor_total "$(since "$start")"
    add editor_startup "$(field startup_ms "$line")"
    add editor_rss "$(field maxrss_kb "$line")"

    line=$(QUORVEX_T0=$EPOCHREALTIME "$build/bench/startup_probe" "$rom" 2> /dev/null)
    for key in open_ms load_ms save_ms maxrss_kb; do
        add "rom_$key" "$(field $key "$line")"
    done

    start=$EPOCHREALTIME
    cat "$rom" > /dev/null
    add cat "$(since "$start")"

    start=$EPOCHREALTIME
    cp "$rom" "$rom.new" && mv "$rom.new" "$rom"
    add cpmv "$(since "$start")"
done

m() { printf '%s' "${samples[$1]}" | median; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2fx", a / b }'; }

echo "$(nproc) CPUs, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//'), $display, $runs runs, medians"
printf '%-46s %10s %10s %8s\n' "" "editor" "floor" "ratio"
row() { printf '%-46s %10s %10s %8s\n' "$1" "$2" "$3" "$(ratio "$2" "$3")"; }
row "start-up to the shown window (ms)"            "$(m editor_startup)" "$(m bare_startup)"
row "whole run, start to exit (ms)"                "$(m editor_total)"   "$(m bare_total)"
row "peak memory, start-up only (KiB)"             "$(m editor_rss)"     "$(m bare_rss)"
row "peak memory, with open and save (KiB)"        "$(m rom_maxrss_kb)"  "$(m bare_rss)"
row "Open 1 MiB, command to filled window (ms)"    "$(m rom_open_ms)"    "$(m cat)"
row "  of it, dialog confirmed to filled (ms)"     "$(m rom_load_ms)"    "$(m cat)"
row "Save 1 MiB, command to confirmation (ms)"     "$(m rom_save_ms)"    "$(m cpmv)"
echo "floors: a bare Qt window; cat of the file; cp to a new file then mv over it"
