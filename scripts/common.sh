# Shared by ./run and ./test: install what is missing, then configure and build.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${TONEDIAL_BUILD_DIR:-$ROOT/build}"
JOBS="${TONEDIAL_JOBS:-$(nproc)}"

say() { printf '\033[1m%s\033[0m\n' "$*" >&2; }

install_packages() {
    local wanted missing=()
    wanted=$(grep -v '^#' "$ROOT/scripts/debian-packages.txt" | grep -v '^$')
    for p in $wanted; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    say "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

configure_and_build() {
    if [ ! -f "$BUILD/build.ninja" ]; then
        say "Configuring in $BUILD"
        cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    fi
    say "Building"
    cmake --build "$BUILD" -j "$JOBS"
}
