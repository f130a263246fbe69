#pragma once
// A processor that makes no sound and has no editor, programs, MIDI or state: the base of test
// doubles that only need a juce::AudioProcessor to hold parameters or buses, or to override the one
// or two calls their test is about. Each override stays virtual, so a double replaces what it needs.
#include <juce_audio_processors/juce_audio_processors.h>

#include <utility>

class SilentProcessor : public juce::AudioProcessor
{
public:
    // JUCE's default buses: a stereo input and a stereo output, both disabled until a host enables them.
    explicit SilentProcessor(juce::String processorName = "Silent") : name(std::move(processorName)) {}
    SilentProcessor(juce::String processorName, const BusesProperties& buses)
        : juce::AudioProcessor(buses), name(std::move(processorName))
    {
    }

    const juce::String getName() const override { return name; }
    void prepareToPlay(double, int) override {}
    void releaseResources() override {}
    void processBlock(juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram(int) override {}
    const juce::String getProgramName(int) override { return {}; }
    void changeProgramName(int, const juce::String&) override {}
    void getStateInformation(juce::MemoryBlock&) override {}
    void setStateInformation(const void*, int) override {}

private:
    const juce::String name;
};
