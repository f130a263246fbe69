# JUCE's modules compiled once into one static library that every product, test and tool links.
# Debian ships the modules without their bundled codecs, so the system's codec libraries are linked.

pkg_check_modules(TONEDIAL_JUCE_SYSTEM REQUIRED IMPORTED_TARGET
    alsa freetype2 fontconfig zlib libpng libjpeg ogg vorbis vorbisenc vorbisfile flac jack
    x11 xext xinerama xrandr xcursor xcomposite xrender)

set(TONEDIAL_JUCE_MODULES
    juce_core juce_events juce_data_structures juce_graphics juce_gui_basics juce_gui_extra
    juce_audio_basics juce_audio_devices juce_audio_formats juce_audio_processors juce_audio_utils juce_dsp)

set(sources "")
foreach(module ${TONEDIAL_JUCE_MODULES})
    list(APPEND sources "${TONEDIAL_JUCE_MODULES_DIR}/${module}/${module}.cpp")
endforeach()

add_library(tonedial_juce STATIC ${sources})

set(TONEDIAL_JUCE_DEFINITIONS
    JUCE_GLOBAL_MODULE_SETTINGS_INCLUDED=1
    JUCE_STANDALONE_APPLICATION=0
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_REPORT_APP_USAGE=0
    JUCE_USE_CURL=0
    JUCE_WEB_BROWSER=0
    JUCE_ALSA=1
    JUCE_JACK=1
    JUCE_JACK_CLIENT_NAME="Tonedial"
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
target_link_libraries(tonedial_juce PUBLIC PkgConfig::TONEDIAL_JUCE_SYSTEM Threads::Threads ${CMAKE_DL_LIBS} rt)
