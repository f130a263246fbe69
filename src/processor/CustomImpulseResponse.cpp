/*
 * Loads a user's impulse response from an audio file, and turns its samples into base-64 text and
 * back. load checks the header before it allocates or reads, works in local variables and assigns
 * the members last, so a failure leaves the previous response whole. encode and decode are the two
 * halves of the stored form; decode checks its text anew, because a project may be damaged, and
 * calls resample when the stored rate differs from the wanted one. load reports failure by a flag,
 * the other two by an empty result.
 */
#include "processor/CustomImpulseResponse.h"

#include "core/xml/Base64Block.h"

namespace
{
// One NaN or infinity rejects the whole buffer. An empty buffer passes, so both callers make sure
// of a positive length first.
bool allFinite(const juce::AudioBuffer<float>& buffer)
{
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
    {
        const auto* x = buffer.getReadPointer(ch);
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (!std::isfinite(x[i]))
                return false;
    }
    return true;
}

// JUCE's WAV and AIFF readers copy whole frames through a buffer of 5760 bytes and never advance
// when one frame is larger, so a header claiming thousands of channels would hang the reader; and the
// AIFF reader divides by the bytes of a frame, which a header of fewer than 8 bits makes 0. Real
// impulse responses have a few channels of 8 to 64 bits.
constexpr unsigned int mostFileChannels = 64;
constexpr unsigned int fewestBitsPerSample = 8;
constexpr unsigned int mostBitsPerSample = 64;

// The caller sets the channel limit: 64 for a file, 2 for stored text. At 64 channels of 64 bits a
// frame takes 512 bytes, well within the reader's 5760.
bool hasPlausibleFrames(const juce::AudioFormatReader& reader, unsigned int mostChannels)
{
    return reader.numChannels >= 1 && reader.numChannels <= mostChannels &&
           reader.bitsPerSample >= fewestBitsPerSample && reader.bitsPerSample <= mostBitsPerSample;
}
} // namespace

bool CustomImpulseResponse::load(const juce::String& filePath, juce::AudioFormatManager& formats,
                                 CustomIrErrors& errors)
{
    juce::Logger::writeToLog("entering setCustomIRPath (base tonedial)");
    const juce::File file(filePath);
    if (!file.existsAsFile())
    {
        juce::Logger::writeToLog("Error: IR file does not exist");
        errors.fileMissing.store(true);
        return false;
    }
    std::unique_ptr<juce::AudioFormatReader> reader(formats.createReaderFor(file));
    if (reader == nullptr)
    {
        juce::Logger::writeToLog("Error: Unable to create reader for IR file");
        errors.fileMissing.store(true);
        return false;
    }

    const double rate = reader->sampleRate;
    const auto length = reader->lengthInSamples;
    // Must come before the division and the allocation below: past this point the rate is at least
    // 1000 and the length at least 1. A NaN rate fails too, since its comparisons are false.
    if (!isPlausibleRate(rate) || length <= 0 || !hasPlausibleFrames(*reader, mostFileChannels))
    {
        juce::Logger::writeToLog("Error: Unable to read IR file");
        errors.fileUnreadable.store(true);
        return false;
    }
    const double duration = (double)length / rate;
    // Judges the whole file although at most one second is kept: 960000 samples at 48000 Hz are 20
    // seconds and are refused, not cut. Exactly 15 seconds passes.
    if (duration > longestSeconds)
    {
        juce::Logger::writeToLog("Error: IR too long: " + juce::String(length) + " samples, " + juce::String(duration) +
                                 " seconds");
        errors.fileTooLong.store(true);
        return false;
    }

    const int channels = juce::jlimit(1, 2, (int)reader->numChannels);
    // The minimum is taken in 64 bits, so a huge length cannot overflow the int: 100000 samples at
    // 44100 Hz give 44100 frames.
    const int frames = (int)std::min<juce::int64>(length, (juce::int64)rate);
    juce::AudioBuffer<float> read(channels, frames);
    if (!reader->read(&read, 0, frames, 0, true, channels > 1) || !allFinite(read))
    {
        juce::Logger::writeToLog("Error: Unable to read IR file");
        errors.fileUnreadable.store(true);
        return false;
    }

    samples = std::move(read);
    sampleRate = rate;
    path = filePath;
    return true;
}

// Stores the first channel alone, so a two-channel response comes back from decode with one. The
// empty check also covers a response that was never loaded, whose rate is still 0.
juce::String CustomImpulseResponse::encode(const juce::AudioBuffer<float>& buffer, double rate)
{
    if (buffer.getNumSamples() == 0 || buffer.getNumChannels() == 0)
        return {};
    juce::MemoryBlock bytes;
    {
        // The writer owns the stream once it is created; if creation fails, the stream is still
        // ours to delete. The scope must close before the bytes are encoded, because destroying
        // the writer completes the WAV header and flushes the stream.
        auto* stream = new juce::MemoryOutputStream(bytes, false);
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer(wav.createWriterFor(stream, rate, 1, 32, {}, 0));
        if (writer == nullptr)
        {
            delete stream;
            return {};
        }
        const float* first[] = {buffer.getReadPointer(0)};
        writer->writeFromFloatArrays(first, 1, buffer.getNumSamples());
    }
    return bytes.toBase64Encoding();
}

juce::AudioBuffer<float> CustomImpulseResponse::decode(const juce::String& text, double targetRate)
{
    juce::AudioBuffer<float> result;
    if (text.isEmpty() || !isPlausibleRate(targetRate))
        return result;
    auto bytes = tonedial::decodeBase64Block(text, mostStoredBytes);
    if (!bytes.has_value())
        return result;

    // Taken before the block is moved into the stream below, after which its size would be lost.
    const auto storedBytes = bytes->getSize();
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader(
        wav.createReaderFor(new juce::MemoryInputStream(std::move(*bytes)), true));
    constexpr unsigned int mostStoredChannels = 2;
    if (reader == nullptr || !isPlausibleRate(reader->sampleRate) || !hasPlausibleFrames(*reader, mostStoredChannels) ||
        reader->lengthInSamples <= 0 || (double)reader->lengthInSamples / reader->sampleRate > longestSeconds)
        return result;
    // A header may claim more frames than the bytes hold: what is read is never more than what is there.
    const auto bytesPerFrame = (juce::int64)reader->numChannels * std::max(1u, reader->bitsPerSample / 8);
    // The WAV header's own bytes count here too, so this is an upper bound: 4044 bytes of 32-bit
    // mono allow 1011 frames.
    const auto frames = std::min(reader->lengthInSamples, (juce::int64)storedBytes / bytesPerFrame);
    if (frames <= 0)
        return result;

    juce::AudioBuffer<float> read((int)reader->numChannels, (int)frames);
    if (!reader->read(&read, 0, read.getNumSamples(), 0, true, true) || !allFinite(read))
        return result;

    // Source samples for each output sample: 96000 Hz to 48000 Hz gives 2. Equal rates divide to
    // exactly 1.0 and skip the interpolation.
    const double ratio = reader->sampleRate / targetRate;
    if (ratio == 1.0)
        return read;
    resample(read, result, ratio);
    return result;
}

void CustomImpulseResponse::resample(const juce::AudioBuffer<float>& in, juce::AudioBuffer<float>& out, double ratio)
{
    // Rounds down: 1001 samples at a ratio of 2 become 500, and at 0.5 they become 2002.
    const int frames = (int)std::floor((double)in.getNumSamples() / ratio);
    out.setSize(in.getNumChannels(), std::max(0, frames));
    out.clear();
    for (int ch = 0; ch < in.getNumChannels(); ++ch)
    {
        // The interpolator remembers recent input, so each channel gets a fresh one.
        juce::LagrangeInterpolator interpolator;
        interpolator.reset();
        interpolator.process(ratio, in.getReadPointer(ch), out.getWritePointer(ch), out.getNumSamples(),
                             in.getNumSamples(), 0);
    }
}
