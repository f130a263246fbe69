# Cross-compiles the plug-ins for 64-bit Windows with Debian's MinGW-w64 (the POSIX thread model, which
# std::thread and std::mutex need). Tests and checks run under Wine.
#
# TONEDIAL_WINDOWS_PREFIX names the folder holding the libraries built for Windows (GoogleTest and links to
# the header-only ones, scripts/windows/prepare.sh); it is searched before the compiler's own folder.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TONEDIAL_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TONEDIAL_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TONEDIAL_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${TONEDIAL_MINGW_TRIPLET}-windres)
set(CMAKE_ASM_COMPILER ${TONEDIAL_MINGW_TRIPLET}-gcc-posix)

# Passed on to try_compile projects, which read this file again.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TONEDIAL_WINDOWS_PREFIX)
set(CMAKE_FIND_ROOT_PATH ${TONEDIAL_WINDOWS_PREFIX} /usr/${TONEDIAL_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# JUCE's translation units outgrow COFF's 32k sections; GCC aligns AVX stack spills that Windows' 16-byte
# stack does not guarantee, so vector moves are emitted unaligned.
set(CMAKE_C_FLAGS_INIT "-Wa,-mbig-obj -Wa,-muse-unaligned-vector-move")
set(CMAKE_CXX_FLAGS_INIT "-Wa,-mbig-obj -Wa,-muse-unaligned-vector-move")
# Statically linked, so a module needs nothing beyond Windows' own DLLs.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static")

find_program(TONEDIAL_WINE wine)
if(TONEDIAL_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${TONEDIAL_WINE})
endif()
