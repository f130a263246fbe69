#pragma once
// Skin bitmaps drawn at the exact pixel size they are shown at. A SkinPicture keeps its design-size
// source and one copy resampled (Lanczos, three lobes) to the size it was last drawn at. Until that
// copy exists the source is drawn scaled by the graphics context, and the resampling runs on the
// shared "Main Resampling Thread", which repaints the owner when it is done: a resize never waits
// for the resampler. A FilmStrip does the same for the frames of a knob, decoding a frame only when
// it is first shown and keeping at most a byte budget of resampled frames.
//
// Message thread, except the resampling jobs, which touch only their own copies.
#include "core/product/ProductInfo.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <list>
#include <map>
#include <memory>

namespace skin
{
// The embedded picture of that asset name, decoded afresh (not cached), or a null image.
juce::Image decodeAsset(const tonedial::ProductInfo& product, const char* assetName);

// The "Main Resampling Thread": one pool while any picture holds it, so the last editor to close
// takes it down (waiting for a running job) before the plug-in can be unloaded.
std::shared_ptr<juce::ThreadPool> resamplingPool();

class SkinPicture
{
public:
    SkinPicture() = default;
    SkinPicture(juce::Component& ownerToRepaint, juce::Image sourceImage);
    ~SkinPicture();

    void setImage(juce::Component& ownerToRepaint, juce::Image sourceImage);
    bool isValid() const { return source.isValid(); }
    const juce::Image& getSource() const noexcept { return source; }

    // Draws into `area` (owner coordinates) at the given opacity.
    void draw(juce::Graphics& g, juce::Rectangle<float> area, float opacity = 1.0f);
    bool hasScaledCopyFor(juce::Rectangle<float> area) const;

private:
    struct Shared;
    juce::Component* owner = nullptr;
    juce::Image source;
    std::shared_ptr<Shared> shared;
    std::shared_ptr<juce::ThreadPool> pool;
};

class FilmStrip
{
public:
    // Frames "<prefix>0000_png" to "<prefix>NNNN_png" (four digits).
    FilmStrip(const tonedial::ProductInfo& product, const juce::String& prefix, int numFrames);

    int getNumFrames() const noexcept { return numFrames; }
    void draw(juce::Graphics& g, juce::Component& owner, int frame, juce::Rectangle<float> area);

private:
    juce::Image frameSource(int frame);

    const tonedial::ProductInfo& product;
    juce::String prefix;
    int numFrames;
    std::map<int, std::unique_ptr<SkinPicture>> frames;
    std::list<int> recentlyUsed; // most recent first
};
} // namespace skin
