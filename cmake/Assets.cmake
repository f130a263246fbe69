# Embedded asset catalogues, generated at build time from files under resources/.
add_executable(tonedial_make_catalogue "${CMAKE_CURRENT_LIST_DIR}/catalogue/make_catalogue.cpp")
target_link_libraries(tonedial_make_catalogue PRIVATE tonedial_warnings)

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
        COMMAND tonedial_make_catalogue "${ARG_NAMESPACE}" "${header}" "${source}" ${ARG_FILES}
        DEPENDS tonedial_make_catalogue ${ARG_FILES}
        COMMENT "Embedding ${target}"
        VERBATIM)
    add_library(${target} STATIC "${source}")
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
