#!/usr/bin/env bash
# Builds the three plug-ins and the three standalone applications for 64-bit Windows on Debian and checks
# them under Wine.
#
#   scripts/windows/build.sh          prepare (scripts/windows/prepare.sh), configure and build the bundles
#                                     build/windows/plugins/<name>.vst3, the applications
#                                     build/windows/apps/<name>.exe and the Wine checks
#   scripts/windows/build.sh test     the same, then check them: each binary's imports, and each module's
#                                     exports and version resource, read with the MinGW tools; under Wine in
#                                     a virtual display, each module's exports, imports, version resource and
#                                     classes as Windows and as our host list them, its render of a riff and
#                                     its restore of a state saved by the Linux build against the Linux
#                                     build's renders, a picture of its editor, and each application's window
#                                     opening and closing again. Pictures are kept in
#                                     build/windows/tests/windows/screenshots/. Exits non-zero on any fault.
#
# TONEDIAL_WINDOWS_BUILD_DIR (default build/windows) is the Windows build; TONEDIAL_LINUX_BUILD_DIR (default
# build/linux-products) a Linux build with the products, configured and built here when it has none yet.
# TONEDIAL_JOBS (default 3) limits parallel compiles.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
WINDOWS_BUILD="${TONEDIAL_WINDOWS_BUILD_DIR:-$ROOT/build/windows}"
LINUX_BUILD="${TONEDIAL_LINUX_BUILD_DIR:-$ROOT/build/linux-products}"
PREFIX="$WINDOWS_BUILD/libraries/prefix"
JOBS="${TONEDIAL_JOBS:-3}"
TARGETS=(tonedial_kelvor_vst3 tonedial_qlx_vst3 tonedial_ostrel_vst3 tonedial_kelvor_app tonedial_qlx_app
    tonedial_ostrel_app)
LINUX_INCLUDE="$ROOT/tests/windows/AddToLinuxBuild.cmake"
started=$SECONDS

say() { printf '\033[1m%s\033[0m\n' "$*" >&2; }

TONEDIAL_WINDOWS_LIBRARIES_DIR="$WINDOWS_BUILD/libraries" "$ROOT/scripts/windows/prepare.sh" "$PREFIX"

# A build folder configured with another prefix is configured afresh, so that nothing is found in the old one.
if [ -f "$WINDOWS_BUILD/CMakeCache.txt" ] &&
    [ "$(sed -n 's/^TONEDIAL_WINDOWS_PREFIX:PATH=//p' "$WINDOWS_BUILD/CMakeCache.txt")" != "$PREFIX" ]; then
    rm -f "$WINDOWS_BUILD/CMakeCache.txt" "$WINDOWS_BUILD/build.ninja"
fi
if [ ! -f "$WINDOWS_BUILD/build.ninja" ]; then
    say "Configuring the Windows build in $WINDOWS_BUILD"
    cmake -S "$ROOT" -B "$WINDOWS_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/toolchains/mingw-w64-x86_64.cmake" -DTONEDIAL_WINDOWS_PREFIX="$PREFIX" \
        -DCMAKE_PROJECT_INCLUDE="$ROOT/tests/windows/AddToWindowsBuild.cmake" \
        -DTONEDIAL_LINUX_BUILD_DIR="$LINUX_BUILD" -DTONEDIAL_BUILD_PRODUCTS=ON -DTONEDIAL_BUILD_TESTS=OFF \
        -DTONEDIAL_BUILD_BENCHMARKS=OFF -DTONEDIAL_BUILD_STUDIO=OFF >/dev/null
fi
cached_linux_build="$(sed -n 's/^TONEDIAL_LINUX_BUILD_DIR:PATH=//p' "$WINDOWS_BUILD/CMakeCache.txt")"
if [ "$cached_linux_build" != "$LINUX_BUILD" ]; then
    cmake -B "$WINDOWS_BUILD" -DTONEDIAL_LINUX_BUILD_DIR="$LINUX_BUILD" >/dev/null
fi
say "Building for Windows"
nice -n 10 cmake --build "$WINDOWS_BUILD" -j "$JOBS" --target "${TARGETS[@]}" windows_tests

[ "${1:-}" = "test" ] || exit 0

if [ ! -f "$LINUX_BUILD/build.ninja" ]; then
    say "Configuring the Linux build of the products in $LINUX_BUILD"
    cmake -S "$ROOT" -B "$LINUX_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTONEDIAL_BUILD_PRODUCTS=ON \
        -DTONEDIAL_BUILD_TESTS=OFF -DTONEDIAL_BUILD_BENCHMARKS=OFF -DTONEDIAL_BUILD_STUDIO=OFF \
        -DCMAKE_PROJECT_INCLUDE:FILEPATH="$LINUX_INCLUDE" >/dev/null
fi
# The Linux side of the checks: the program that saves the state the Windows build restores.
if [ "$(sed -n 's/^CMAKE_PROJECT_INCLUDE:[A-Z]*=//p' "$LINUX_BUILD/CMakeCache.txt")" != "$LINUX_INCLUDE" ]; then
    cmake -B "$LINUX_BUILD" -DCMAKE_PROJECT_INCLUDE:FILEPATH="$LINUX_INCLUDE" >/dev/null
fi
say "Building the Linux products to compare with"
nice -n 10 cmake --build "$LINUX_BUILD" -j "$JOBS" --target "${TARGETS[@]:0:3}" tonedial-render windows_linux_reference

say "Reading the Windows binaries"
"$ROOT/scripts/windows/check_binaries.sh" "$WINDOWS_BUILD"

say "Checking the Windows build under Wine"
export WINEPREFIX="${WINEPREFIX:-$WINDOWS_BUILD/wine}" WINEDEBUG="${WINEDEBUG:--all}"
[ -d "$WINEPREFIX" ] || wineboot --init >/dev/null 2>&1
# Windows open on a virtual display of their own, never on the user's.
status=0
xvfb-run -a -s "-screen 0 1600x1200x24" ctest --test-dir "$WINDOWS_BUILD" --output-on-failure --timeout 600 || status=$?
say "Windows build and checks took $((SECONDS - started)) s; pictures in $WINDOWS_BUILD/tests/windows/screenshots"
exit $status
