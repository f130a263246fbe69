#pragma once
// Paints into an image as usual and notes every glyph drawn on the way: which glyph, its left edge
// and the font. A test reads from it what text a control really drew, ellipsis and all.
#include <juce_graphics/juce_graphics.h>

#include <vector>

class GlyphRecorder : public juce::LowLevelGraphicsSoftwareRenderer
{
public:
    struct Glyph
    {
        int number;
        float x; // the glyph's left edge, in the painted component's coordinates
        juce::Font font;
    };

    explicit GlyphRecorder(const juce::Image& target) : juce::LowLevelGraphicsSoftwareRenderer(target) {}

    void drawGlyph(int glyphNumber, const juce::AffineTransform& transform) override
    {
        glyphs.push_back({glyphNumber, transform.getTranslationX(), getFont()});
        juce::LowLevelGraphicsSoftwareRenderer::drawGlyph(glyphNumber, transform);
    }

    std::vector<int> numbers() const
    {
        std::vector<int> all;
        for (const auto& glyph : glyphs)
            all.push_back(glyph.number);
        return all;
    }

    std::vector<Glyph> glyphs;
};

// The glyphs that drawing `text` in `font` puts on the screen (spaces leave none).
inline std::vector<int> glyphsOf(const juce::Font& font, const juce::String& text)
{
    juce::Array<int> numbers;
    juce::Array<float> offsets;
    font.getGlyphPositions(text.removeCharacters(" "), numbers, offsets);
    return {numbers.begin(), numbers.end()};
}

// The component's own painting, recorded on a transparent image of its size.
struct RecordedPaint
{
    explicit RecordedPaint(juce::Component& c)
        : image(juce::Image::ARGB, std::max(1, c.getWidth()), std::max(1, c.getHeight()), true), recorder(image)
    {
        juce::Graphics g(recorder);
        c.paint(g);
    }
    juce::Image image;
    GlyphRecorder recorder;
};
