/*
 * Turns a design size into a list of allowed window sizes, picks the entry nearest a wanted width,
 * and caps a width so that its height fits a share of the display. The functions share no state.
 */
#include "editor/shell/EditorSizing.h"

#include <cmath>
#include <numeric>

namespace sizing
{
namespace
{
constexpr float displayShare = 0.9f;
constexpr float primaryDisplayShare = 0.85f;
} // namespace

juce::Array<juce::Point<int>> computeSupportedSizes(int designWidth, int designHeight, int minWidth, int maxWidth)
{
    juce::Array<juce::Point<int>> sizes;
    // 2430 x 1740 has a gcd of 30, so the step is 81 x 58 and a minimum width of 486 starts the
    // list at k = 6.
    const int g = std::gcd(designWidth, designHeight);
    if (g == 0)
        return sizes;
    const int stepW = designWidth / g, stepH = designHeight / g;
    for (int k = 1; k * stepW <= maxWidth; ++k)
        if (k * stepW >= minWidth)
            sizes.add({k * stepW, k * stepH});
    for (auto s : sizes)
        juce::Logger::writeToLog("Supported window size: " + juce::String(s.x) + "x" + juce::String(s.y));
    return sizes;
}

juce::Point<int> nearestSize(const juce::Array<juce::Point<int>>& sizes, int width)
{
    juce::Point<int> best;
    int bestDistance = std::numeric_limits<int>::max();
    for (auto s : sizes)
    {
        const int d = std::abs(s.x - width);
        // The strict comparison keeps the earlier entry on a tie, which is the smaller one in an
        // ascending list.
        if (d < bestDistance)
        {
            best = s;
            bestDistance = d;
        }
    }
    return best;
}

int limitWidthToDisplay(int width, float aspect, int displayUserHeight)
{
    const float limit = displayShare * static_cast<float>(displayUserHeight);
    if (static_cast<float>(width) * aspect > limit)
        return static_cast<int>(limit / aspect);
    return width;
}
int limitWidthToPrimaryDisplay(int width, float aspect, int primaryUserHeight, float scale)
{
    if (scale <= 0.0f)
        return width;
    // A height of 1000 at scale 2 leaves 425 units, so with an aspect of 0.5 a width of 900 comes
    // down to 850.
    const float limit = primaryDisplayShare * static_cast<float>(primaryUserHeight) / scale;
    if (static_cast<float>(width) * aspect > limit)
        return static_cast<int>(std::floor(limit / aspect));
    return width;
}
} // namespace sizing
