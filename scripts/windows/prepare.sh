#!/usr/bin/env bash
# Prepares the Windows build on Debian: the MinGW-w64 compiler, Wine, a virtual display (Xvfb) for the checks
# under Wine, and a static Windows build of GoogleTest from Debian's own source of it. JUCE brings its own
# codecs (zlib, PNG, JPEG, FLAC, Ogg Vorbis), which its modules compile for Windows as for Linux.
#
#   scripts/windows/prepare.sh [PREFIX]
#
# PREFIX (default build/windows/libraries/prefix) receives include/ and lib/. Idempotent: GoogleTest is not
# built again once it is installed there, and missing Debian packages are installed once.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
WORK="${TONEDIAL_WINDOWS_LIBRARIES_DIR:-$ROOT/build/windows/libraries}"
PREFIX="${1:-$WORK/prefix}"
JOBS="${TONEDIAL_JOBS:-4}"
TOOLCHAIN="$ROOT/cmake/toolchains/mingw-w64-x86_64.cmake"

source "$ROOT/scripts/packages.sh"

# build_static NAME SOURCE_FOLDER CMAKE_OPTIONS...: a static release build installed into PREFIX.
build_static() {
    local name="$1" source="$2"
    shift 2
    say "Building $name for Windows"
    cmake -S "$source" -B "$WORK/build/$name" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" \
        -DTONEDIAL_WINDOWS_PREFIX="$PREFIX" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" \
        -DCMAKE_PREFIX_PATH="$PREFIX" -DBUILD_SHARED_LIBS=OFF -DCMAKE_POLICY_DEFAULT_CMP0077=NEW -Wno-dev "$@" >/dev/null
    nice -n 10 cmake --build "$WORK/build/$name" -j "$JOBS" >/dev/null
    cmake --install "$WORK/build/$name" >/dev/null
}

install_listed_packages "$ROOT/scripts/windows/debian-packages.txt"
mkdir -p "$WORK" "$PREFIX"

[ -f "$PREFIX/lib/libgtest.a" ] || build_static googletest /usr/src/googletest -DINSTALL_GTEST=ON -DBUILD_GMOCK=OFF

# The header-only libraries serve both builds. Their package files find the headers relative to themselves,
# so copies beside links to the headers keep the Linux headers out of the Windows include path.
link_header_library() {
    local headers="$1" package_files="$2" relative_folder="$3"
    ln -sfn "$headers" "$PREFIX/include/$(basename "$headers")"
    mkdir -p "$PREFIX/$relative_folder"
    cp "$package_files"/*.cmake "$PREFIX/$relative_folder/"
}
link_header_library /usr/include/eigen3 /usr/share/eigen3/cmake share/eigen3/cmake
link_header_library /usr/include/nlohmann /usr/share/cmake/nlohmann_json share/cmake/nlohmann_json

say "Windows libraries are in $PREFIX"
