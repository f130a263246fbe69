#!/usr/bin/env bash
# A host that we did not write plays each product: Debian's Ardour, headless. For every bundle in the
# folder given (a build's plugins/): Ardour's own scanner indexes it, then session.lua plays a sine
# through it, changes a parameter, saves, reloads and compares. Needs the ardour package.
#   tests/ardour/check.sh BUILD/plugins
set -euo pipefail
plugins="$(cd "$1" && pwd)"
here="$(cd "$(dirname "$0")" && pwd)"
ardour_libraries=/usr/lib/ardour7
scanner="$ardour_libraries/ardour-vst3-scanner"
[ -x "$scanner" ] && command -v ardour7-lua >/dev/null || { echo "Ardour 7 is not installed" >&2; exit 1; }

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
failed=0
for bundle in "$plugins"/*.vst3; do
    product="$(basename "$bundle" .vst3)"
    # A home of its own: Ardour's settings and caches, and the product's, stay out of the real one.
    export HOME="$scratch/$product/home"
    mkdir -p "$HOME/.vst3"
    cp -r "$bundle" "$HOME/.vst3/"
    # Ardour trusts its scan cache only when it is a whole second newer than the module.
    sleep 1.1
    if ! LD_LIBRARY_PATH="$ardour_libraries" "$scanner" -f "$HOME/.vst3/$product.vst3" >"$scratch/$product/scan.log" 2>&1 ||
        ! grep -q "Found Plugin: $product" "$scratch/$product/scan.log"; then
        echo "$product: Ardour's scanner did not index the bundle" >&2
        cat "$scratch/$product/scan.log" >&2
        failed=1
        continue
    fi
    log="$scratch/$product/session.log"
    SESSION_DIR="$scratch/$product/session" PLUGIN="$product" timeout 300 ardour7-lua "$here/session.lua" >"$log" 2>&1 || true
    if [ "$(grep -v '^$' "$log" | tail -n 1)" = "passed" ]; then
        echo "$product: Ardour played, changed, saved and reloaded it alike"
    else
        echo "$product: failed in Ardour" >&2
        grep -v "^Adding connection\|^Connection source" "$log" >&2 || true
        failed=1
    fi
done
exit "$failed"
