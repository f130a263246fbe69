#!/usr/bin/env bash
# Makes one archive a system, each with the three plug-ins, the three standalone applications, the three
# user manuals, the licences and an INSTALL.txt that says where each goes:
#   build/package/Tonedial-<version>-linux-x86_64.tar.gz
#   build/package/Tonedial-<version>-windows-x64.zip
# Builds the Linux products (TONEDIAL_LINUX_BUILD_DIR, default build/linux-products) and the Windows ones
# (scripts/windows/build.sh) first. The manuals are taken from build/manual/ (docs/manual/build writes them
# there); a missing manual stops it with a message.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
LINUX_BUILD="${TONEDIAL_LINUX_BUILD_DIR:-$ROOT/build/linux-products}"
WINDOWS_BUILD="${TONEDIAL_WINDOWS_BUILD_DIR:-$ROOT/build/windows}"
MANUALS="$ROOT/build/manual"
OUT="$ROOT/build/package"
JOBS="${TONEDIAL_JOBS:-3}"
PRODUCTS=("Tonedial Kelvor" "Tonedial QLX" "Tonedial Ostrel")
MAKER="Tarnwell Digital"
VERSION="$(sed -n 's/^project(Tonedial VERSION \([0-9.]*\).*/\1/p' "$ROOT/CMakeLists.txt")"

source "$ROOT/scripts/packages.sh"

fail() {
    say "$*"
    exit 1
}

# The manuals first: without them there is nothing complete to ship, and nothing needs building to know.
for name in "${PRODUCTS[@]}"; do
    [ -f "$MANUALS/$name - User Manual.pdf" ] ||
        fail "Missing $MANUALS/$name - User Manual.pdf: make the manuals with docs/manual/build, then run this again."
done
install_listed_packages "$ROOT/scripts/package/debian-packages.txt"

say "Building the Linux products in $LINUX_BUILD"
if [ ! -f "$LINUX_BUILD/build.ninja" ]; then
    cmake -S "$ROOT" -B "$LINUX_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTONEDIAL_BUILD_PRODUCTS=ON \
        -DTONEDIAL_BUILD_TESTS=OFF -DTONEDIAL_BUILD_BENCHMARKS=OFF -DTONEDIAL_BUILD_STUDIO=OFF >/dev/null
fi
nice -n 10 cmake --build "$LINUX_BUILD" -j "$JOBS" --target tonedial_kelvor_vst3 tonedial_qlx_vst3 tonedial_ostrel_vst3 \
    tonedial_kelvor_app tonedial_qlx_app tonedial_ostrel_app
say "Building the Windows products in $WINDOWS_BUILD"
TONEDIAL_WINDOWS_BUILD_DIR="$WINDOWS_BUILD" TONEDIAL_LINUX_BUILD_DIR="$LINUX_BUILD" TONEDIAL_JOBS="$JOBS" \
    "$ROOT/scripts/windows/build.sh"

# Copies the licences and manuals into STAGE.
add_documents() {
    local stage="$1" name font
    mkdir -p "$stage/Manuals" "$stage/Licences/Fonts"
    for name in "${PRODUCTS[@]}"; do
        cp "$MANUALS/$name - User Manual.pdf" "$stage/Manuals/"
    done
    cp "$ROOT/LICENSE" "$stage/Licences/GPL-3.0 (Tonedial).txt"
    for font in "$ROOT"/resources/common/fonts/OFL-*.txt; do
        cp "$font" "$stage/Licences/Fonts/"
    done
}

# The Debian packages that the Linux binaries load libraries from, on one line: those linked, and those
# loaded only when used (the windows' X11 libraries, JACK), which appear only as names in a binary.
runtime_packages() {
    local binary soname folder library
    for binary in "$@"; do
        ldd "$binary" | awk '/=> \// { print $3 }'
        strings -a "$binary" | grep -E '^lib[A-Za-z0-9_+-]+\.so\.[0-9]+$' | sort -u | while read -r soname; do
            for folder in /lib/x86_64-linux-gnu /usr/lib/x86_64-linux-gnu; do
                [ -e "$folder/$soname" ] && echo "$folder/$soname"
            done
        done
    done | sort -u | while read -r library; do
        dpkg -S "$library" 2>/dev/null || dpkg -S "$(readlink -f "$library")" 2>/dev/null || true
    done | cut -d: -f1 | sort -u | xargs
}

stage_linux() {
    local stage="$1" name
    mkdir -p "$stage/VST3" "$stage/Applications"
    for name in "${PRODUCTS[@]}"; do
        cp -r "$LINUX_BUILD/plugins/$name.vst3" "$stage/VST3/"
        strip --strip-unneeded "$stage/VST3/$name.vst3/Contents/x86_64-linux/$name.so"
        cp "$LINUX_BUILD/apps/$name" "$stage/Applications/"
        strip --strip-unneeded "$stage/Applications/$name"
    done
    add_documents "$stage"
    # The Linux binaries hold FFTW, linked in (cmake/Juce.cmake); its notice goes with them.
    cp /usr/share/doc/libfftw3-dev/copyright "$stage/Licences/FFTW (GPL-2.0-or-later).txt"
    local packages
    packages="$(runtime_packages "$stage/Applications/"* "$stage/VST3/"*/Contents/x86_64-linux/*.so |
        fold -s -w 72 | sed 's/ *$//; 2,$s/^/  /')"
    cat >"$stage/INSTALL.txt" <<TEXT
Tonedial $VERSION for 64-bit Linux: Kelvor, QLX and Ostrel

Plug-ins (folder VST3)
  Copy each .vst3 folder, whole, into the VST3 folder of your user, ~/.vst3/
  (create it if needed), or into /usr/lib/vst3/ for every user of the computer.
  Then let your host scan for new plug-ins.

Applications (folder Applications)
  Each file is a standalone amp that runs without a host. Put it anywhere,
  for example ~/.local/bin/ or /opt/Tonedial/, and start it from there.
  The first start keeps the input muted; choose your audio interface in the
  settings (gear button), then unmute.

Manuals (folder Manuals)
  Read them anywhere. For the "User Manual" entry of an amp's menu to open
  one, copy it into /usr/$MAKER/<product>/, for example
  /usr/$MAKER/Tonedial Kelvor/Tonedial Kelvor - User Manual.pdf

Libraries
  The plug-ins and applications use these Debian 12 packages:
  $packages

Licences (folder Licences)
  Tonedial is free software under the GNU General Public License, version 3
  (GPL-3.0 (Tonedial).txt). The fonts it draws with are under the SIL Open
  Font License (Fonts/). The plug-ins and applications contain FFTW, under
  the GNU General Public License, version 2 or later (FFTW (GPL-2.0-or-later).txt).
TEXT
}

stage_windows() {
    local stage="$1" name
    mkdir -p "$stage/VST3" "$stage/Applications"
    for name in "${PRODUCTS[@]}"; do
        cp -r "$WINDOWS_BUILD/plugins/$name.vst3" "$stage/VST3/"
        cp "$WINDOWS_BUILD/apps/$name.exe" "$stage/Applications/"
        x86_64-w64-mingw32-strip --strip-unneeded "$stage/Applications/$name.exe"
    done
    add_documents "$stage"
    # Windows' own editors expect CR LF line ends.
    sed 's/$/\r/' >"$stage/INSTALL.txt" <<TEXT
Tonedial $VERSION for 64-bit Windows: Kelvor, QLX and Ostrel

Plug-ins (folder VST3)
  Copy each .vst3 folder, whole, into the common VST3 folder,
  C:\\Program Files\\Common Files\\VST3\\
  Then let your host scan for new plug-ins. They need nothing else
  installed: only Windows' own system libraries.

Applications (folder Applications)
  Each .exe is a standalone amp that runs without a host. Put it anywhere,
  for example C:\\Program Files\\$MAKER\\, and start it from there.
  The first start keeps the input muted; choose your audio interface
  (Windows Audio or DirectSound) in the settings (gear button), then unmute.

Manuals (folder Manuals)
  Read them anywhere. For the "User Manual" entry of an amp's menu to open
  one, copy it into C:\\Program Files\\$MAKER\\<product>\\, for example
  C:\\Program Files\\$MAKER\\Tonedial Kelvor\\Tonedial Kelvor - User Manual.pdf

Licences (folder Licences)
  Tonedial is free software under the GNU General Public License, version 3
  (GPL-3.0 (Tonedial).txt). The fonts it draws with are under the SIL Open
  Font License (Fonts\\).
TEXT
    local file
    while IFS= read -r -d '' file; do
        sed -i 's/$/\r/' "$file"
    done < <(find "$stage/Licences" -name '*.txt' -print0)
}

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$OUT"

linux_name="Tonedial-$VERSION-linux-x86_64"
stage_linux "$work/$linux_name"
rm -f "$OUT/$linux_name.tar.gz"
tar -C "$work" --owner=0 --group=0 -czf "$OUT/$linux_name.tar.gz" "$linux_name"

windows_name="Tonedial-$VERSION-windows-x64"
stage_windows "$work/$windows_name"
rm -f "$OUT/$windows_name.zip"
(cd "$work" && zip -qr -9 "$OUT/$windows_name.zip" "$windows_name")

say "Archives:"
for archive in "$OUT/$linux_name.tar.gz" "$OUT/$windows_name.zip"; do
    echo "  $archive ($(du -h "$archive" | cut -f1))"
done
say "Each holds INSTALL.txt, which says where the plug-ins, applications and manuals go."
