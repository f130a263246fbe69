# Given to the Windows build as CMAKE_PROJECT_INCLUDE: adds the Wine checks once the whole tree, and so
# every target they use, is defined.
if(WIN32 AND CMAKE_CROSSCOMPILING)
    enable_testing()
    # A deferred call reads its arguments when it runs, so the file's path is kept in a variable of its own.
    set(TONEDIAL_WINDOWS_TESTS "${CMAKE_CURRENT_LIST_DIR}/WindowsTests.cmake")
    cmake_language(DEFER DIRECTORY "${CMAKE_SOURCE_DIR}" CALL include "${TONEDIAL_WINDOWS_TESTS}")
endif()
