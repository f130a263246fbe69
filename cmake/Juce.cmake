# JUCE's modules compiled once into one static library that every product, test and tool links. The
# modules are the release in third_party/JUCE, with the codecs (zlib, PNG, JPEG, FLAC, Ogg Vorbis) and the
# VST3 SDK it bundles, so Linux and the Windows cross-build compile the same sources.

if(WIN32)
    # TONEDIAL_WINDOWS_PREFIX holds what the Windows tests link (GoogleTest, scripts/windows/prepare.sh).
    set(TONEDIAL_WINDOWS_PREFIX "" CACHE PATH "Folder holding the libraries built for Windows")
    set(TONEDIAL_JUCE_SYSTEM_LIBRARIES
        uuid wsock32 wininet version ole32 ws2_32 oleaut32 imm32 comdlg32 shlwapi rpcrt4 winmm dxgi)
    set(TONEDIAL_JUCE_SYSTEM_LIBRARIES_AFTER_THREADS "")
    set(TONEDIAL_JUCE_LINUX_AUDIO 0)
else()
    pkg_check_modules(TONEDIAL_JUCE_SYSTEM REQUIRED IMPORTED_TARGET
        alsa freetype2 fontconfig jack x11 xext xinerama xrandr xcursor xcomposite xrender)
    set(TONEDIAL_JUCE_SYSTEM_LIBRARIES PkgConfig::TONEDIAL_JUCE_SYSTEM)
    set(TONEDIAL_JUCE_SYSTEM_LIBRARIES_AFTER_THREADS ${CMAKE_DL_LIBS} rt)
    set(TONEDIAL_JUCE_LINUX_AUDIO 1)
endif()

set(TONEDIAL_JUCE_MODULES
    juce_core juce_events juce_data_structures juce_graphics juce_gui_basics juce_gui_extra
    juce_audio_basics juce_audio_devices juce_audio_formats juce_audio_processors juce_audio_utils juce_dsp)

# On Linux juce_dsp is compiled by src/core/audio/FftwFftEngine.cpp, which adds an FFT engine on FFTW to it.
set(sources "")
foreach(module ${TONEDIAL_JUCE_MODULES})
    if(WIN32 OR NOT module STREQUAL "juce_dsp")
        list(APPEND sources "${TONEDIAL_JUCE_MODULES_DIR}/${module}/${module}.cpp")
    endif()
endforeach()

# The JACK client takes the running product's name (src/core/audio/JackClientName.h), not one fixed here.
list(APPEND sources "${PROJECT_SOURCE_DIR}/src/core/audio/JackClientName.cpp")
add_library(tonedial_juce STATIC ${sources})

set(TONEDIAL_JUCE_DEFINITIONS
    JUCE_GLOBAL_MODULE_SETTINGS_INCLUDED=1
    JUCE_STANDALONE_APPLICATION=0
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_REPORT_APP_USAGE=0
    JUCE_USE_CURL=0
    JUCE_WEB_BROWSER=0
    JUCE_ALSA=${TONEDIAL_JUCE_LINUX_AUDIO}
    JUCE_JACK=${TONEDIAL_JUCE_LINUX_AUDIO}
    JUCE_USE_FLAC=1
    JUCE_USE_OGGVORBIS=1
    JUCE_PLUGINHOST_VST3=1
    JUCE_VST3_CAN_REPLACE_VST2=0
    JUCE_MODAL_LOOPS_PERMITTED=1
    JUCE_STRICT_REFCOUNTEDPOINTER=1
    JUCE_SILENCE_XCODE_15_LINKER_WARNING=1
    $<$<CONFIG:Debug>:DEBUG=1 _DEBUG=1>
    $<$<NOT:$<CONFIG:Debug>>:NDEBUG=1>)
foreach(module ${TONEDIAL_JUCE_MODULES})
    list(APPEND TONEDIAL_JUCE_DEFINITIONS JUCE_MODULE_AVAILABLE_${module}=1)
endforeach()

target_compile_definitions(tonedial_juce PUBLIC ${TONEDIAL_JUCE_DEFINITIONS})
# SYSTEM keeps JUCE's own warnings out of our warnings-as-errors builds.
target_include_directories(tonedial_juce SYSTEM PUBLIC
    "${TONEDIAL_JUCE_MODULES_DIR}"
    "${TONEDIAL_JUCE_MODULES_DIR}/juce_audio_processors/format_types/VST3_SDK")
target_compile_options(tonedial_juce PRIVATE -w)
# Only JUCE's own units ask for the client's name; the header declares the function they call.
set_source_files_properties(${TONEDIAL_JUCE_MODULES_DIR}/juce_audio_devices/juce_audio_devices.cpp PROPERTIES
    COMPILE_OPTIONS "-include;${PROJECT_SOURCE_DIR}/src/core/audio/JackClientName.h"
    COMPILE_DEFINITIONS "JUCE_JACK_CLIENT_NAME=tonedialJackClientName()")
target_link_libraries(tonedial_juce PUBLIC ${TONEDIAL_JUCE_SYSTEM_LIBRARIES} Threads::Threads
                      ${TONEDIAL_JUCE_SYSTEM_LIBRARIES_AFTER_THREADS})

# FFTW in single precision, linked statically so that a plug-in needs no FFTW on the user's machine; the
# plug-ins' export lists keep its symbols inside them. The Windows cross-build keeps JUCE's own FFT.
if(NOT WIN32)
    find_path(TONEDIAL_FFTW_INCLUDE_DIR fftw3.h REQUIRED)
    find_library(TONEDIAL_FFTW3F_STATIC NAMES libfftw3f.a REQUIRED)
    add_library(tonedial_juce_dsp OBJECT "${PROJECT_SOURCE_DIR}/src/core/audio/FftwFftEngine.cpp")
    target_compile_definitions(tonedial_juce_dsp PRIVATE ${TONEDIAL_JUCE_DEFINITIONS})
    target_include_directories(tonedial_juce_dsp SYSTEM PRIVATE "${TONEDIAL_JUCE_MODULES_DIR}"
                               "${TONEDIAL_FFTW_INCLUDE_DIR}")
    # Our warnings for our engine; JUCE's module, included from a system folder, stays exempt.
    target_compile_options(tonedial_juce_dsp PRIVATE ${TONEDIAL_WARNING_FLAGS})
    target_sources(tonedial_juce PRIVATE $<TARGET_OBJECTS:tonedial_juce_dsp>)
    target_link_libraries(tonedial_juce PUBLIC "${TONEDIAL_FFTW3F_STATIC}")
endif()
if(WIN32)
    target_include_directories(tonedial_juce SYSTEM PUBLIC "${TONEDIAL_WINDOWS_PREFIX}/include")
    target_link_directories(tonedial_juce PUBLIC "${TONEDIAL_WINDOWS_PREFIX}/lib")
    # MinGW declares POSIX's reentrant time functions (localtime_r) only when asked to.
    target_compile_definitions(tonedial_juce INTERFACE _POSIX_THREAD_SAFE_FUNCTIONS=200112L)
endif()
