# Checks of the Windows bundles, built with the Windows toolchain and run under Wine by ctest; included at the
# end of the top-level folder by AddToWindowsBuild.cmake.
# TONEDIAL_LINUX_BUILD_DIR names a Linux build of the products; when it is given, a fixture renders one input
# through its bundles first, and the Windows renders of that input are compared with them.
set(TONEDIAL_LINUX_BUILD_DIR "" CACHE PATH "Linux build with the products, whose renders the Windows ones must match")

find_package(GTest REQUIRED)

add_executable(windows_tests
    "${CMAKE_CURRENT_LIST_DIR}/WindowsBundleTests.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/WindowsStateTests.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/WindowsWindowTests.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/WindowsModule.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/ScreenCapture.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/ReferenceState.cpp"
    # What every product's factory lists, as the Linux host tests check it.
    "${CMAKE_SOURCE_DIR}/tests/host/FactoryExpectations.cpp")
target_include_directories(windows_tests PRIVATE "${CMAKE_CURRENT_LIST_DIR}" "${CMAKE_SOURCE_DIR}/tests/host")
# Wine shows the build machine's root folder as drive Z:.
target_compile_definitions(windows_tests PRIVATE
    TONEDIAL_WINDOWS_PLUGINS="Z:${CMAKE_BINARY_DIR}/plugins"
    TONEDIAL_WINDOWS_APPS="Z:${CMAKE_BINARY_DIR}/apps"
    TONEDIAL_WINDOWS_SCREENSHOTS="Z:${CMAKE_BINARY_DIR}/tests/windows/screenshots")
target_link_libraries(windows_tests PRIVATE tonedial_host GTest::gtest GTest::gtest_main version tonedial_warnings)
add_dependencies(windows_tests tonedial_kelvor_vst3 tonedial_qlx_vst3 tonedial_ostrel_vst3
                 tonedial_kelvor_app tonedial_qlx_app tonedial_ostrel_app)

# One ctest entry a test, listed when ctest runs rather than at build time, as each Wine start takes a while.
include(GoogleTest)
if(TONEDIAL_LINUX_BUILD_DIR)
    set(linux_renders "${CMAKE_BINARY_DIR}/tests/windows/linux-renders")
    add_test(NAME WindowsBundle.LinuxRenders
        COMMAND bash "${CMAKE_CURRENT_LIST_DIR}/render_on_linux.sh" "${TONEDIAL_LINUX_BUILD_DIR}" "${linux_renders}")
    set_tests_properties(WindowsBundle.LinuxRenders PROPERTIES FIXTURES_SETUP windows_linux_renders)
    set(linux_renders_environment "TONEDIAL_LINUX_RENDERS=Z:${linux_renders}")
else()
    set(linux_renders_environment "TONEDIAL_LINUX_RENDERS=")
endif()
gtest_discover_tests(windows_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
    PROPERTIES ENVIRONMENT "${linux_renders_environment}" FIXTURES_REQUIRED windows_linux_renders)
