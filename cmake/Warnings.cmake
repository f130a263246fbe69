# Our own code builds with warnings as errors; JUCE and other dependencies do not.
# GCC 12 reports JUCE's ListenerList iterator as a dangling pointer wherever it is inlined into our
# code (a known false positive of that compiler), so that one check is off.
add_library(tonedial_warnings INTERFACE)
target_compile_options(tonedial_warnings INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
                                                   -Wno-missing-field-initializers -Wno-dangling-pointer -Werror)
