/*
 * Spreads the first channel over two outputs with gains that follow the pan parameter. The
 * parameter's range and text functions settle its direction, where positive means left, and
 * gainsForPan turns its value into a pair of gains. followPan hands that pair to two smoothers,
 * and processBlock multiplies the samples by their values and the fixed headroom. prepareToPlay
 * must run before pan changes can glide, since until then the smoothers have no ramp length and
 * jump to a new target.
 */
#include "dsp/panner/PannerProcessor.h"

#include "core/modules/SignalGuard.h"
#include "dsp/panner/PannerComponent.h"

#include <cmath>

namespace tw
{
namespace
{
constexpr float panLimit = 100.0f;
constexpr double gainRampSeconds = 0.05;
// -3 dB before the pan law, so the centre gives each channel the input at -6 dB.
const float headroomGain = std::pow(10.0f, -0.15f);
const juce::String centreText{">C<"};
const juce::String leftMark{"<"};
const juce::String rightMark{">"};

// The range runs backwards: normalised 0 is +100 (left), 1 is -100 (right).
juce::NormalisableRange<float> panRange()
{
    // For example, 37 maps to (37 - 100) / (-200) = 0.315, and 0.315 maps back to -200 x 0.315 +
    // 100 = 37. The default 0 lies at 0.5.
    return {-panLimit, panLimit, [](float start, float end, float n) { return (start - end) * n + end; },
            [](float start, float end, float v) { return juce::jlimit(0.0f, 1.0f, (v - end) / (start - end)); },
            [](float start, float end, float v)
            {
                const float low = juce::jmin(start, end);
                const float high = juce::jmax(start, end);
                // Snaps to whole steps after conversion; a value that is not finite becomes the
                // centre rather than reaching the limits.
                return std::isfinite(v) ? juce::jlimit(low, high, std::round(v)) : 0.0f;
            }};
}

juce::String panText(float value, int)
{
    // Rounded before the sign is tested, so 0.3 shows as the centre and not as "<0".
    const auto whole = juce::roundToInt(value);
    if (whole == 0)
        return centreText;
    const juce::String magnitude(std::abs(whole));
    return whole > 0 ? leftMark + magnitude : magnitude + rightMark;
}

float panFromText(const juce::String& text)
{
    // Undoes panText: "<37" gives 37 and "37>" gives -37. The centre text starts with the right
    // mark and ends with the left one, so it matches neither branch. A number beyond the limits is
    // returned as typed; the range's conversion to 0..1 clamps it.
    const auto trimmed = text.trim();
    if (trimmed.startsWith(leftMark) && !trimmed.endsWith(rightMark))
        return trimmed.substring(1).getFloatValue();
    if (trimmed.endsWith(rightMark) && !trimmed.startsWith(leftMark))
        return -trimmed.dropLastCharacters(1).getFloatValue();
    return trimmed.getFloatValue(); // a plain number, or the centre mark, which reads as 0
}
} // namespace

const juce::ParameterID PannerProcessor::panParameterId{"pan", 1};

std::vector<std::unique_ptr<juce::RangedAudioParameter>> PannerProcessor::createParameters()
{
    std::vector<std::unique_ptr<juce::RangedAudioParameter>> list;
    list.push_back(std::make_unique<juce::AudioParameterFloat>(
        panParameterId, "Pan", panRange(), 0.0f,
        juce::AudioParameterFloatAttributes().withStringFromValueFunction(panText).withValueFromStringFunction(
            panFromText)));
    return list;
}

std::pair<float, float> PannerProcessor::gainsForPan(float panValue) noexcept
{
    // The clamp keeps p within 0..1, so neither square root sees a negative number. A pan of 37
    // gives p = 0.315 and gains of about 0.828 and 0.561, whose squares add up to 1.
    const float value = std::isfinite(panValue) ? juce::jlimit(-panLimit, panLimit, panValue) : 0.0f;
    const float position = -value / panLimit; // -1 fully left .. +1 fully right
    const float p = 0.5f * (position + 1.0f);
    return {std::sqrt(1.0f - p), std::sqrt(p)};
}

PannerProcessor::PannerProcessor(juce::AudioParameterFloat& pan)
    : TarnwellProcessorModuleBase("Panner", 0, stereoBuses()), panParameter(pan)
{
    followPan();
}

PannerProcessor::~PannerProcessor() = default;

void PannerProcessor::followPan() noexcept
{
    // A target that did not change leaves a running ramp alone.
    const auto [leftGain, rightGain] = gainsForPan(panParameter.get());
    left.setTargetValue(leftGain);
    right.setTargetValue(rightGain);
}

void PannerProcessor::prepareToPlay(double sampleRate, int)
{
    // Must come before the resets: each reset jumps to the current target, so playback starts at
    // the present pan instead of gliding to it. At 48 kHz the ramp is 2400 samples long.
    followPan();
    left.reset(sampleRate, gainRampSeconds);
    right.reset(sampleRate, gainRampSeconds);
}

void PannerProcessor::reset()
{
    // Once prepared, this only retargets: a pan that has moved still glides from the current
    // gains.
    followPan();
}

void PannerProcessor::processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    // The smoothers are not advanced while bypassed, so an unfinished ramp goes on from where it
    // stopped.
    if (isBypassOn())
        return;
    const int numSamples = buffer.getNumSamples();
    if (buffer.getNumChannels() < 1 || numSamples == 0)
        return;
    // Done before the copy, so both outputs start from the same treated samples. Whatever the
    // second channel held is overwritten.
    sanitiseSamples(buffer.getWritePointer(0), numSamples);
    if (buffer.getNumChannels() < 2)
    {
        buffer.applyGain(headroomGain);
        return;
    }

    buffer.copyFrom(1, 0, buffer, 0, 0, numSamples);
    followPan();
    auto* l = buffer.getWritePointer(0);
    auto* r = buffer.getWritePointer(1);
    // With both gains settled, one constant per channel does for the whole block. Otherwise each
    // smoother steps once a sample; one that arrives mid-block keeps returning its target.
    if (!left.isSmoothing() && !right.isSmoothing())
    {
        juce::FloatVectorOperations::multiply(l, headroomGain * left.getTargetValue(), numSamples);
        juce::FloatVectorOperations::multiply(r, headroomGain * right.getTargetValue(), numSamples);
    }
    else
    {
        for (int i = 0; i < numSamples; ++i)
        {
            l[i] *= headroomGain * left.getNextValue();
            r[i] *= headroomGain * right.getNextValue();
        }
    }
}

juce::AudioProcessorEditor* PannerProcessor::createEditor()
{
    // The caller takes ownership of the editor, as JUCE expects of createEditor().
    return new PannerComponent(*this, panParameter);
}
} // namespace tw
