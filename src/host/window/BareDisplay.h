#pragma once
// An X server without a window manager (a bare Xvfb) has never heard of the ICCCM atoms that a window
// manager creates at start. JUCE looks those up "only if they exist" and then hands the missing atom
// (0) to XChangeProperty and XGetWindowProperty (the window state too, to tell a hidden window), which
// the server answers with BadAtom. A hosted plug-in's own copy of JUCE also restores Xlib's default
// error handler when its message thread ends, so the error then ends the host. Creating the atoms first,
// as any window manager would, avoids both.
//
// The connection stays open for the object's life: a bare server forgets every atom when its last
// client leaves. Make one before any window exists and keep it until the last window has gone.
struct _XDisplay;

class WindowManagerAtoms
{
public:
    WindowManagerAtoms();
    ~WindowManagerAtoms();
    WindowManagerAtoms(const WindowManagerAtoms&) = delete;
    WindowManagerAtoms& operator=(const WindowManagerAtoms&) = delete;

    // False when no display could be opened (no window can open either).
    bool hasDisplay() const noexcept { return display != nullptr; }

private:
    _XDisplay* display = nullptr;
};
