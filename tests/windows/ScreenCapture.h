#pragma once

// What a window shows on the screen, read back as Windows draws it, and whether it looks drawn at all. Only
// for the tests; Windows builds only.
//
//   auto picture = captureWindow (window);      // the window's screen area; null image when it has none
//   drawnFraction (picture);                    // 0 for a blank picture, near 1 for a busy one
//   topLevelWindowOf (processId, "Tonedial");   // the process's visible window whose title holds the text
//
// Message thread of the caller.

#include <juce_graphics/juce_graphics.h>

#include <windows.h>

namespace tonedial::windows::testing
{

// The window's area of the screen, copied with BitBlt, so that child windows of other modules are in it too.
juce::Image captureWindow(HWND window);

// The share of pixels whose colour differs from the commonest one by more than a little.
double drawnFraction(const juce::Image& picture);

// The first visible top-level window of the process whose title contains `titlePart`; null when none.
HWND topLevelWindowOf(DWORD processId, const std::wstring& titlePart);

} // namespace tonedial::windows::testing
