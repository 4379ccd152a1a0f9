#!/usr/bin/env bash
# Start-up, memory and idle CPU of every program in a real window (under Xvfb).
# Usage: bench/startup.sh [BUILD_DIR] [RUNS]   (BUILD_DIR: a build with the tests on)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build/test-normal}"
runs="${2:-10}"
cmake --build "$build" --target first_frame_probe >/dev/null
probe=$(find "$build/bench" -name 'libfirst_frame_probe.so' | head -n 1)

display=""
for n in $(seq 120 160); do
    if [[ ! -e /tmp/.X11-unix/X$n && ! -e /tmp/.X$n-lock ]]; then display=":$n"; break; fi
done
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true' EXIT
sleep 0.5
export DISPLAY="$display" SDL_AUDIODRIVER=dummy

cd "$build"
printf '%-10s %10s %10s %12s\n' program first-ms rss-MiB idle-cpu-%
while read -r program; do
    [[ -x "./$program" ]] || continue
    times=()
    for _ in $(seq "$runs"); do
        t=$(FIRST_FRAME_PROBE_EXIT=1 LD_PRELOAD="$probe" "./$program" 2>&1 >/dev/null | awk '/first-frame-ms/ {print $2}')
        times+=("$t")
    done
    median=$(printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}')
    "./$program" >/dev/null 2>&1 &
    pid=$!
    sleep 2
    rss=$(awk '/VmRSS/ {printf "%.1f", $2/1024}' "/proc/$pid/status")
    ticks0=$(awk '{print $14+$15}' "/proc/$pid/stat")
    sleep 5
    ticks1=$(awk '{print $14+$15}' "/proc/$pid/stat")
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    cpu=$(awk -v a="$ticks0" -v b="$ticks1" -v hz="$(getconf CLK_TCK)" 'BEGIN {printf "%.2f", (b-a)/hz/5*100}')
    printf '%-10s %10s %10s %12s\n' "$program" "$median" "$rss" "$cpu"
done < <(source "$root/tools/deps.sh" && games_program_names "$build")
