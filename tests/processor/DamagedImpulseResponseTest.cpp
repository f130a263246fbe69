// Impulse responses are outside input: a WAV file chosen from disk whose header lies (sizes, rate,
// channels, bit depth) or that is cut short is refused with one of the error flags the editor turns into
// the user's message, or loaded as a sound response; it never hangs or crashes. The same for the custom
// response a project carries.
#include "ProcessorFixture.h"
#include "Watchdog.h"

#include "processor/CustomImpulseResponse.h"

#include <chrono>

namespace
{
// Applies to each single load or decode, not to a whole test.
constexpr auto loadLimit = std::chrono::seconds(5);

// Builds a valid WAV in memory for the tests to damage. The signal alternates in sign and decays
// from 0.8, so it is finite and not silent.
juce::MemoryBlock wavBytes(int channels, int bits, double rate, int frames)
{
    juce::AudioBuffer<float> ir(channels, frames);
    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < frames; ++i)
            ir.setSample(ch, i, (float)(0.8 * std::exp(-i / 200.0) * (i % 2 == 0 ? 1.0 : -1.0)));
    juce::MemoryBlock bytes;
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer(
        wav.createWriterFor(new juce::MemoryOutputStream(bytes, false), rate, (unsigned)channels, bits, {}, 0));
    writer->writeFromAudioSampleBuffer(ir, 0, frames);
    // The header is completed and the block trimmed to its final size when the writer and its
    // stream are destroyed, so this must happen before the bytes are returned.
    writer.reset();
    return bytes;
}

// Returns the offset of the chunk's name, not of its contents. The search starts at 12, behind the
// RIFF name, the size and the WAVE name, so 0 can never be a match and serves as "not found". It
// steps byte by byte and so relies on no chunk size.
size_t chunkAt(const juce::MemoryBlock& file, const char* name)
{
    const auto* data = static_cast<const char*>(file.getData());
    for (size_t at = 12; at + 8 <= file.getSize(); ++at)
        if (std::memcmp(data + at, name, 4) == 0)
            return at;
    return 0;
}

// Overwrites a field in place, lowest byte first as WAV stores numbers: 0x1234 with width 2 is
// written as 34 12. The file's length stays the same.
void put(juce::MemoryBlock& file, size_t at, juce::uint32 value, int width)
{
    for (int i = 0; i < width; ++i)
        file[at + (size_t)i] = (char)((value >> (8 * i)) & 0xff);
}

// One header field and the false value written to it; everything else in the file stays true.
struct Lie
{
    const char* name;
    const char* chunk; // the field's chunk, or null for the file's start
    size_t offset;     // from the chunk's name
    int width;
    juce::uint32 value;
};

// fmt fields from the chunk's name: format 8, channels 10, rate 12, bytes a second 16, frame size 20,
// bits 22; a chunk's size at 4.
const Lie lies[] = {
    {"RIFF size 0", nullptr, 4, 4, 0},
    {"RIFF size huge", nullptr, 4, 4, 0xffffffffu},
    {"fmt size 0", "fmt ", 4, 4, 0},
    {"fmt size huge", "fmt ", 4, 4, 0xffffffffu},
    {"format 0", "fmt ", 8, 2, 0},
    {"format float at 16 bits", "fmt ", 8, 2, 3},
    {"format unknown", "fmt ", 8, 2, 0x1234},
    {"no channels", "fmt ", 10, 2, 0},
    {"65535 channels", "fmt ", 10, 2, 65535},
    {"65 channels", "fmt ", 10, 2, 65},
    {"rate 0", "fmt ", 12, 4, 0},
    {"rate 1", "fmt ", 12, 4, 1},
    {"rate 4294967295", "fmt ", 12, 4, 0xffffffffu},
    {"rate 10 MHz", "fmt ", 12, 4, 10000000},
    {"bytes a second 0", "fmt ", 16, 4, 0},
    {"frame size 0", "fmt ", 20, 2, 0},
    {"frame size 65535", "fmt ", 20, 2, 65535},
    {"0 bits", "fmt ", 22, 2, 0},
    {"1 bit", "fmt ", 22, 2, 1},
    {"7 bits", "fmt ", 22, 2, 7},
    {"12 bits", "fmt ", 22, 2, 12},
    {"65 bits", "fmt ", 22, 2, 65},
    {"65535 bits", "fmt ", 22, 2, 65535},
    {"data size 0", "data", 4, 4, 0},
    {"data size odd", "data", 4, 4, 3},
    {"data size huge", "data", 4, 4, 0xffffffffu},
    {"data size 2 GB", "data", 4, 4, 0x7fffffffu},
};

// The flags are added up rather than kept apart, so that 1 means exactly one reason was given.
struct Outcome
{
    bool loaded;
    int flags;
    CustomImpulseResponse ir;
};

// Sends the bytes through a real file, because load() takes a path. The same temp file is
// rewritten for each case and deleted afterwards, so cases must not run side by side.
Outcome loadFile(const juce::MemoryBlock& bytes, const std::string& what)
{
    const auto file = juce::File::getSpecialLocation(juce::File::tempDirectory).getChildFile("tonedial-lying-ir.wav");
    file.replaceWithData(bytes.getData(), bytes.getSize());
    Outcome outcome{};
    CustomIrErrors errors;
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    {
        // The inner block ends the watchdog's life right after the load, which keeps the clean-up
        // out of the time limit.
        const Watchdog watchdog(loadLimit, "loading an impulse response with " + what);
        outcome.loaded = outcome.ir.load(file.getFullPathName(), formats, errors);
    }
    outcome.flags = (int)errors.fileMissing.load() + (int)errors.fileUnreadable.load() + (int)errors.fileTooLong.load();
    file.deleteFile();
    return outcome;
}

// Loaded, it is a sound response of the Part's limits; refused, exactly one flag says why.
void expectRefusedOrSound(const Outcome& outcome, const std::string& what)
{
    if (!outcome.loaded)
    {
        // 0 would leave the user without a message, and 2 or more would give contradictory ones.
        EXPECT_EQ(outcome.flags, 1) << what;
        return;
    }
    EXPECT_EQ(outcome.flags, 0) << what;
    const auto& samples = outcome.ir.samples;
    EXPECT_TRUE(samples.getNumChannels() == 1 || samples.getNumChannels() == 2) << what;
    EXPECT_GT(samples.getNumSamples(), 0) << what;
    EXPECT_LE(samples.getNumSamples(), (int)outcome.ir.sampleRate) << what; // at most one second
    EXPECT_TRUE(CustomImpulseResponse::isPlausibleRate(outcome.ir.sampleRate)) << what;
    EXPECT_TRUE(fixture::allFinite(samples)) << what;
}

TEST(DamagedImpulseResponse, AFileWhoseHeaderLiesIsRefusedWithAFlagOrLoadedSound)
{
    // Each lie is told at three bit depths, since the same false value contradicts a 16-bit file
    // differently from a 32-bit one: "format float at 16 bits" disagrees with the depth only in
    // the first.
    for (const auto bits : {16, 24, 32})
        for (const auto& lie : lies)
        {
            auto bytes = wavBytes(2, bits, 48000.0, 2400);
            const auto chunk = lie.chunk != nullptr ? chunkAt(bytes, lie.chunk) : 0;
            // Without this check a chunk that was not found would give offset 0, and the lie would
            // land in the RIFF header instead.
            ASSERT_TRUE(lie.chunk == nullptr || chunk > 0) << lie.name;
            put(bytes, chunk + lie.offset, lie.value, lie.width);
            const auto what = std::string(lie.name) + " (" + std::to_string(bits) + "-bit file)";
            expectRefusedOrSound(loadFile(bytes, what), what);
        }
}

TEST(DamagedImpulseResponse, AFileCutShortOrOfNoiseIsRefusedWithAFlagOrLoadedSound)
{
    const auto whole = wavBytes(1, 24, 44100.0, 3000);
    // The short lengths end the file at or near its header; half the size ends it within the
    // audio, and one byte less splits the last 3-byte sample.
    for (const size_t length : {size_t{0}, size_t{4}, size_t{12}, size_t{30}, size_t{44}, size_t{47},
                                whole.getSize() / 2, whole.getSize() - 1})
    {
        const auto what = "the file cut to " + std::to_string(length) + " bytes";
        expectRefusedOrSound(loadFile(juce::MemoryBlock(whole.getData(), length), what), what);
    }
    // The fixed seed makes every run damage the same bytes. File n gets n + 1 random writes, from
    // 1 up to 20, all within the first 64 bytes.
    juce::Random random(3);
    for (int n = 0; n < 20; ++n)
    {
        auto bytes = whole;
        for (int flips = 0; flips < 1 + n; ++flips)
            bytes[(size_t)random.nextInt(64)] = (char)random.nextInt(256); // in the header
        const auto what = "header bytes changed (" + std::to_string(n) + ")";
        expectRefusedOrSound(loadFile(bytes, what), what);
    }
}

TEST(DamagedImpulseResponse, AProjectsDamagedResponseDecodesToNothingOrASoundOne)
{
    auto text = CustomImpulseResponse::encode(fixture::pluckedTone(1, 4800, 48000.0), 48000.0);
    ASSERT_TRUE(text.isNotEmpty());
    // The payload keeps its leading dot, so putting a new number in front gives well-formed text
    // whose declared size alone is false.
    const auto payload = text.fromFirstOccurrenceOf(".", true, false);
    // Covers negative, oversized and overflowing sizes, a size 100 bytes too large, text cut in
    // half and characters outside the alphabet. None may give even a partial response.
    const juce::String damaged[] = {"-1.",
                                    "99999999.QUJD",
                                    "12.AAAA",
                                    "999999999999999999999" + payload,
                                    juce::String(text.getLargeIntValue() + 100) + payload,
                                    text.substring(0, text.length() / 2),
                                    text.replaceCharacter('A', '!')};
    for (const auto& each : damaged)
    {
        juce::AudioBuffer<float> decoded;
        {
            const Watchdog watchdog(loadLimit, "decoding a damaged custom impulse response");
            decoded = CustomImpulseResponse::decode(each, 48000.0);
        }
        EXPECT_EQ(decoded.getNumSamples(), 0) << each.substring(0, 40);
    }

    // A WAV whose data size lies, carried in a project, reads no more frames than its bytes hold.
    auto bytes = wavBytes(1, 32, 48000.0, 4800);
    // Declares about 2 GB of audio where 4800 mono frames of 4 bytes, 19200 bytes, are present.
    // Here the base64 text itself is intact, so only the WAV inside it lies.
    put(bytes, chunkAt(bytes, "data") + 4, 0x7fffffffu, 4);
    const auto decoded = CustomImpulseResponse::decode(bytes.toBase64Encoding(), 48000.0);
    EXPECT_LE(decoded.getNumSamples(), 4800);
    EXPECT_TRUE(fixture::allFinite(decoded));
}
} // namespace
