#!/usr/bin/env bash
# tests/install/check.sh WORK-DIR: checks the installation end to end. Builds a
# Release tree in WORK-DIR, installs it into a staging folder (DESTDIR, prefix /usr)
# and checks that exactly the expected files are there, that every desktop entry,
# the AppStream metainfo, every icon and the manual page are valid, and that an
# installed program started from another folder plays its own cues and shows its
# own icon and window class. Then builds the .deb, checks its contents, runs
# lintian and hardening-check on it and checks its relations (versioned Depends,
# the fallback font recommended) and its Maintainer; as root, on a machine without the suite installed, it installs the
# package with dpkg, starts a program the way its menu entry does and removes the
# package again. Prints one summary line; exits non-zero on the first failure.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
work="${1:?usage: tests/install/check.sh WORK-DIR}"
mkdir -p "$work"
work="$(cd "$work" && pwd)"

package=classroom-games
app_id=org.example.ClassroomGames
component_id=org.example.classroomgames
programs=()  # those the build's generated program list marks installed, read once it is configured
cues=(success2 click success1 fail ting yes continent table scan-tick notnow rest)
icon_sizes=(16 22 24 32 48 64 128 256)
screenshots=(Dazedizu-board Dazedizu-setup Fiftystar-board Twinplus-board Twinminus-board Twintimes-board
    Twinshare-board Sumtales-board)

say() { echo "== install check: $*"; }
fail() {
    echo "install check: FAIL $*" >&2
    exit 1
}
need() {
    command -v "$1" >/dev/null 2>&1 || fail "$1 not found (package $2)"
}
need desktop-file-validate desktop-file-utils
need appstreamcli appstream
need xmllint libxml2-utils
need dpkg-deb dpkg
need dpkg-shlibdeps dpkg-dev
need xvfb-run xvfb
need od coreutils
need lintian lintian
need hardening-check devscripts
need strings binutils
need xdotool xdotool
need xprop x11-utils
need python3 python3
need man man-db

# Every file the installation must hold, relative to the prefix, and no other.
expected_files() {
    local program cue size picture
    for program in "${programs[@]}"; do
        echo "bin/$program"
        echo "share/applications/$app_id.$program.desktop"
        echo "share/icons/hicolor/scalable/apps/$app_id.$program.svg"
        for size in "${icon_sizes[@]}"; do
            echo "share/icons/hicolor/${size}x$size/apps/$app_id.$program.png"
        done
    done
    for cue in "${cues[@]}"; do
        echo "share/$package/Sounds/$cue.wav"
    done
    for speech in "$build"/Sounds/speech/*.wav; do  # the spoken captions, as the build made them
        echo "share/$package/Sounds/speech/${speech##*/}"
    done
    for picture in "${screenshots[@]}"; do
        echo "share/$package/screenshots/$picture.png"
    done
    echo "share/metainfo/$component_id.metainfo.xml"
    echo "share/man/man6/classroom-games.6.gz"
    echo "share/doc/$package/copyright"
    echo "share/doc/$package/changelog.gz"
}
# The links of the installation: each program's manual page is the suite's.
expected_links() {
    local program
    for program in "${programs[@]}"; do
        [[ "$program" == classroom-games ]] || echo "share/man/man6/$program.6.gz -> classroom-games.6.gz"
    done
}

# The width and height a PNG file's header gives, "W H".
png_size() {
    od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%d %d\n", $1 * 16777216 + $2 * 65536 + $3 * 256 + $4, $5 * 16777216 + $6 * 65536 + $7 * 256 + $8 }'
}

# Starts PROGRAM... from FOLDER under Xvfb and writes what the window manager sees
# of its window into OUT-wm_class and OUT-icon (xprop). Fails when no window appears.
window_facts() {
    local folder="$1" out="$2" title="$3"
    shift 3
    rm -f "$out-wm_class" "$out-icon"
    (
        cd "$folder"
        HOME="$folder" SDL_AUDIODRIVER=dummy timeout -s TERM 20 xvfb-run -a -s "-screen 0 1024x768x24" \
            bash -c '
                out="$1" title="$2"; shift 2
                "$@" & pid=$!
                for _ in $(seq 100); do
                    # The window titled as the game: the Chooser (--play) starts it as a process of its own.
                    window="$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -n 1)"
                    [[ -n "$window" ]] && break
                    sleep 0.1
                done
                if [[ -n "$window" ]]; then
                    xprop -id "$window" -notype WM_CLASS >"$out-wm_class"
                    xprop -id "$window" -notype -f _NET_WM_ICON 32c _NET_WM_ICON >"$out-icon"
                fi
                kill "$pid"; wait "$pid" || true' window_facts "$out" "$title" "$@" >"$work/window.log" 2>&1 || true
    )
    [[ -s "$out-wm_class" ]] || fail "$* showed no window (see $work/window.log)"
}

# Checks that the program's window is known by its desktop id (the StartupWMClass
# of its menu entry) and shows its own 64-pixel icon.
check_window_identity() {
    local folder="$1" icons="$2" program="$3"
    shift 3
    window_facts "$folder" "$work/window" "$program" "$@"
    local class="$app_id.$program"
    grep -qF "WM_CLASS = \"$class\", \"$class\"" "$work/window-wm_class" ||
        fail "$*: the window's class is $(cat "$work/window-wm_class"), not $class"
    python3 "$root/tests/install/window_icon.py" "$work/window-icon" "$icons/64x64/apps/$class.png" ||
        fail "$*: the window does not show the game's icon"
}

# The milliseconds of sound a program plays in its first seconds: it is started
# under Xvfb from FOLDER, with SDL's disk audio driver recording what it plays.
# Its start-up cue lasts about 0.7 s; the default beep that stands in for a missing
# cue lasts 0.15 s.
sound_at_start() {
    local folder="$1" raw="$work/start-audio.raw"
    shift
    rm -f "$raw"
    (
        cd "$folder"
        HOME="$folder" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$raw" \
            timeout -s TERM 4 xvfb-run -a -s "-screen 0 1024x768x24" "$@" >"$work/start.log" 2>&1 || true
    )
    [[ -s "$raw" ]] || fail "$* wrote no audio (see $work/start.log)"
    # Interleaved 16-bit stereo at 44100 Hz: the span between the first and the
    # last sample louder than silence.
    od -An -v -td2 -w2 "$raw" | awk '
        { if ($1 > 200 || $1 < -200) { if (first == "") first = NR; last = NR } }
        END { if (first == "") print 0; else printf "%d\n", (last - first) / 2 / 44.1 }'
}

# ---- Build and stage ----
build="$work/build"
stage="$work/stage"
say "building a Release tree in $build"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr -DGAMES_TESTS=OFF \
    -DGAMES_INSTALLED_DATA_DIR= -DGAMES_SCREENSHOTS_URL= >/dev/null || fail "configure failed"
# shellcheck source=../../tools/deps.sh
source "$root/tools/deps.sh"
mapfile -t programs < <(games_program_names "$build" installed)
[[ " ${programs[*]} " == *" Dazedizu "* ]] || fail "$build/programs.list does not list Dazedizu as installed"
cmake --build "$build" -j"$(nproc)" >/dev/null || fail "build failed"
rm -rf "$stage"
DESTDIR="$stage" cmake --install "$build" >/dev/null || fail "cmake --install failed"

say "checking the staged files"
[[ -f "$build/Sounds/speech/seven.wav" && -f "$build/Sounds/speech/plus.wav" ]] ||
    fail "the build made no spoken captions in $build/Sounds/speech"
say "the spoken captions: $(find "$stage/usr/share/$package/Sounds/speech" -name '*.wav' | wc -l) files, $(du -s --apparent-size -B1 "$stage/usr/share/$package/Sounds/speech" | cut -f1) bytes"
diff <(expected_files | sort) <(cd "$stage/usr" && find . -type f | sed 's|^\./||' | sort) ||
    fail "the staged installation in $stage/usr differs from the expected files (< missing, > unexpected)"
diff <(expected_links | sort) <(cd "$stage/usr" && find . -type l -printf '%p -> %l\n' | sed 's|^\./||' | sort) ||
    fail "the staged installation's links differ from the expected ones (< missing, > unexpected)"
for program in "${programs[@]}"; do
    [[ -x "$stage/usr/bin/$program" ]] || fail "$program is not executable"
done
for cue in "${cues[@]}"; do
    header="$(od -An -c -N 16 "$stage/usr/share/$package/Sounds/$cue.wav" | tr -d ' \n')"
    [[ "$header" == RIFF*WAVEfmt ]] || fail "$cue.wav is not a RIFF/WAVE file (starts: $header)"
done

say "validating the desktop entries"
value() { sed -n "s/^$1=//p" "$entry"; }  # a key of the entry being checked
for program in "${programs[@]}"; do
    entry="$stage/usr/share/applications/$app_id.$program.desktop"
    # Hints are allowed (KidsGame could be extended with Game, which would list it twice).
    if ! report="$(desktop-file-validate "$entry" 2>&1)" || grep -qE '(error|warning):' <<<"$report"; then
        fail "desktop-file-validate $entry: $report"
    fi
    # The Chooser's entry is the suite's; each game's starts it through the Chooser.
    if [[ "$program" == classroom-games ]]; then
        name="Classroom Games" exec="classroom-games"
    else
        name="$program" exec="classroom-games --play $program"
    fi
    [[ "$(value Name)" == "$name" ]] || fail "$entry: Name is '$(value Name)', not $name"
    [[ "$(value Exec)" == "$exec" ]] || fail "$entry: Exec is '$(value Exec)', not $exec"
    [[ "$(value Terminal)" == false ]] || fail "$entry: Terminal is not false"
    [[ ";$(value Categories)" == *";Education;"* && ";$(value Categories)" != *";Game;"* ]] ||
        fail "$entry: Categories '$(value Categories)' is not under Education only"
    [[ -n "$(value Comment)" ]] || fail "$entry: no Comment"
    [[ -f "$stage/usr/share/icons/hicolor/scalable/apps/$(value Icon).svg" ]] ||
        fail "$entry: no icon file for Icon=$(value Icon)"
    # The window's class, so that docks match the window to this entry.
    [[ "$(value StartupWMClass)" == "$app_id.$program" ]] ||
        fail "$entry: StartupWMClass is '$(value StartupWMClass)', not $app_id.$program"
done

say "validating the AppStream metainfo and the icons"
metainfo="$stage/usr/share/metainfo/$component_id.metainfo.xml"
# Built without a screenshot address, the metainfo names no address at all: it
# validates the same with the network as without (where there is no network the
# first validate has nothing to fetch either).
[[ "$(xmllint --xpath 'count(//screenshot)' "$metainfo")" == 0 ]] ||
    fail "the metainfo lists screenshots although the build was given no address for them"
appstreamcli validate --pedantic "$metainfo" || fail "appstreamcli validate --pedantic rejects the metainfo"
appstreamcli validate --pedantic --no-net "$metainfo" ||
    fail "appstreamcli validate --pedantic --no-net rejects the metainfo"
appstreamcli validate-tree --no-net "$stage" >/dev/null ||
    fail "appstreamcli validate-tree rejects the staged tree"
# Mouse and touch; a key is only the switch, so keyboard is not claimed.
controls="$(xmllint --xpath '//supports/control/text()' "$metainfo" | sort | tr '\n' ' ')"
[[ "$controls" == "pointing touch " ]] || fail "the metainfo supports the controls '$controls', not pointing and touch"
# Given an address, the metainfo lists every installed picture there.
shots_build="$work/build-screenshots"
shots_url="https://www.your-school.example/classroom-games/screenshots"
cmake -S "$root" -B "$shots_build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr -DGAMES_TESTS=OFF \
    -DGAMES_INSTALLED_DATA_DIR= -DGAMES_SCREENSHOTS_URL="$shots_url/" >/dev/null ||
    fail "configure with GAMES_SCREENSHOTS_URL failed"
shots_metainfo="$shots_build/data/$component_id.metainfo.xml"
appstreamcli validate --pedantic --no-net "$shots_metainfo" ||
    fail "appstreamcli validate --pedantic --no-net rejects the metainfo with screenshots"
listed="$(xmllint --xpath '//screenshot/image/text()' "$shots_metainfo" | sort)"
[[ "$listed" == "$(printf "$shots_url/%s.png\n" "${screenshots[@]}" | sort)" ]] ||
    fail "the metainfo's screenshots ($(tr '\n' ' ' <<<"$listed")) are not the installed pictures at $shots_url"
for program in "${programs[@]}"; do
    icon="$stage/usr/share/icons/hicolor/scalable/apps/$app_id.$program.svg"
    xmllint --noout "$icon" || fail "$icon is not well-formed XML"
    [[ "$(xmllint --xpath 'name(/*)' "$icon")" == svg ]] || fail "$icon is not an SVG image"
    for size in "${icon_sizes[@]}"; do
        icon="$stage/usr/share/icons/hicolor/${size}x$size/apps/$app_id.$program.png"
        [[ "$(png_size "$icon")" == "$size $size" ]] || fail "$icon is $(png_size "$icon"), not $size x $size"
    done
done

say "checking the manual page"
page="$stage/usr/share/man/man6/classroom-games.6.gz"
if ! report="$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)" ||
    [[ -n "$report" ]]; then
    fail "man reports problems in $page: $report"
fi
text="$(MANWIDTH=80 man -l "$page" 2>/dev/null)"
for word in "${programs[@]}" GAMES_SCALE Sounds icons; do
    grep -qw "$word" <<<"$text" || fail "the manual page does not mention $word"
done

say "starting the staged Dazedizu from another folder"
elsewhere="$work/elsewhere"
rm -rf "$elsewhere" && mkdir -p "$elsewhere"
heard="$(sound_at_start "$elsewhere" "$stage/usr/bin/Dazedizu")"
((heard >= 500)) || fail "the staged Dazedizu played ${heard} ms at start, not its 0.7 s greeting cue"
say "it played ${heard} ms at start: its greeting cue"
check_window_identity "$elsewhere" "$stage/usr/share/icons/hicolor" Dazedizu "$stage/usr/bin/Dazedizu"
say "its window is $app_id.Dazedizu and shows the game's icon"
# The same program without its data folder plays only the short default beep: the
# measure above tells the two apart. (Skipped where the suite is installed in the
# system, whose data folder the program would find.)
if [[ ! -e "/usr/share/$package" ]]; then
    mkdir -p "$work/bare/bin" && cp "$stage/usr/bin/Dazedizu" "$work/bare/bin/"
    beep="$(sound_at_start "$elsewhere" "$work/bare/bin/Dazedizu")"
    ((beep > 0 && beep < 300)) || fail "Dazedizu without its cues played ${beep} ms, not the short default beep"
    say "without its data folder it played ${beep} ms: the default beep"
fi

# ---- The Debian package ----
say "building the .deb"
(cd "$build" && cpack -G DEB >/dev/null) || fail "cpack -G DEB failed"
deb="$(ls "$build"/${package}_*.deb)"
diff <(expected_files | sed 's|^|usr/|' | sort) \
    <(dpkg-deb -c "$deb" | awk '$1 ~ /^-/ { print $NF }' | sed 's|^\./||' | sort) ||
    fail "$deb holds other files than the installation (< missing, > unexpected)"
diff <(expected_links | sed 's|^|usr/|' | sort) \
    <(dpkg-deb -c "$deb" | awk '$1 ~ /^l/ { print $(NF - 2), $(NF - 1), $NF }' | sed 's|^\./||' | sort) ||
    fail "$deb holds other links than the installation (< missing, > unexpected)"
say "running lintian on $(basename "$deb")"
lintian_log="$work/lintian.log"
lintian "$deb" >"$lintian_log" 2>&1 || true
if grep -qE '^[EW]:' "$lintian_log"; then
    fail "lintian reports errors or warnings on $deb: $(grep -E '^[EW]:' "$lintian_log" | tr '\n' ' ')"
fi
say "lintian: no errors, no warnings (see $lintian_log)"

say "checking the packaged programs' hardening"
unpacked="$work/unpacked"
rm -rf "$unpacked" && dpkg-deb -x "$deb" "$unpacked"
for program in "${programs[@]}"; do
    # PIE, stack protector, fortified libc calls, read-only relocations, immediate
    # binding; stack clash protection where a function needs it. (Control-flow
    # protection is not among Debian 12's default hardening.)
    report="$(hardening-check --nocfprotection "$unpacked/usr/bin/$program" 2>&1)" ||
        fail "hardening-check: $report"
done

say "checking the package's relations"
depends="$(dpkg-deb -f "$deb" Depends)"
recommends="$(dpkg-deb -f "$deb" Recommends)"
for library in libsdl2-2.0-0 libsdl2-ttf-2.0-0 libfontconfig1 zlib1g libsdl2-image-2.0-0 fonts-liberation2; do
    [[ ", $depends," =~ ,\ $library[\ ,] ]] ||
        fail "$deb does not depend on $library (Depends: $depends)"
done
# Every library with the lowest version it is needed in.
IFS=',' read -ra relations <<<"$depends"
for relation in "${relations[@]}"; do
    relation="${relation# }"
    [[ "$relation" != lib* && "$relation" != zlib* ]] || [[ "$relation" == *"(>= "*")" ]] ||
        fail "$deb depends on '$relation' without a version"
done
# SDL_image is opened at run time: the version is the newest of those that brought
# the functions the programs look up (dpkg's symbols file of the library says which).
symbols="$(ls /var/lib/dpkg/info/libsdl2-image-2.0-0:*.symbols 2>/dev/null | head -n 1)"
[[ -n "$symbols" ]] || fail "no symbols file of libsdl2-image-2.0-0 to check the declared version against"
needed=""
while read -r name; do
    version="$(awk -v s="$name@Base" '$1 == s { print $2 }' "$symbols")"
    [[ -n "$version" ]] || fail "$name, which the programs look up, is not in $symbols"
    if [[ -z "$needed" ]] || dpkg --compare-versions "$version" gt "$needed"; then needed="$version"; fi
done < <(strings "$unpacked/usr/bin/classroom-games" | grep -E '^IMG_[A-Za-z_]+$' | sort -u)
[[ -n "$needed" ]] || fail "classroom-games looks up no SDL_image function: is the Depends on it still needed?"
[[ "$depends" == *"libsdl2-image-2.0-0 (>= $needed)"* ]] ||
    fail "$deb should depend on libsdl2-image-2.0-0 (>= $needed), the version of the functions the programs use (Depends: $depends)"
# A fallback font is recommended, not required.
[[ "$depends" != *fonts-dejavu-core* && "$recommends" == *fonts-dejavu-core* ]] ||
    fail "fonts-dejavu-core is a fallback: Recommends, not Depends (Depends: $depends; Recommends: $recommends)"
maintainer="$(dpkg-deb -f "$deb" Maintainer)"
feedback="$(sed -n 's/^GAMES_FEEDBACK_ADDRESS:STRING=//p' "$build/CMakeCache.txt")"
[[ -n "$maintainer" && "$maintainer" != *"$feedback"* ]] ||
    fail "the package's Maintainer '$maintainer' is the feedback address $feedback"
summary="installation: ${#programs[@]} programs staged and validated, cues heard and the window's icon and class seen from another folder, $(basename "$deb") built, hardened, with versioned Depends, no lintian errors or warnings"

# ---- dpkg -i and -r, where that is safe ----
if ((EUID != 0)); then
    summary+="; dpkg -i skipped (not root)"
elif [[ "${GAMES_TEST_DPKG:-0}" != 1 ]]; then
    summary+="; dpkg -i skipped (set GAMES_TEST_DPKG=1 to install and remove the package; CI does)"
elif dpkg-query -W "$package" >/dev/null 2>&1 || [[ -e /usr/bin/Dazedizu || -e "/usr/share/$package" ]]; then
    summary+="; dpkg -i skipped (the suite is already on this machine)"
else
    say "installing $deb with dpkg"
    dpkg -i "$deb" >/dev/null || {
        dpkg -r "$package" >/dev/null 2>&1 || true
        fail "dpkg -i $deb failed"
    }
    installed_ok=true
    problem=""
    [[ -x /usr/bin/Dazedizu ]] || { installed_ok=false; problem="/usr/bin/Dazedizu missing"; }
    [[ -f "/usr/share/$package/Sounds/click.wav" ]] || {
        installed_ok=false
        problem="/usr/share/$package/Sounds/click.wav missing"
    }
    if [[ "$installed_ok" == true ]]; then
        # As the menu starts it: the entry's Exec through PATH, from the home folder.
        read -ra exec_line <<<"$(sed -n 's/^Exec=//p' "/usr/share/applications/$app_id.Dazedizu.desktop")"
        heard="$(PATH=/usr/bin:/bin sound_at_start "$elsewhere" "${exec_line[@]}")"
        ((heard >= 500)) || { installed_ok=false; problem="the installed Dazedizu played ${heard} ms at start"; }
        say "the installed Dazedizu, started as its menu entry says, played ${heard} ms at start"
        if ! identity="$(PATH=/usr/bin:/bin check_window_identity "$elsewhere" /usr/share/icons/hicolor Dazedizu \
            "${exec_line[@]}" 2>&1)"; then
            installed_ok=false
            problem="$identity"
        else
            say "its window is $app_id.Dazedizu and shows the game's icon"
        fi
    fi
    dpkg -r "$package" >/dev/null || fail "dpkg -r $package failed: the package is still installed"
    [[ ! -e /usr/bin/Dazedizu ]] || fail "dpkg -r $package left /usr/bin/Dazedizu behind"
    [[ "$installed_ok" == true ]] || fail "after dpkg -i: $problem"
    summary+="; dpkg -i, start from the menu entry's command (cues, icon, window class), dpkg -r"
fi

echo "install check: PASS $summary"
