#pragma once
// The riff recorder's engine: streams the processor's output blocks from the audio thread to a
// 16-bit WAV file through a background writer thread. Used only under the standalone wrapper.
//
// Threads: `write` belongs to the audio thread and never waits: if the message thread is swapping
// the writer at that moment, or the writer's buffer is full, the block is dropped and counted.
// `start`, `stop` and the setters run on the message thread.
#include <juce_audio_formats/juce_audio_formats.h>

#include <atomic>

class Recorder
{
public:
    // What a finished take tells the person who recorded it.
    struct TakeReport
    {
        bool recorded = false; // a take was running
        int droppedBlocks = 0; // blocks that did not reach the file
        bool writtenWhole = true;
    };

    Recorder();
    ~Recorder();

    // Begins a new take into `file` (deleting what was there). False when nothing could start.
    bool start(const juce::File& file);
    // Ends the running take, completing its file.
    TakeReport stop();

    void write(const float* const* channels, int numChannelsGiven, int numSamples) noexcept;
    bool isRecording() const noexcept { return activeWriter.load() != nullptr; }

    void setSampleRate(double rate) noexcept { sampleRate.store(rate); }
    void setNumChannels(int channels) noexcept { numChannels.store(juce::jlimit(1, 2, channels)); }

private:
    static constexpr int streamBufferBytes = 32768;
    static constexpr int writerBufferSamples = 32768;

    std::atomic<double> sampleRate{0.0};
    std::atomic<int> numChannels{1};
    juce::TimeSliceThread backgroundThread{"Recording Thread"};
    std::unique_ptr<juce::AudioFormatWriter::ThreadedWriter> threadedWriter;
    juce::CriticalSection writerLock;
    std::atomic<juce::AudioFormatWriter::ThreadedWriter*> activeWriter{nullptr};
    int takeChannels = 1;
    std::atomic<int> droppedBlocks{0};
};
