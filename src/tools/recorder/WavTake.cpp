/*
 * Builds, checks and mends the 44-byte header in front of a take's samples. header derives its
 * sizes from a frame count, inspect compares the stored size with the file's real length, and
 * repair uses both to make the two agree. No state is kept between calls. Recognition is strict:
 * the tags must lie at the offsets header uses, so a WAV file with another chunk before its data
 * is invalid here.
 */
#include "tools/recorder/WavTake.h"

#include <algorithm>

namespace wavtake
{
namespace
{
void put32(char* p, juce::uint32 v)
{
    // Shifting gives little-endian bytes on any host: 0x01020304 is stored as 04 03 02 01.
    for (int i = 0; i < 4; ++i)
        p[i] = (char)((v >> (8 * i)) & 0xFF);
}
// A chunk's four-letter name, without its terminating zero.
void putTag(char* p, const char (&tag)[5])
{
    std::copy_n(tag, 4, p);
}
void put16(char* p, juce::uint16 v)
{
    p[0] = (char)(v & 0xFF);
    p[1] = (char)(v >> 8);
}
} // namespace

juce::MemoryBlock header(double sampleRate, int numChannels, juce::int64 frames)
{
    juce::MemoryBlock block((size_t)headerBytes, true);
    auto* h = static_cast<char*>(block.getData());
    const auto blockAlign = (juce::uint32)(numChannels * bytesPerSample);
    const auto dataBytes = (juce::uint32)juce::jlimit<juce::int64>(0, maximumDataBytes, frames * blockAlign);
    const auto rate = (juce::uint32)juce::roundToInt(sampleRate);
    putTag(h, "RIFF");
    // The RIFF size leaves out its own first 8 bytes, hence 44 - 8 = 36 plus the data. The limit
    // on dataBytes keeps this sum within 32 bits.
    put32(h + 4, 36 + dataBytes);
    putTag(h + 8, "WAVE");
    putTag(h + 12, "fmt ");
    put32(h + 16, 16);
    put16(h + 20, 1); // integer PCM
    put16(h + 22, (juce::uint16)numChannels);
    put32(h + 24, rate);
    put32(h + 28, rate * blockAlign);
    put16(h + 32, (juce::uint16)blockAlign);
    put16(h + 34, 8 * bytesPerSample);
    putTag(h + 36, "data");
    put32(h + 40, dataBytes);
    return block;
}

Layout inspect(const juce::File& file)
{
    Layout layout;
    juce::FileInputStream in(file);
    char h[headerBytes];
    if (!in.openedOk() || in.read(h, headerBytes) != headerBytes)
        return layout;
    if (std::memcmp(h, "RIFF", 4) != 0 || std::memcmp(h + 8, "WAVEfmt ", 8) != 0 ||
        std::memcmp(h + 36, "data", 4) != 0 || juce::ByteOrder::littleEndianShort(h + 20) != 1 ||
        juce::ByteOrder::littleEndianShort(h + 34) != 8 * bytesPerSample)
        return layout;
    layout.numChannels = juce::ByteOrder::littleEndianShort(h + 22);
    layout.sampleRate = (double)juce::ByteOrder::littleEndianInt(h + 24);
    // This also keeps blockAlign from being zero in the divisions below.
    if (layout.numChannels < 1 || layout.sampleRate <= 0.0)
        return layout;
    const auto blockAlign = (juce::int64)layout.numChannels * bytesPerSample;
    layout.framesInHeader = (juce::int64)juce::ByteOrder::littleEndianInt(h + 40) / blockAlign;
    // Whole division drops a partial last frame: 1002 data bytes in stereo give 250 frames.
    layout.framesOnDisk = juce::jmin(maximumDataBytes, file.getSize() - headerBytes) / blockAlign;
    layout.valid = true;
    return layout;
}

juce::int64 repair(const juce::File& file)
{
    const auto layout = inspect(file);
    if (!layout.valid)
        return -1;
    const auto dataEnd = headerBytes + layout.framesOnDisk * layout.numChannels * bytesPerSample;
    // A file that already agrees is not opened for writing.
    if (layout.framesInHeader == layout.framesOnDisk && file.getSize() == dataEnd)
        return layout.framesOnDisk;
    juce::FileOutputStream out(file, 0);
    // The stream opens at the end of the existing content, so it is moved to the end of the whole
    // frames, cut there, and then moved back to the start to overwrite the header alone.
    if (!out.openedOk() || !out.setPosition(dataEnd) || out.truncate().failed() || !out.setPosition(0))
        return -1;
    const auto h = header(layout.sampleRate, layout.numChannels, layout.framesOnDisk);
    if (!out.write(h.getData(), h.getSize()))
        return -1;
    out.flush();
    return out.getStatus().wasOk() ? layout.framesOnDisk : -1;
}
} // namespace wavtake
