#pragma once
// Where Kelvor's controls and popups lie on the screen, from the editor shell's and the face's layout
// rules, for tests that click them for real. The window may hold a strip above the editor (the
// standalone application's notice): the editor is the bottom part whose height the sizes' aspect gives.
#include "DesktopSession.h"

#include <juce_graphics/juce_graphics.h>

#include <algorithm>

namespace e2e
{
constexpr int designUnitsWide = 81, designUnitsHigh = 58; // the editor's sizes are whole steps of these

// The editor's rectangle on the screen and points on it, from the shell's and the face's layout rules.
struct KelvorScreen
{
    Rectangle area;
    float W = 0, H = 0;

    explicit KelvorScreen(Rectangle window) : area(window)
    {
        const int height = window.width * designUnitsHigh / designUnitsWide;
        area.y = window.y + (window.height - height);
        area.height = height;
        W = (float)area.width;
        H = (float)area.height;
    }
    juce::Point<int> at(float x, float y) const { return {area.x + juce::roundToInt(x), area.y + juce::roundToInt(y)}; }
    float toolRow() const { return 0.949f * H; }
    juce::Point<int> recordButton() const { return at(0.69f * W, toolRow() + 0.005f * H); }
    juce::Point<int> metronomeButton() const { return at(0.809f * W, toolRow()); }
    juce::Point<int> tunerButton() const { return at(0.854f * W, toolRow()); }
    juce::Point<int> cabButton() const { return at(0.905f * W, toolRow()); }
    juce::Point<int> menuButton() const { return at(0.957f * W, toolRow()); }
    juce::Point<int> inputFaderThumb() const { return at(0.1615f * W, 0.954f * H); }
    juce::Point<int> gainKnob() const { return at(0.80f * W, 0.546f * H); }
    // A point of the veil that no popup covers.
    juce::Point<int> veil() const { return at(0.01f * W, 0.05f * H); }

    // Kelvor's menu: 0.3 of the height wide (180 at least), (items + 1) * 0.17 of its width high, its
    // top at 0.555 of the height when it is not widened to 180.
    juce::Point<int> menuItem(int index) const
    {
        constexpr int items = 5; // Settings, Gate, User Manual, About, See Our Products
        const float a = 0.3f * H;
        const float width = 0.9f * W < 180.0f ? 0.9f * W : std::max(a, 180.0f);
        const float height = (items + 1) * 0.17f * width;
        const float top = 0.555f * H + (items + 1) * 0.17f * a - height;
        return at(W - 0.01f * H - width / 2, top + 0.02f * height + ((float)index + 0.5f) * 0.96f * height / items);
    }

    struct SettingsWindow
    {
        juce::Point<int> inOutTab, settingsTab, muteToggle;
    };
    SettingsWindow settingsWindow() const
    {
        const float usable = 0.9f * W;
        const float sw = usable < 800.0f ? usable : std::max(0.75f * W, 800.0f), sh = 0.72f * sw;
        const float tx = (W - sw) / 2, ty = (H - sh) / 2 + 0.04f * sh, tw = 0.975f * sw, th = 0.96f * sh;
        const float t = 0.0025f * th;
        const float px = tx + t + 0.19f * tw, py = ty + t, pw = tw - 0.19f * tw - 2 * t, ph = th - 2 * t;
        const float b = 1.7f * 0.03f * pw;
        return {at(tx + t + 0.095f * tw, ty + t + 0.065f * th), at(tx + t + 0.095f * tw, ty + t + 0.195f * th),
                at(px + 0.32f * pw + 1.7f * b, py + 0.03f * ph + b / 2)};
    }

    struct Metronome
    {
        juce::Point<int> play, trainer;
    };
    Metronome metronome() const
    {
        const float w = 0.935f * W, h = 0.272f * w, x = (W - w) / 2, y = (H - h) / 2;
        const float square = 0.195f * h, gap = 0.015f * w;
        return {at(x + 0.505f * w, y + 0.2f * h), at(x + 0.5f * w - 0.5f * gap - 0.5f * square, y + 0.82f * h)};
    }

    // The tuner popup: the editor's placement (0.957 of the width, 0.317 of that high, centred), the
    // face in its bottom 0.3017 of the width, the reference control and the close button on it.
    struct Tuner
    {
        Rectangle referenceNumber; // the "440 Hz"
        juce::Point<int> up, down, close;
    };
    Tuner tuner() const
    {
        const float t = 0.957f * W, th = 0.317f * t, x = (W - t) / 2, y = (H - th) / 2;
        const float ch = 0.3017f * t, cy = y + th - ch;
        const float sx = x + 0.13f * t, sy = cy + 0.805f * ch, sh = 0.078f * ch, sw = 3.8f * sh;
        const float a = 0.75f * sh, b = 0.48889f * a, g = 0.4f * a, f = 0.617f * sh;
        const float lx = sx + 0.1f * f, lw = sw - g - b - g - 0.1f * f, ly = sy + 0.56f * sh - 0.5f * f;
        const auto topLeft = at(lx, ly);
        const float s = 0.038f * t;
        return {{topLeft.x, topLeft.y, juce::roundToInt(lw), juce::roundToInt(f)},
                at(sx + sw - g - b / 2, sy + 0.5f * sh - 0.25f * a),
                at(sx + sw - g - b / 2, sy + 0.5f * sh + 0.25f * a),
                at(x + t - s / 2, y + 0.018f * s + s / 2)};
    }

    struct Recorder
    {
        juce::Point<int> fileName, dontSave, cancelDiscard;
    };
    Recorder recorderPopups() const
    {
        const float h = 0.55f * H, bw = 5 * 0.052f * H, cx = W / 2;
        return {at(cx, (H - h) / 2 + 0.55f * h), at(cx + 0.53f * bw, (H - h) / 2 + 0.675f * h),
                at(cx + 0.53f * bw, (H - 0.85f * h) / 2 + 0.65f * 0.85f * h)};
    }
};

} // namespace e2e
