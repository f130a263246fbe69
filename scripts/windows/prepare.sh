#!/usr/bin/env bash
# Prepares the Windows build on Debian: the MinGW-w64 compiler, Wine, a virtual display (Xvfb) for the checks
# under Wine, and static Windows builds of the codec libraries JUCE uses (PNG, JPEG, Ogg, Vorbis) and of
# GoogleTest, all from Debian's own sources.
#
#   scripts/windows/prepare.sh [PREFIX]
#
# PREFIX (default build/windows/codecs/prefix) receives include/ and lib/. Idempotent: a library that is
# already installed there is not fetched or built again, and missing Debian packages are installed once.
# Sources come through a private deb-src list made from the machine's own package sources, so the system's
# apt configuration is left as it is.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
WORK="${TONEDIAL_WINDOWS_CODECS_DIR:-$ROOT/build/windows/codecs}"
PREFIX="${1:-$WORK/prefix}"
JOBS="${TONEDIAL_JOBS:-4}"
TRIPLET=x86_64-w64-mingw32
TOOLCHAIN="$ROOT/cmake/toolchains/mingw-w64-x86_64.cmake"

source "$ROOT/scripts/packages.sh"

# apt options that point every list, cache and source file at a private folder.
APT_DIR="$WORK/apt"
apt_private() {
    local tool="$1"
    shift
    "$tool" -o Dir::Etc::SourceList="$APT_DIR/sources.list" -o Dir::Etc::SourceParts="$APT_DIR/sources.list.d" \
        -o Dir::State::Lists="$APT_DIR/lists" -o Dir::Cache="$APT_DIR/cache" -o Debug::NoLocking=1 "$@"
}

# The machine's binary sources of its own release, turned into source ones.
write_source_list() {
    local codename
    codename="$(. /etc/os-release && echo "$VERSION_CODENAME")"
    mkdir -p "$APT_DIR/sources.list.d" "$APT_DIR/lists/partial" "$APT_DIR/cache/archives/partial"
    : >"$APT_DIR/sources.list"
    if [ -f /etc/apt/sources.list ]; then
        grep -E "^deb[[:space:]].*[[:space:]]$codename(-[a-z]+)?[[:space:]]" /etc/apt/sources.list |
            sed 's/^deb[[:space:]]/deb-src /' >>"$APT_DIR/sources.list" || true
    fi
    local file
    for file in /etc/apt/sources.list.d/*.sources; do
        [ -f "$file" ] || continue
        # deb822 stanzas are separated by blank lines; keep those of this release.
        awk -v codename="$codename" 'BEGIN { RS = ""; ORS = "\n\n" }
            $0 ~ ("Suites:[^\n]*" codename) && $0 ~ /Types:[^\n]*deb/ {
                gsub(/Types:[^\n]*/, "Types: deb-src"); print }' "$file" >>"$APT_DIR/sources.list.d/own.sources"
    done
    for file in /etc/apt/sources.list.d/*.list; do
        [ -f "$file" ] || continue
        grep -E "^deb[[:space:]].*[[:space:]]$codename(-[a-z]+)?[[:space:]]" "$file" |
            sed 's/^deb[[:space:]]/deb-src /' >>"$APT_DIR/sources.list" || true
    done
}

# fetch_source PACKAGE: unpacks Debian's source of PACKAGE under $WORK/src and prints its folder.
fetch_source() {
    local package="$1" folder
    folder="$(find "$WORK/src" -maxdepth 1 -mindepth 1 -type d -name "$package-*" 2>/dev/null | head -n 1)"
    if [ -z "$folder" ]; then
        if [ ! -f "$APT_DIR/updated" ]; then
            write_source_list
            say "Reading the source package lists"
            apt_private apt-get update -qq
            touch "$APT_DIR/updated"
        fi
        mkdir -p "$WORK/src"
        # The newest version first; a mirror may not carry the newest one's files yet.
        local version fetched=""
        for version in $(apt_private apt-cache showsrc "$package" | sed -n 's/^Version: //p' | sort -V -r -u); do
            say "Fetching the source of $package $version"
            if (cd "$WORK/src" && apt_private apt-get source -qq "$package=$version" >/dev/null 2>&1); then
                fetched=yes
                break
            fi
        done
        [ -n "$fetched" ] || { say "No source of $package could be fetched"; exit 1; }
        folder="$(find "$WORK/src" -maxdepth 1 -mindepth 1 -type d -name "$package-*" | head -n 1)"
    fi
    echo "$folder"
}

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

installed() { [ -f "$PREFIX/lib/$1" ]; }

install_listed_packages "$ROOT/scripts/windows/debian-packages.txt"
mkdir -p "$WORK" "$PREFIX"

installed libpng16.a || build_static png "$(fetch_source libpng1.6)" \
    -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DZLIB_LIBRARY=/usr/$TRIPLET/lib/libz.a -DZLIB_INCLUDE_DIR=/usr/$TRIPLET/include

if ! installed libjpeg.a; then
    source="$(fetch_source libjpeg-turbo)"
    build_static jpeg "$source" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF
    # JUCE's JPEG reader includes the library's internal header.
    cp "$source/jpegint.h" "$PREFIX/include/"
    # "boolean" is unsigned char whether or not a unit has read Windows' rpcndr.h first, so every unit
    # agrees on the size of the library's structures.
    sed -i 's|^#ifndef __RPCNDR_H__.*|#if 1 /* one definition of boolean in every unit */|' "$PREFIX/include/jconfig.h"
fi

installed libogg.a || build_static ogg "$(fetch_source libogg)" -DINSTALL_DOCS=OFF -DBUILD_TESTING=OFF

installed libvorbis.a || build_static vorbis "$(fetch_source libvorbis)" -DBUILD_TESTING=OFF

installed libgtest.a || build_static googletest /usr/src/googletest -DINSTALL_GTEST=ON -DBUILD_GMOCK=OFF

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
