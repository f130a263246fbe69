# Our own code builds with warnings as errors; JUCE and other dependencies do not.
set(TONEDIAL_WARNING_FLAGS
    -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wno-missing-field-initializers -Werror)
add_library(tonedial_warnings INTERFACE)
target_compile_options(tonedial_warnings INTERFACE ${TONEDIAL_WARNING_FLAGS})
