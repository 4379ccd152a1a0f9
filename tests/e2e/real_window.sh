#!/usr/bin/env bash
# The real-window suite: every program of the build's generated list (programs.list)
# started as its real executable under its own fresh Xvfb, played through its window
# as a pupil would (tests/e2e/e2e.py, one process per program, all at once), heard
# through SDL's disk audio driver.
#
#   tests/e2e/real_window.sh BUILD-DIR
#
# It is the CTest test e2e.real_window (label e2e), run by ./test for its normal
# build and for its sanitizer build; the sanitizer build gets the quick part (no
# switch games: they take the longest and exercise no code the mouse games do not). Pictures and audio of the runs are kept in
# BUILD-DIR/e2e. Ends with one summary line; exits non-zero on any failure.
set -euo pipefail

if (($# != 1)); then
    echo "usage: $0 BUILD-DIR" >&2
    exit 2
fi
build="$(cd "$1" && pwd)"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
# shellcheck source=../../tools/deps.sh
source "$root/tools/deps.sh"

fail() {
    echo "e2e: FAIL $*"
    exit 1
}
for tool in Xvfb python3; do
    command -v "$tool" >/dev/null 2>&1 || fail "$tool is not installed (tools/deps.sh lists the test packages)"
done
[[ -x "$build/tests/headless_shots" ]] || fail "$build/tests/headless_shots is missing: build the tests first"

export PYTHONDONTWRITEBYTECODE=1  # nothing written into the source tree
work="$build/e2e"
rm -rf "$work"
mkdir -p "$work"

# Everything the checks start dies with them (PR_SET_PDEATHSIG); should a check be
# killed before it reaped what it started, stop those processes by their PIDs.
stop_leftovers() {
    local pid what
    [[ -f "$work/pids" ]] || return 0
    while read -r pid what; do
        if [[ -r "/proc/$pid/cmdline" ]] && tr '\0' ' ' <"/proc/$pid/cmdline" | grep -q -- "$what"; then
            kill "$pid" 2>/dev/null || true
        fi
    done <"$work/pids"
}
declare -a checkers=()
on_exit() {
    local pid
    for pid in "${checkers[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    stop_leftovers
}
trap on_exit EXIT
trap 'exit 130' INT TERM

mode=()
label="full"
if grep -q '^GAMES_SANITIZE:BOOL=ON' "$build/CMakeCache.txt" 2>/dev/null; then
    mode=(--quick --slow 3)
    label="quick (sanitizer build)"
fi

mapfile -t programs < <(games_program_names "$build")
((${#programs[@]} > 0)) || fail "$build/programs.list lists no programs"
echo "== e2e: ${#programs[@]} programs, $label, in $work"
began=$SECONDS
for program in "${programs[@]}"; do
    python3 "$here/e2e.py" --build "$build" --program "$program" --work "$work/$program" "${mode[@]}" \
        >"$work/$program.log" 2>&1 &
    checkers+=("$!")
done
# A switch user's whole session through the Chooser (the seven games, by a key-type
# and by a click-type switch), each a checker of its own: the longest checks.
names=("${programs[@]}")
if ((${#mode[@]} == 0)) && printf '%s\n' "${programs[@]}" | grep -qx classroom-games; then
    for kind in key click; do
        python3 "$here/e2e.py" --build "$build" --program classroom-games --session "$kind" \
            --work "$work/session-$kind" >"$work/session-$kind.log" 2>&1 &
        checkers+=("$!")
        names+=("session-$kind")
    done
    # The scan sound heard at each turn (spoken captions, the tick), through the Chooser.
    python3 "$here/scan_sound.py" --build "$build" --work "$work/scan-sound" >"$work/scan-sound.log" 2>&1 &
    checkers+=("$!")
    names+=("scan-sound")
    # The teacher's switch preferences, each through the Chooser (switch_preferences.py).
    python3 "$here/e2e.py" --build "$build" --program classroom-games --preferences \
        --work "$work/switch-preferences" >"$work/switch-preferences.log" 2>&1 &
    checkers+=("$!")
    names+=("switch-preferences")
fi

# A pupil's two boards found on the Chooser's progress screen: a checker of its own.
if ((${#mode[@]} == 0)) && printf '%s\n' "${programs[@]}" | grep -qx classroom-games; then
    python3 "$here/records.py" --build "$build" --work "$work/records" >"$work/records.log" 2>&1 &
    checkers+=("$!")
    names+=("records")
fi

failed=()
for i in "${!names[@]}"; do
    status=0
    wait "${checkers[$i]}" || status=$?
    cat "$work/${names[$i]}.log"
    if ((status != 0)); then
        failed+=("${names[$i]}")
    fi
done
checkers=()

if ((${#failed[@]} > 0)); then
    echo "e2e: FAIL ${failed[*]} ($((SECONDS - began)) s; pictures and audio in $work)"
    exit 1
fi
sessions=$((${#names[@]} - ${#programs[@]}))
echo "e2e: PASS ${#programs[@]} programs$( ((sessions == 0)) || echo " and $sessions more checkers (switch sessions, scan sound, records)") ($((SECONDS - began)) s)"
