#include "host/window/BareDisplay.h"

#include <X11/Xlib.h>

#include <array>

WindowManagerAtoms::WindowManagerAtoms() : display(XOpenDisplay(nullptr))
{
    if (display == nullptr)
        return;
    // Only the atoms that JUCE uses unchecked; the optional hints (KDE, Motif, frame extents, work area)
    // stay unknown, so JUCE keeps treating the server as one without a window manager.
    const std::array<const char*, 8> names{"WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "WM_CHANGE_STATE",
                                           "WM_STATE",     "_NET_WM_PING",  "_NET_WM_STATE",    "_NET_WM_STATE_HIDDEN"};
    for (const char* name : names)
        XInternAtom(display, name, False);
    XSync(display, False);
}

WindowManagerAtoms::~WindowManagerAtoms()
{
    if (display != nullptr)
        XCloseDisplay(display);
}
