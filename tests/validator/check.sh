#!/usr/bin/env bash
# Steinberg's VST3 validator, with its extended tests (-e), on every bundle in the folder given (a build's
# plugins/). The validator is built first, as a project of its own in VALIDATOR_BUILD (default
# build/validator). Any failed test fails the run; per product it reports how many tests passed.
#   tests/validator/check.sh BUILD/plugins
set -euo pipefail
plugins="$(cd "$1" && pwd)"
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="${VALIDATOR_BUILD:-$root/build/validator}"
jobs="${TONEDIAL_JOBS:-$(nproc)}"

if [ ! -f "$build/build.ninja" ]; then
    cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
build_log="$(cmake --build "$build" -j "$jobs" 2>&1)" || { echo "$build_log" >&2; exit 1; }
validator="$build/validator"

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
# What a plug-in writes while under test (settings, caches) stays out of the real home.
export HOME="$scratch/home"
mkdir -p "$HOME"
failed=0
for bundle in "$plugins"/*.vst3; do
    product="$(basename "$bundle" .vst3)"
    log="$scratch/$product.log"
    status=0
    # The validator is handed the bundle folder; it finds the module inside it.
    timeout 600 "$validator" -e "$bundle" >"$log" 2>&1 || status=$?
    # Its summary counts checks of the factory and the bundle too, which have no verdict line of their own.
    result="$(grep -E '^Result: [0-9]+ tests passed, [0-9]+ tests failed' "$log" | tail -n 1 || true)"
    passed="$(sed -E 's/^Result: ([0-9]+) .*/\1/' <<<"$result")"
    failures="$(sed -E 's/.*passed, ([0-9]+) tests failed/\1/' <<<"$result")"
    if [ "$status" -eq 0 ] && [ -n "$result" ] && [ "$failures" -eq 0 ]; then
        echo "$product: the validator passed $passed of $passed tests"
        continue
    fi
    echo "$product: the validator failed ${failures:-?} of $((${passed:-0} + ${failures:-0})) tests (exit status $status)" >&2
    # Each failed test with what it said, and every error outside the tests.
    awk '/^\* Running tests/ { testing = 1 }
         !testing && /^(Error|Invalid)/ { print }
         /^\[/ && !/^\[(Succeeded|Failed)\]/ { lines = "" }
         { lines = lines $0 "\n" }
         /^\[Failed\]/ { printf "%s\n", lines }' "$log" >&2
    [ -n "$result" ] || tail -n 20 "$log" >&2
    failed=1
done
exit "$failed"
