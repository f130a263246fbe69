// Kelvor's delay in sync mode takes its tempo from the host; in the standalone application the
// metronome is the host's tempo, so the echo follows the metronome whether it plays or not.
#include "dsp/delay/MaxonDelayProcessor.h"
#include "variants/first/TonedialProcessor.h"

#include <gtest/gtest.h>

namespace
{
constexpr double rate = 48000.0;
constexpr int block = 256;

struct Kelvor
{
    explicit Kelvor(juce::AudioProcessor::WrapperType type)
    {
        // JUCE's AudioProcessor constructor picks up the type set here, so this call must come
        // before make_unique; the reset after it keeps the type from reaching a processor made
        // later.
        juce::AudioProcessor::setTypeOfNextNewPlugin(type);
        processor = std::make_unique<first::TonedialProcessor>();
        juce::AudioProcessor::setTypeOfNextNewPlugin(juce::AudioProcessor::wrapperType_Undefined);
        processor->setPlayConfigDetails(1, 2, rate, block);
        processor->prepareToPlay(rate, block);
        set(tw::delayIds::on, 1.0f);
        set(tw::delayIds::sync, 1.0f);
        // The parameter takes 0 to 1, so the note's index is divided by the last index. indexOf
        // gives -1 for an unknown name, which the check below reports.
        const int quarter = tw::MaxonDelayProcessor::getNoteNames().indexOf("1/4");
        EXPECT_GE(quarter, 0);
        set(tw::delayIds::note, (float)quarter / (float)(tw::MaxonDelayProcessor::numNotes - 1));
        // This pointer is only borrowed from the graph and stays null when no node matches, so
        // both tests assert on it first.
        for (auto* node : processor->getGraph().graph.getNodes())
            if (auto* found = dynamic_cast<tw::MaxonDelayProcessor*>(node->getProcessor()))
                delay = found;
    }
    ~Kelvor() { processor->releaseResources(); }

    void set(const juce::ParameterID& id, float normalised)
    {
        processor->getParameterState().getParameter(id.getParamID())->setValueNotifyingHost(normalised);
    }
    void play(int blocks)
    {
        juce::AudioBuffer<float> buffer(2, block);
        juce::MidiBuffer midi;
        for (int i = 0; i < blocks; ++i)
        {
            // processBlock may leave output in this buffer; clearing it makes the input of each
            // block silent.
            buffer.clear();
            processor->processBlock(buffer, midi);
        }
    }

    std::unique_ptr<first::TonedialProcessor> processor;
    tw::MaxonDelayProcessor* delay = nullptr;
};
} // namespace

TEST(StandaloneTempo, ASyncedDelayFollowsTheMetronomesTempo)
{
    Kelvor kelvor(juce::AudioProcessor::wrapperType_Standalone);
    ASSERT_NE(kelvor.delay, nullptr);
    auto& metronome = kelvor.processor->getMetronome();
    // A quarter note lasts one beat: 60000 / BPM milliseconds.
    for (const bool playing : {false, true})
    {
        if (playing)
            metronome.startPlaying();
        // The expected delays are 666.7, 400, 1500 and 200 ms. None equals the 500 ms of 120 BPM
        // and neighbours differ, so a tempo that was not taken over fails the check.
        for (const int bpm : {90, 150, 40, 300})
        {
            metronome.requestedBpm.store(bpm);
            kelvor.play(4);
            EXPECT_NEAR(kelvor.delay->getDelayTimeMs(), 60000.0 / bpm, 1e-3) << bpm << " BPM, playing " << playing;
        }
    }
}

TEST(StandaloneTempo, APlugInsDelayIgnoresTheMetronome)
{
    Kelvor kelvor(juce::AudioProcessor::wrapperType_VST3);
    ASSERT_NE(kelvor.delay, nullptr);
    // 90 BPM would give 666.7 ms, so the 500 ms expected below shows that this tempo had no
    // effect.
    kelvor.processor->getMetronome().requestedBpm.store(90);
    kelvor.play(4);
    // No play head: the default tempo of 120 BPM.
    EXPECT_NEAR(kelvor.delay->getDelayTimeMs(), 500.0, 1e-3);
}
