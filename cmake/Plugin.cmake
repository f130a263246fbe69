# VST3 bundles. JUCE's VST3 wrapper is compiled once per product with that product's identity, around the
# shared JUCE library and the product's variant library.

set(TONEDIAL_VENDOR_WEBSITE "" CACHE STRING "Vendor web address shown in the plug-in factory information")
set(TONEDIAL_VENDOR_EMAIL "" CACHE STRING "Vendor support e-mail address shown in the plug-in factory information")

set(TONEDIAL_VENDOR_NAME "Tarnwell Digital")
set(TONEDIAL_MANUFACTURER_CODE "Tawl")
set(TONEDIAL_VST3_CATEGORY "Fx|Distortion")
set(TONEDIAL_VST3_ENTRY_DIR "${CMAKE_CURRENT_LIST_DIR}/../src/variants/common/vst3")
get_filename_component(TONEDIAL_VST3_ENTRY_DIR "${TONEDIAL_VST3_ENTRY_DIR}" ABSOLUTE)
if(WIN32)
    enable_language(RC) # the modules' version resources
endif()

# A four-character code as the 32-bit literal JUCE expects, first character in the most significant byte.
function(_tonedial_four_char_literal code out)
    string(LENGTH "${code}" length)
    if(NOT length EQUAL 4)
        message(FATAL_ERROR "A four-character code needs exactly four characters, not '${code}'")
    endif()
    string(HEX "${code}" hex)
    set(${out} "0x${hex}" PARENT_SCOPE)
endfunction()

# tonedial_add_vst3(<target> NAME "Tonedial Kelvor" PLUGIN_CODE Tdqa VARIANT_LIBRARY <library>
#                   FACTORY <namespace>::createPluginFilter [VERSION <x.y.z>] [OUTPUT_DIRECTORY <folder>])
# Builds the MODULE library <folder>/<NAME>.vst3/Contents/x86_64-linux/<NAME>.so (x86_64-win/<NAME>.vst3 on
# Windows), <folder> being the build folder's plugins/ unless given. FACTORY names the variant's
# `juce::AudioProcessor* ()` that returns a new processor, or null when it cannot allocate one. VERSION is the
# product's own version, the project's when absent.
function(tonedial_add_vst3 target)
    cmake_parse_arguments(ARG "" "NAME;PLUGIN_CODE;VERSION;VARIANT_LIBRARY;FACTORY;OUTPUT_DIRECTORY" "" ${ARGN})
    foreach(required NAME PLUGIN_CODE VARIANT_LIBRARY FACTORY)
        if(NOT ARG_${required})
            message(FATAL_ERROR "tonedial_add_vst3(${target}) needs ${required}")
        endif()
    endforeach()
    if(NOT ARG_VERSION)
        set(ARG_VERSION "${PROJECT_VERSION}")
    endif()
    string(REPLACE "." ";" version_parts "${ARG_VERSION}")
    list(GET version_parts 0 version_major)
    list(GET version_parts 1 version_minor)
    list(GET version_parts 2 version_patch)
    if(NOT ARG_OUTPUT_DIRECTORY)
        set(ARG_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/plugins")
    endif()
    if(NOT ARG_FACTORY MATCHES "^(.+)::([A-Za-z_][A-Za-z0-9_]*)$")
        message(FATAL_ERROR "FACTORY must be a function inside a namespace, not '${ARG_FACTORY}'")
    endif()
    set(factory_namespace "${CMAKE_MATCH_1}")
    set(factory_function "${CMAKE_MATCH_2}")

    _tonedial_four_char_literal("${TONEDIAL_MANUFACTURER_CODE}" manufacturer_code)
    _tonedial_four_char_literal("${ARG_PLUGIN_CODE}" plugin_code)
    math(EXPR version_code
        "(${version_major} << 16) + (${version_minor} << 8) + ${version_patch}"
        OUTPUT_FORMAT HEXADECIMAL)

    # JUCE's wrapper keeps its factory under another name; ours wraps it and is the one exported.
    set(generated "${CMAKE_CURRENT_BINARY_DIR}/${target}_entry")
    # On Windows nothing of the wrapper is exported either: its dllexport markings are emptied in this unit.
    if(WIN32)
        set(hide_wrapper_exports "#define dllexport\n")
    else()
        set(hide_wrapper_exports "")
    endif()
    file(CONFIGURE OUTPUT "${generated}/juce_vst3_wrapper.cpp" @ONLY CONTENT
"@hide_wrapper_exports@#define GetPluginFactory tonedialJuceGetPluginFactory
#define InitDll tonedialJuceInitDll
#define ExitDll tonedialJuceExitDll
#include <juce_audio_plugin_client/juce_audio_plugin_client_VST3.cpp>
")
    file(CONFIGURE OUTPUT "${generated}/create_plugin_filter.cpp" @ONLY CONTENT
"// The processor factory that JUCE's wrapper calls for every new component.
#include <juce_audio_processors/juce_audio_processors.h>

namespace @factory_namespace@
{
juce::AudioProcessor* @factory_function@();
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter() { return @factory_namespace@::@factory_function@(); }
")
    set(juce_sources "${generated}/juce_vst3_wrapper.cpp")
    set_source_files_properties(${juce_sources} PROPERTIES COMPILE_OPTIONS "-w")

    add_library(${target} MODULE
        ${juce_sources}
        "${generated}/create_plugin_filter.cpp"
        "${TONEDIAL_VST3_ENTRY_DIR}/PluginFactory.cpp"
        $<$<PLATFORM_ID:Windows>:${TONEDIAL_VST3_ENTRY_DIR}/WindowsEntryPoints.cpp>)
    target_include_directories(${target} PRIVATE "${TONEDIAL_VST3_ENTRY_DIR}")
    target_compile_definitions(${target} PRIVATE
        JucePlugin_Name="${ARG_NAME}"
        JucePlugin_Desc="${ARG_NAME}"
        JucePlugin_Manufacturer="${TONEDIAL_VENDOR_NAME}"
        JucePlugin_ManufacturerWebsite="${TONEDIAL_VENDOR_WEBSITE}"
        JucePlugin_ManufacturerEmail="${TONEDIAL_VENDOR_EMAIL}"
        JucePlugin_ManufacturerCode=${manufacturer_code}
        JucePlugin_PluginCode=${plugin_code}
        JucePlugin_Version=${ARG_VERSION}
        JucePlugin_VersionString="${ARG_VERSION}"
        JucePlugin_VersionCode=${version_code}
        JucePlugin_VSTUniqueID=JucePlugin_PluginCode
        JUCE_VST3_EMULATE_MIDI_CC_WITH_PARAMETERS=0
        JucePlugin_Vst3Category="${TONEDIAL_VST3_CATEGORY}"
        JucePlugin_IsSynth=0
        JucePlugin_WantsMidiInput=1
        JucePlugin_ProducesMidiOutput=1
        JucePlugin_IsMidiEffect=0
        JucePlugin_EditorRequiresKeyboardFocus=0
        JucePlugin_VSTNumMidiInputs=16
        JucePlugin_VSTNumMidiOutputs=16
        JucePlugin_Enable_ARA=0
        JucePlugin_Build_VST3=1
        JucePlugin_Build_VST=0
        JucePlugin_Build_AU=0
        JucePlugin_Build_AUv3=0
        JucePlugin_Build_AAX=0
        JucePlugin_Build_RTAS=0
        JucePlugin_Build_LV2=0
        JucePlugin_Build_Standalone=0
        JucePlugin_Build_Unity=0)
    target_link_libraries(${target} PRIVATE ${ARG_VARIANT_LIBRARY} tonedial_juce tonedial_warnings)

    # Only the VST3 entry points leave the module; every JUCE symbol stays private to this product.
    if(WIN32)
        set(binary_folder "x86_64-win")
        set(suffix ".vst3")
        target_sources(${target} PRIVATE "${TONEDIAL_VST3_ENTRY_DIR}/exports.def")
        # The version resource: product and company name, file and product version.
        configure_file("${TONEDIAL_VST3_ENTRY_DIR}/VersionInfo.rc.in" "${generated}/VersionInfo.rc" @ONLY)
        target_sources(${target} PRIVATE "${generated}/VersionInfo.rc")
        # A release module carries no symbol table: only its three exports are meant to be seen.
        target_link_options(${target} PRIVATE $<$<CONFIG:Release,MinSizeRel>:-s>)
    else()
        set(binary_folder "x86_64-linux")
        set(suffix ".so")
        set(exports "${TONEDIAL_VST3_ENTRY_DIR}/exports.map")
        target_link_options(${target} PRIVATE "LINKER:--version-script=${exports}" "LINKER:--no-undefined")
        set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${exports}")
    endif()

    # The generator expression keeps multi-configuration generators from adding a folder per configuration.
    set_target_properties(${target} PROPERTIES
        PREFIX ""
        SUFFIX "${suffix}"
        OUTPUT_NAME "${ARG_NAME}"
        LIBRARY_OUTPUT_DIRECTORY "$<1:${ARG_OUTPUT_DIRECTORY}/${ARG_NAME}.vst3/Contents/${binary_folder}>"
        CXX_VISIBILITY_PRESET hidden
        VISIBILITY_INLINES_HIDDEN ON)
endfunction()
