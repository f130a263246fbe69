#!/usr/bin/env bash
# render_on_linux.sh LINUX_BUILD OUT_FOLDER: writes the dry riff as OUT_FOLDER/input.wav and what each
# product of the Linux build makes of it as OUT_FOLDER/<product>.wav, then each product's saved reference
# state and its render of the riff (<product>-state.bin, -parameters.txt, -state.wav), for the Windows
# build to restore and match.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="$1" out="$2"
mkdir -p "$out"
/usr/bin/python3 "$root/scripts/make_riff.py" "$out/input.wav"
for product in kelvor qlx ostrel; do
    "$build/src/host/tonedial-render" "$product" "$out/input.wav" "$out/$product.wav"
done
"$build/tests/windows/windows_linux_reference" "$build/plugins" "$out"
