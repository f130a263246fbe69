# The Linux side of the Windows checks: build/tests/windows/windows_linux_reference.
add_executable(windows_linux_reference "${CMAKE_CURRENT_LIST_DIR}/LinuxReference.cpp"
                                       "${CMAKE_CURRENT_LIST_DIR}/ReferenceState.cpp")
target_include_directories(windows_linux_reference PRIVATE "${CMAKE_CURRENT_LIST_DIR}")
target_link_libraries(windows_linux_reference PRIVATE tonedial_host tonedial_warnings)
set_target_properties(windows_linux_reference PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests/windows")
