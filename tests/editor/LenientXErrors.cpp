// A test program is no JUCE application, so JUCE leaves Xlib's default error handler in place, which
// ends the program on the first error. A bare X server answers some of JUCE's window-manager requests
// with errors that an application survives; this handler lets the checks survive them too.
#include <X11/Xlib.h>

namespace
{
int ignoreError(Display*, XErrorEvent*)
{
    return 0;
}
[[maybe_unused]] const auto previous = XSetErrorHandler(ignoreError);
} // namespace
