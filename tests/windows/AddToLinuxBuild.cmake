# Given to the Linux build of the products as CMAKE_PROJECT_INCLUDE: adds the program that saves the state
# and renders which the Windows build must restore and match, once the host library is defined.
if(NOT WIN32)
    set(TONEDIAL_LINUX_REFERENCE "${CMAKE_CURRENT_LIST_DIR}/LinuxReference.cmake")
    cmake_language(DEFER DIRECTORY "${CMAKE_SOURCE_DIR}" CALL include "${TONEDIAL_LINUX_REFERENCE}")
endif()
