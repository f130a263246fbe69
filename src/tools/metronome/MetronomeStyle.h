#pragma once
// The metronome's greys and its font, shared by its popups and its tool-row button: one record while
// any widget holds it (the font per product, since it comes from the product's assets).
#include "core/product/ProductInfo.h"

#include <juce_graphics/juce_graphics.h>

#include <memory>

struct MetronomeColors
{
    static juce::Colour grey(juce::uint8 level) { return juce::Colour(level, level, level); }

    const juce::Colour label = grey(190); // "BPM", "BEATS" and the beats count
    const juce::Colour tapText = grey(180);
    const juce::Colour tapFill = grey(71), tapFillHover = grey(91), tapFillDown = grey(121);
    const juce::Colour signDisabled = grey(110), sign = grey(255), signHover = grey(200), signDown = grey(255);
    const juce::Colour valueText = grey(255), valueTextHover = grey(200), valueTextDown = grey(255);
    const juce::Colour accentMark = grey(200), accentMarkHover = grey(255), accentMarkDown = grey(255);
    const juce::Colour dotRing = grey(100), dotRingHover = grey(255), dotRingDown = grey(155);
    const juce::Colour playSign = grey(204), playSignHover = grey(255), playSignDown = grey(250);
    const juce::Colour lit = grey(204); // a lit dot; the tick box
    const juce::Colour trackEdge = grey(105);
    const juce::Colour trainerRim = grey(25), trainerPanelOn = grey(55), trainerPanelOff = grey(20);
    const juce::Colour trainerTextOn = grey(220), trainerTextOff = grey(60);
    const juce::Colour trainerValueOn = grey(240), trainerValueOff = grey(60);
    const juce::Colour outline = grey(94);
};

struct MetronomeFonts
{
    explicit MetronomeFonts(const tonedial::ProductInfo& product);
    juce::Font textFont; // every text of the metronome, at the height its place gives
};

std::shared_ptr<MetronomeColors> getSharedMetronomeColors();
std::shared_ptr<MetronomeFonts> getSharedMetronomeFonts(const tonedial::ProductInfo& product);
