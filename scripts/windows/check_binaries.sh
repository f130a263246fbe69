#!/usr/bin/env bash
# check_binaries.sh WINDOWS_BUILD: reads the Windows plug-ins and applications of a build with the MinGW
# binutils, without running them. Each may import only DLLs that every 64-bit Windows installs; each
# plug-in module exports exactly InitDll, ExitDll and GetPluginFactory and carries a version resource that
# names its product, its maker and its version; and each names the JUCE release of third_party/JUCE, which it
# was built from. Prints one line a binary; exits non-zero on any fault.
set -euo pipefail
build="$1"
objdump=x86_64-w64-mingw32-objdump
vendor="Tarnwell Digital"
# name and version of each product
products=("Tonedial Kelvor:1.0.204" "Tonedial QLX:1.0.119" "Tonedial Ostrel:1.0.148")
# Windows' own DLLs, in lower case: the system folder of every installation has them.
system_dlls=(advapi32.dll comdlg32.dll dxgi.dll gdi32.dll imm32.dll kernel32.dll msvcrt.dll ole32.dll oleaut32.dll
    rpcrt4.dll shell32.dll shlwapi.dll user32.dll version.dll wininet.dll winmm.dll ws2_32.dll wsock32.dll)
resource_type_version="ID: 0x000010"
juce_version="$(sed -n 's/^ *version: *\([0-9.]*\).*/\1/p' "$(dirname "$0")/../../third_party/JUCE/modules/juce_core/juce_core.h")"

faults=0
fault() {
    echo "  FAULT: $*"
    faults=$((faults + 1))
}

check_imports() {
    local binary="$1" dll
    while read -r dll; do
        case " ${system_dlls[*]} " in
            *" ${dll,,} "*) ;;
            *) fault "$(basename "$binary") imports $dll, which is not one of Windows' own DLLs" ;;
        esac
    done < <("$objdump" -p "$binary" | sed -n 's/^[[:space:]]*DLL Name: //p')
}

for entry in "${products[@]}"; do
    name="${entry%%:*}" version="${entry##*:}"
    module="$build/plugins/$name.vst3/Contents/x86_64-win/$name.vst3"
    app="$build/apps/$name.exe"
    for binary in "$module" "$app"; do
        [ -f "$binary" ] || { fault "missing $binary"; continue; }
        echo "$(basename "$binary"): imports $("$objdump" -p "$binary" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr '\n' ' ')"
        check_imports "$binary"
        grep -qaF "JUCE v$juce_version" "$binary" || fault "$(basename "$binary") does not name JUCE v$juce_version"
    done
    [ -f "$module" ] || continue

    exports="$("$objdump" -p "$module" | sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' |
        sed -n 's/^[[:space:]]*\[ *[0-9]*\] //p' | sort | tr '\n' ' ')"
    [ "$exports" = "ExitDll GetPluginFactory InitDll " ] || fault "$name exports '$exports'"

    "$objdump" -p "$module" | sed -n '/Resource Directory section/,/Resources start/p' |
        grep -q "Entry: $resource_type_version" || fault "$name has no version resource"
    # The resource's strings are UTF-16.
    texts="$(strings -e l "$module")"
    for wanted in "ProductName" "$name" "CompanyName" "$vendor" "FileVersion" "ProductVersion" "$version"; do
        grep -qxF -- "$wanted" <<<"$texts" || fault "$name's version resource lacks \"$wanted\""
    done
done

if [ "$faults" -gt 0 ]; then
    echo "$faults fault(s) in the Windows binaries"
    exit 1
fi
echo "Windows binaries: imports, exports, version resources and JUCE release as required"
