# Sanitizer builds, one option a sanitizer:
#   TONEDIAL_ASAN   AddressSanitizer with leak checking, on our code and JUCE
#   TONEDIAL_UBSAN  UndefinedBehaviorSanitizer, on our code only (every target that links tonedial_warnings);
#                   the first finding stops the program, so a test fails instead of printing and passing
#   TONEDIAL_TSAN   ThreadSanitizer, on our code and JUCE: a data race is only seen when both sides are
#                   instrumented, and JUCE's message thread and timers are one side of most of ours
# Include it after project(), or hand it to a configure as -DCMAKE_PROJECT_INCLUDE=<this file>.
# ./test all sets the run-time options; ThreadSanitizer's suppressions are in tests/stress/sanitizers/.

option(TONEDIAL_ASAN "Build with AddressSanitizer and leak checking" OFF)
option(TONEDIAL_UBSAN "Build our code with UndefinedBehaviorSanitizer" OFF)
option(TONEDIAL_TSAN "Build with ThreadSanitizer" OFF)

if(TONEDIAL_TSAN AND TONEDIAL_ASAN)
    message(FATAL_ERROR "ThreadSanitizer and AddressSanitizer cannot share one build")
endif()

set(tonedial_sanitizer_common -fno-omit-frame-pointer -g)

# Applies to every target defined from here on, JUCE's static library included.
if(TONEDIAL_ASAN)
    add_compile_options(-fsanitize=address ${tonedial_sanitizer_common})
    add_link_options(-fsanitize=address)
endif()
if(TONEDIAL_TSAN)
    add_compile_options(-fsanitize=thread ${tonedial_sanitizer_common})
    add_link_options(-fsanitize=thread)
endif()

# Every executable and plug-in links the run-time; only our own sources are instrumented.
if(TONEDIAL_UBSAN)
    add_link_options(-fsanitize=undefined)
    function(tonedial_apply_ubsan)
        target_compile_options(tonedial_warnings INTERFACE
            -fsanitize=undefined -fno-sanitize-recover=undefined ${tonedial_sanitizer_common})
    endfunction()
    if(TARGET tonedial_warnings)
        tonedial_apply_ubsan()
    else()
        # Included straight after project(): the warnings target is defined later in this directory.
        cmake_language(DEFER DIRECTORY "${CMAKE_SOURCE_DIR}" CALL tonedial_apply_ubsan)
    endif()
endif()

# libFuzzer (clang only): coverage on every target, and tests/fuzz adds one fuzz program a target.
option(TONEDIAL_FUZZ "Build the libFuzzer programs (clang)" OFF)
if(TONEDIAL_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message(FATAL_ERROR "TONEDIAL_FUZZ needs clang")
    endif()
    add_compile_options(-fsanitize=fuzzer-no-link)
    # The project's compiler is GCC, and its warning set is tuned to it: clang's extra findings are
    # shown but do not stop a fuzzing build.
    function(tonedial_fuzz_warnings)
        target_compile_options(tonedial_warnings INTERFACE -Wno-error)
    endfunction()
    if(TARGET tonedial_warnings)
        tonedial_fuzz_warnings()
    else()
        cmake_language(DEFER DIRECTORY "${CMAKE_SOURCE_DIR}" CALL tonedial_fuzz_warnings)
    endif()
endif()
