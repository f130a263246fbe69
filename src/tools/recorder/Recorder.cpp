/*
 * Records audio blocks into a 16-bit WAV file. write() hands each block to the active Take, whose
 * FIFO carries it to the background thread, where useTimeSlice() converts and writes it. The
 * atomic ending is shared by all sides: it leaves running by compare-and-exchange, so the first
 * reason is kept, and push() takes nothing more from then on. A take that has ended this way still
 * needs stop(), which cuts off the audio side, then the background thread, and only then completes
 * the file and returns the report.
 */
#include "tools/recorder/Recorder.h"

#include "tools/recorder/WavTake.h"

namespace
{
constexpr int writeChunkFrames = 4096;
constexpr int idleWaitMs = 5;
} // namespace

// One take: the audio thread's samples wait in a lock-free buffer until the recording thread writes
// them; every write is checked, and the header follows the data about once a second.
class Recorder::Take : public juce::TimeSliceClient
{
public:
    Take(const juce::File& f, double rate, int channels, std::atomic<int>& endingFlag)
        : file(f),
          sampleRate(rate),
          numChannels(channels),
          ending(endingFlag),
          buffers(channels, bufferFrames),
          interleaved((size_t)(writeChunkFrames * channels))
    {
    }

    // Creates the file with the header of an empty take. False when it cannot be written.
    bool open()
    {
        // juce::FileOutputStream opens an existing file at its end, so an old file would stay in
        // front of the new take.
        file.deleteFile();
        // Unbuffered: each write's result says what reached the file.
        out = std::make_unique<juce::FileOutputStream>(file, 0);
        // Reserves the header's place at the front; audio follows it, and updateHeader() later
        // overwrites it there.
        const auto h = wavtake::header(sampleRate, numChannels, 0);
        if (!out->openedOk() || !out->write(h.getData(), h.getSize()))
        {
            out.reset();
            return false;
        }
        lastHeaderUpdate = juce::Time::getMillisecondCounter();
        return true;
    }

    // Audio thread.
    void push(const float* const* channels, int given, int n) noexcept
    {
        if (ending.load() != (int)Ending::running)
            return;
        // Counted before the space check, so the total includes dropped blocks.
        framesPlayed.fetch_add(n);
        // A block goes in whole or not at all.
        if (fifo.getFreeSpace() < n)
        {
            droppedBlocks.fetch_add(1);
            return;
        }
        // The ring may wrap, hence two parts: a block of 512 that starts 100 frames before the end
        // is copied as 100 and 412. The frames become visible to the reader when scope is
        // destroyed, after the copying.
        const auto scope = fifo.write(n);
        for (int ch = 0; ch < numChannels; ++ch)
        {
            // A missing channel repeats the last given one, so mono input fills both sides of a
            // stereo take. write() guarantees that given is at least 1.
            const float* source = channels[std::min(ch, given - 1)];
            if (scope.blockSize1 > 0)
                buffers.copyFrom(ch, scope.startIndex1, source, scope.blockSize1);
            if (scope.blockSize2 > 0)
                buffers.copyFrom(ch, scope.startIndex2, source + scope.blockSize1, scope.blockSize2);
        }
    }

    int useTimeSlice() override
    {
        writePending();
        // Unsigned subtraction stays right when the millisecond counter wraps: from 4294967290 to
        // 10 gives 16.
        if (!failed && juce::Time::getMillisecondCounter() - lastHeaderUpdate >= (juce::uint32)headerIntervalMs)
            updateHeader();
        // 0 asks to be called again without a wait while frames are left.
        return fifo.getNumReady() > 0 ? 0 : idleWaitMs;
    }

    // Message thread, once the recording thread no longer runs this take: writes the rest, completes
    // the file and reads it back.
    TakeReport finish()
    {
        writePending();
        if (!failed)
            updateHeader();
        // The stream is closed before the file is repaired or read back.
        out.reset();
        if (failed)
            wavtake::repair(file);

        TakeReport report;
        report.recorded = true;
        // Read after the last writes, so a failure in them still reaches the report. If nothing
        // ended the take before, it counts as stopped.
        const int why = ending.load();
        report.ending = why == (int)Ending::running ? Ending::stopped : (Ending)why;
        report.sampleRate = sampleRate;
        report.numChannels = numChannels;
        report.framesPlayed = framesPlayed.load();
        report.droppedBlocks = droppedBlocks.load();
        report.writeProblem = problem;
        report.framesKept = readableFrames();
        return report;
    }

private:
    void writePending()
    {
        while (!failed)
        {
            // The cap keeps a chunk within interleaved, which holds writeChunkFrames frames.
            const int n = std::min(fifo.getNumReady(), writeChunkFrames);
            if (n <= 0)
                return;
            const auto scope = fifo.read(n);
            int frame = 0;
            for (const auto& [start, size] :
                 {std::pair{scope.startIndex1, scope.blockSize1}, std::pair{scope.startIndex2, scope.blockSize2}})
                for (int i = start; i < start + size; ++i, ++frame)
                    for (int ch = 0; ch < numChannels; ++ch)
                    {
                        // Clamped first, since a sample of 1.5 would overflow 16 bits; it is
                        // stored as 32767. WAV samples are little-endian, hence the swap on
                        // big-endian machines.
                        const float x = juce::jlimit(-1.0f, 1.0f, buffers.getSample(ch, i));
                        const auto v = (juce::int16)juce::roundToInt(x * 32767.0f);
                        interleaved[(size_t)(frame * numChannels + ch)] =
                            (juce::int16)juce::ByteOrder::swapIfBigEndian((juce::uint16)v);
                    }
            const auto bytes = (size_t)n * (size_t)numChannels * wavtake::bytesPerSample;
            // Tested before writing, so a chunk that would pass the limit is left out whole.
            if ((framesWritten + n) * numChannels * wavtake::bytesPerSample > wavtake::maximumDataBytes)
            {
                fail("the WAV format holds no more than 4 GB");
                return;
            }
            if (!out->write(interleaved.data(), bytes))
            {
                fail(out->getStatus().failed() ? out->getStatus().getErrorMessage()
                                               : juce::String("the disk is full or the file is too large"));
                return;
            }
            framesWritten += n;
        }
    }

    void updateHeader()
    {
        const auto end = out->getPosition();
        const auto h = wavtake::header(sampleRate, numChannels, framesWritten);
        // Returns to the end so that the next chunk follows the audio. If a step fails, fail()
        // closes the stream and nothing is written at a wrong position.
        const bool ok = out->setPosition(0) && out->write(h.getData(), h.getSize()) && out->setPosition(end);
        out->flush();
        if (!ok || out->getStatus().failed())
            fail(out->getStatus().failed() ? out->getStatus().getErrorMessage()
                                           : juce::String("the file's header could not be written"));
        lastHeaderUpdate = juce::Time::getMillisecondCounter();
    }

    // Closes the stream for good, so out is null afterwards and callers must check failed before
    // using it. An earlier ending, such as a changed sample rate, is kept, while the problem text
    // is stored regardless.
    void fail(const juce::String& why)
    {
        failed = true;
        problem = why;
        int running = (int)Ending::running;
        ending.compare_exchange_strong(running, (int)Ending::writeFailed);
        out.reset();
    }

    // What a WAV reader finds in the completed file.
    juce::int64 readableFrames() const
    {
        auto stream = file.createInputStream(); // null when the file has gone from under the take
        if (stream == nullptr)
            return 0;
        juce::WavAudioFormat wav;
        // The reader takes over the stream, and true has it deleted even when no reader can be
        // made.
        std::unique_ptr<juce::AudioFormatReader> reader(wav.createReaderFor(stream.release(), true));
        return reader != nullptr ? reader->lengthInSamples : 0;
    }

    const juce::File file;
    const double sampleRate;
    const int numChannels;
    std::atomic<int>& ending;
    // Its indices address buffers, so both must have the same size, bufferFrames.
    juce::AbstractFifo fifo{bufferFrames};
    juce::AudioBuffer<float> buffers;
    std::vector<juce::int16> interleaved;
    std::unique_ptr<juce::FileOutputStream> out;
    // From here to problem, the fields are used by the recording thread and, once it has let go of
    // the take, by finish(), so they need no lock. The two atomics below are written by the audio
    // thread.
    juce::int64 framesWritten = 0;
    juce::uint32 lastHeaderUpdate = 0;
    bool failed = false;
    juce::String problem;
    std::atomic<juce::int64> framesPlayed{0};
    std::atomic<int> droppedBlocks{0};
};

Recorder::Recorder()
{
    backgroundThread.startThread();
}

Recorder::~Recorder()
{
    // Completes a running take while the thread still exists.
    stop();
    backgroundThread.stopThread(2000);
}

bool Recorder::start(const juce::File& file)
{
    // Ends a take still in progress; its report is discarded.
    stop();
    const double rate = sampleRate.load();
    if (rate <= 0.0)
        return false;

    // Must be set before the take is published, or push() would refuse its first blocks.
    ending.store((int)Ending::running);
    auto next = std::make_unique<Take>(file, rate, numChannels.load(), ending);
    if (!next->open())
        return false;
    takeRate.store(rate);
    takeChannels.store(numChannels.load());
    take = std::move(next);
    backgroundThread.addTimeSliceClient(take.get());
    const juce::ScopedLock lock(writerLock);
    // Published last, when the file is open and the background thread already serves the take.
    activeTake.store(take.get());
    return true;
}

Recorder::TakeReport Recorder::stop()
{
    {
        // Waits for a write() in progress; once the pointer is cleared, no push() can reach the
        // take.
        const juce::ScopedLock lock(writerLock);
        activeTake.store(nullptr);
    }
    if (take == nullptr)
        return {};
    // Returns only when no time slice of this take is running, which finish() relies on.
    backgroundThread.removeTimeSliceClient(take.get());
    auto report = take->finish();
    take.reset();
    return report;
}

bool Recorder::hasTakeEnded() const noexcept
{
    return isRecording() && ending.load() != (int)Ending::running;
}

void Recorder::write(const float* const* channels, int numChannelsGiven, int numSamples) noexcept
{
    if (activeTake.load() == nullptr || numSamples <= 0 || numChannelsGiven <= 0)
        return;
    // A try-lock, so the audio thread never waits for start() or stop().
    const juce::ScopedTryLock lock(writerLock);
    if (!lock.isLocked())
        return; // the take is being swapped: it starts or ends now
    // Loaded again under the lock, because stop() may have cleared it since the first check.
    if (auto* running = activeTake.load())
        running->push(channels, numChannelsGiven, numSamples);
}

void Recorder::setSampleRate(double rate) noexcept
{
    sampleRate.store(rate);
    // A WAV file has one sample rate, so a new rate ends the take; the stored value serves the
    // next one.
    if (isRecording() && rate != takeRate.load())
        endTake(Ending::sampleRateChanged);
}

void Recorder::setNumChannels(int channels) noexcept
{
    // 0 becomes 1 and 6 becomes 2.
    const int count = juce::jlimit(1, 2, channels);
    numChannels.store(count);
    if (isRecording() && count != takeChannels.load())
        endTake(Ending::channelsChanged);
}

// Only marks the take as ended. If the rate and then the channels change, the rate stays the
// reason.
void Recorder::endTake(Ending why) noexcept
{
    int running = (int)Ending::running;
    if (isRecording())
        ending.compare_exchange_strong(running, (int)why);
}
