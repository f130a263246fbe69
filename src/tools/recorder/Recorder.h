#pragma once
// The riff recorder's engine: streams the processor's output blocks from the audio thread to a
// 16-bit WAV file (the format of WavTake.h) through the "Recording Thread".
//
// Nothing of a take is lost without a word: the writing thread checks every write, and rewrites the
// header's sizes about once a second, so the file is readable as it grows and an interrupted take
// keeps all but its last moment. A write that fails (a full disk, a file-size limit) ends the take
// there and leaves the file holding exactly what reached it; a change of sample rate, of channel count
// or of the device ends the take at the change, at its own rate. `stop` then reads the file back and
// reports how much of what was played it holds.
//
// Threads: `write` belongs to the audio thread; it never waits and never allocates: if the message
// thread is swapping the take at that moment, or the take's buffer is full, the block is dropped and
// counted. `setSampleRate`, `setNumChannels` and `endTake` may come from any thread. `start` and
// `stop` run on the message thread.
#include <juce_audio_formats/juce_audio_formats.h>

#include <atomic>

class Recorder
{
public:
    // Why a take ended.
    enum class Ending
    {
        running,
        stopped,
        writeFailed,
        sampleRateChanged,
        channelsChanged,
        deviceChanged
    };

    // What a finished take tells the person who recorded it.
    struct TakeReport
    {
        bool recorded = false; // a take was running
        Ending ending = Ending::stopped;
        double sampleRate = 0.0;
        int numChannels = 0;
        juce::int64 framesPlayed = 0; // what the audio thread handed over while the take ran
        juce::int64 framesKept = 0;   // what the completed file holds, read back from it
        int droppedBlocks = 0;        // blocks that did not reach the file in time
        juce::String writeProblem;    // the system's reason for a failed write, if one failed

        bool isWhole() const noexcept { return recorded && framesKept == framesPlayed && droppedBlocks == 0; }
        double secondsPlayed() const noexcept { return sampleRate > 0 ? (double)framesPlayed / sampleRate : 0.0; }
        double secondsKept() const noexcept { return sampleRate > 0 ? (double)framesKept / sampleRate : 0.0; }
    };

    Recorder();
    ~Recorder();

    // Begins a new take into `file` (deleting what was there). False when nothing could start.
    bool start(const juce::File& file);
    // Ends the take, completes its file and reports on it.
    TakeReport stop();

    void write(const float* const* channels, int numChannelsGiven, int numSamples) noexcept;
    bool isRecording() const noexcept { return activeTake.load() != nullptr; }
    // The running take has ended by itself (a failed write, a change of rate, channels or device): it
    // takes no more audio, and `stop` completes it.
    bool hasTakeEnded() const noexcept;

    // The rate and channel count of the next take; a running take with another one ends here.
    void setSampleRate(double rate) noexcept;
    void setNumChannels(int channels) noexcept;
    // Ends a running take for the given reason (the device stops or changes).
    void endTake(Ending why) noexcept;

    static constexpr int bufferFrames = 32768;
    static constexpr int headerIntervalMs = 1000;

private:
    class Take;

    std::atomic<double> sampleRate{0.0};
    std::atomic<int> numChannels{1};
    juce::TimeSliceThread backgroundThread{"Recording Thread"};
    std::unique_ptr<Take> take;
    juce::CriticalSection writerLock; // held by the audio thread only with a try-lock
    std::atomic<Take*> activeTake{nullptr};
    // The running take's format, and why it ended (an Ending; `running` while it takes audio).
    std::atomic<double> takeRate{0.0};
    std::atomic<int> takeChannels{1};
    std::atomic<int> ending{(int)Ending::stopped};
};
