# Shared by ./run and ./test: install what is missing, then configure and build.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${TONEDIAL_BUILD_DIR:-$ROOT/build}"
JOBS="${TONEDIAL_JOBS:-$(nproc)}"

source "$ROOT/scripts/packages.sh"

install_packages() { install_listed_packages "$ROOT/scripts/debian-packages.txt"; }

configure_and_build() {
    if [ ! -f "$BUILD/build.ninja" ]; then
        say "Configuring in $BUILD"
        cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    fi
    say "Building"
    cmake --build "$BUILD" -j "$JOBS"
}
