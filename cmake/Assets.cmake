# Embedded asset catalogues, generated at build time from files under resources/.
# The generator runs during the build, so a cross build compiles it for the build machine instead.
set(TONEDIAL_CATALOGUE_SOURCE "${CMAKE_CURRENT_LIST_DIR}/catalogue/make_catalogue.cpp")
if(CMAKE_CROSSCOMPILING)
    find_program(TONEDIAL_BUILD_MACHINE_CXX NAMES c++ g++ NO_CMAKE_FIND_ROOT_PATH REQUIRED)
    set(TONEDIAL_MAKE_CATALOGUE "${CMAKE_BINARY_DIR}/build-machine/tonedial_make_catalogue")
    add_custom_command(
        OUTPUT "${TONEDIAL_MAKE_CATALOGUE}"
        COMMAND "${TONEDIAL_BUILD_MACHINE_CXX}" -std=c++20 -O2 -Wall -Wextra -Werror
                -o "${TONEDIAL_MAKE_CATALOGUE}" "${TONEDIAL_CATALOGUE_SOURCE}"
        DEPENDS "${TONEDIAL_CATALOGUE_SOURCE}"
        COMMENT "Building the catalogue generator for the build machine"
        VERBATIM)
    add_custom_target(tonedial_make_catalogue DEPENDS "${TONEDIAL_MAKE_CATALOGUE}")
else()
    add_executable(tonedial_make_catalogue "${TONEDIAL_CATALOGUE_SOURCE}")
    target_link_libraries(tonedial_make_catalogue PRIVATE tonedial_warnings)
    set(TONEDIAL_MAKE_CATALOGUE tonedial_make_catalogue)
endif()

# tonedial_add_catalogue(TARGET NAMESPACE ns FILES file...)
# Makes a static library TARGET whose header "<ns>_BinaryData.h" declares ns::BinaryData.
function(tonedial_add_catalogue target)
    cmake_parse_arguments(ARG "" "NAMESPACE" "FILES" ${ARGN})
    string(REPLACE "::" "_" stem "${ARG_NAMESPACE}")
    set(dir "${CMAKE_CURRENT_BINARY_DIR}/${target}")
    set(header "${dir}/${stem}_BinaryData.h")
    set(source "${dir}/${stem}_BinaryData.cpp")
    file(MAKE_DIRECTORY "${dir}")
    list(SORT ARG_FILES)
    add_custom_command(
        OUTPUT "${header}" "${source}"
        COMMAND ${TONEDIAL_MAKE_CATALOGUE} "${ARG_NAMESPACE}" "${header}" "${source}" ${ARG_FILES}
        DEPENDS ${TONEDIAL_MAKE_CATALOGUE} ${ARG_FILES}
        COMMENT "Embedding ${target}"
        VERBATIM)
    add_library(${target} STATIC "${source}")
    add_dependencies(${target} tonedial_make_catalogue)
    target_include_directories(${target} PUBLIC "${dir}")
endfunction()

# Every file below the given folders, for a catalogue (notes and licences beside the assets are kept out).
function(tonedial_collect_assets out)
    set(files "")
    foreach(folder ${ARGN})
        file(GLOB_RECURSE found CONFIGURE_DEPENDS "${folder}/*")
        list(APPEND files ${found})
    endforeach()
    list(FILTER files EXCLUDE REGEX "(README|LICENSE|OFL|\\.md$|\\.txt$)")
    set(${out} "${files}" PARENT_SCOPE)
endfunction()
