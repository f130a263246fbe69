# JUCE comes with the repository (third_party/JUCE); the other libraries are Debian's. JUCE's module folder
# is a cache variable so another copy can be used.
set(TONEDIAL_JUCE_MODULES_DIR "${CMAKE_CURRENT_LIST_DIR}/../third_party/JUCE/modules" CACHE PATH
    "Folder holding the JUCE modules")
get_filename_component(TONEDIAL_JUCE_MODULES_DIR "${TONEDIAL_JUCE_MODULES_DIR}" ABSOLUTE)

find_package(Eigen3 3.4 REQUIRED NO_MODULE)
find_package(nlohmann_json 3.11 REQUIRED)
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

if(TONEDIAL_BUILD_TESTS)
    find_package(GTest REQUIRED)
endif()
if(TONEDIAL_BUILD_BENCHMARKS)
    find_package(benchmark REQUIRED)
endif()

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
    set(CMAKE_C_COMPILER_LAUNCHER "${CCACHE_PROGRAM}")
    set(CMAKE_CXX_COMPILER_LAUNCHER "${CCACHE_PROGRAM}")
endif()
