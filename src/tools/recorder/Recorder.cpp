#include "tools/recorder/Recorder.h"

Recorder::Recorder()
{
    backgroundThread.startThread();
}

Recorder::~Recorder()
{
    stop();
    backgroundThread.stopThread(2000);
}

bool Recorder::start(const juce::File& file)
{
    stop();
    const double rate = sampleRate.load();
    if (rate <= 0.0)
        return false;

    file.deleteFile();
    auto stream = std::make_unique<juce::FileOutputStream>(file, streamBufferBytes);
    if (!stream->openedOk())
        return false;

    takeChannels = numChannels.load();
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer(
        wav.createWriterFor(stream.get(), rate, (unsigned)takeChannels, 16, {}, 0));
    if (writer == nullptr)
        return false;
    juce::ignoreUnused(stream.release()); // the writer owns it now

    droppedBlocks.store(0);
    threadedWriter = std::make_unique<juce::AudioFormatWriter::ThreadedWriter>(writer.release(), backgroundThread,
                                                                               writerBufferSamples);
    const juce::ScopedLock lock(writerLock);
    activeWriter.store(threadedWriter.get());
    return true;
}

Recorder::TakeReport Recorder::stop()
{
    TakeReport report;
    {
        const juce::ScopedLock lock(writerLock);
        report.recorded = activeWriter.load() != nullptr;
        activeWriter.store(nullptr);
    }
    // Destroying the writer flushes what is buffered and completes the file's header.
    threadedWriter.reset();
    report.droppedBlocks = droppedBlocks.exchange(0);
    report.writtenWhole = report.droppedBlocks == 0;
    return report;
}

void Recorder::write(const float* const* channels, int numChannelsGiven, int numSamples) noexcept
{
    if (activeWriter.load() == nullptr || numSamples <= 0 || numChannelsGiven <= 0)
        return;
    const juce::ScopedTryLock lock(writerLock);
    auto* writer = activeWriter.load();
    if (!lock.isLocked() || writer == nullptr)
    {
        if (writer != nullptr)
            droppedBlocks.fetch_add(1);
        return;
    }
    // A two-channel take fed a one-channel block reads that one channel twice, never past it.
    const float* take[2] = {channels[0], channels[numChannelsGiven > 1 ? 1 : 0]};
    if (!writer->write(take, numSamples))
        droppedBlocks.fetch_add(1);
}
