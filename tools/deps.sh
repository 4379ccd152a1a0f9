# Debian packages the build, the programs and the tests need; sourced by ./run and ./test.
# shellcheck shell=bash disable=SC2034 # the lists are used by the scripts that source this

# To build and run the programs.
GAMES_RUNTIME_PACKAGES=(
    cmake make g++ pkg-config
    libsqlite3-dev  # the pupils' records (src/records)
    libsdl2-dev libsdl2-ttf-dev libfontconfig-dev zlib1g-dev libsdl2-image-dev
    fontconfig fonts-liberation2 fonts-dejavu-core
    librsvg2-bin  # rsvg-convert: the icons' PNG sizes, rendered at build time
)
# To build and run the tests, including those that drive a real window under Xvfb,
# and the installation checks (desktop entries, AppStream metainfo, icons, the manual
# page, the .deb and lintian).
GAMES_TEST_PACKAGES=(
    libgtest-dev libbenchmark-dev
    xvfb xauth xdotool x11-utils
    desktop-file-utils appstream libxml2-utils dpkg-dev lintian man-db
    devscripts  # hardening-check
    clang-format  # tools/check-format, the layout of every source file
    python3 libxtst6  # tests/e2e: an X client in Python, ctypes on libX11 and libXtst
    openbox  # tests/e2e: a real window manager for the Chooser's round trips
    libstb-dev  # the browser's text rasteriser, held against SDL_ttf natively
)
# To build the site (tools/web-build, ./run web): Debian's emscripten, the stb headers
# (the browser's text rasteriser and its PNG reader), fontTools (the faces cut down to
# the characters the programs draw).
GAMES_WEB_PACKAGES=(emscripten libstb-dev librsvg2-bin fonts-liberation2 python3 python3-fonttools)
# To test it in a real browser (tests/web): Debian's Chromium, driven from node.
GAMES_WEB_TEST_PACKAGES=(chromium nodejs)

# To fuzz cue decoding (tools/fuzz-cues; not needed by ./test).
GAMES_FUZZ_PACKAGES=(clang-14 libclang-rt-14-dev)

# For bench/compare only (it installs them itself): the floors and the probe that
# measures from the outside (Xlib, DAMAGE, XTEST).
GAMES_BENCH_PACKAGES=(
    gcc libx11-dev libxdamage-dev libxtst-dev libxext-dev xvfb python3
)

# Prints the packages among "$@" that are not installed.
games_missing_packages() {
    local package status
    for package in "$@"; do
        status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
        if [[ "$status" != "install ok installed" ]]; then
            printf '%s\n' "$package"
        fi
    done
}

# Installs whatever of "$@" is missing (as root), or says how to and fails.
# $GAMES_SCRIPT names the calling script in messages.
games_install_packages() {
    local who="${GAMES_SCRIPT:-deps}"
    if ! command -v dpkg-query >/dev/null 2>&1; then
        echo "$who: cannot check the required packages: dpkg-query not found (this needs Debian or a derivative)" >&2
        return 1
    fi
    local -a missing
    mapfile -t missing < <(games_missing_packages "$@")
    if ((${#missing[@]} == 0)); then
        return 0
    fi
    if ((EUID != 0)); then
        echo "$who: missing packages: ${missing[*]}" >&2
        echo "$who: install them with:" >&2
        echo "  sudo apt-get install -y --no-install-recommends ${missing[*]}" >&2
        return 1
    fi
    echo "$who: installing ${missing[*]}" >&2
    export DEBIAN_FRONTEND=noninteractive
    if ! apt-get install -y --no-install-recommends "${missing[@]}" >&2; then
        echo "$who: install failed; updating the package lists and trying again" >&2
        apt-get update >&2 || return 1
        apt-get install -y --no-install-recommends "${missing[@]}" >&2 || {
            echo "$who: cannot install ${missing[*]}" >&2
            return 1
        }
    fi
    local package
    for package in "${missing[@]}"; do
        if [[ "$package" == fonts-* || "$package" == fontconfig ]]; then
            echo "$who: warming the font cache" >&2
            fc-cache >&2 || true
            break
        fi
    done
}

# The programs a build makes, one name a line, from the program list that CMake
# generates in the build folder $1 (programs.list; see cmake/Games.cmake). With
# "installed" as $2, only those the installation holds.
games_program_names() {
    local list="$1/programs.list"
    if [[ ! -f "$list" ]]; then
        echo "${GAMES_SCRIPT:-deps}: $list is missing: configure the build first" >&2
        return 1
    fi
    if [[ "${2:-}" == installed ]]; then
        awk '!/^[[:space:]]*(#|$)/ && $2 == "installed" { print $1 }' "$list"
    else
        awk '!/^[[:space:]]*(#|$)/ { print $1 }' "$list"
    fi
}
