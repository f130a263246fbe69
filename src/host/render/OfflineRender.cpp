/*
 * Renders a whole audio file through one plug-in in memory. The input is checked, decoded and, if
 * needed, resampled before JUCE's hosting starts; then the plug-in is loaded, configured and run,
 * and the result is written last. Each step that fails returns its own message at once, so the
 * output file is untouched unless processing has finished.
 */
#include "OfflineRender.h"

#include "host/HostedPlugin.h"
#include "host/render/WavFile.h"

#include <juce_audio_formats/juce_audio_formats.h>

namespace tonedial::host
{
namespace
{

constexpr const char* bundlePrefix = "Tonedial ";
constexpr const char* bundleExtension = ".vst3";
constexpr int maxInputChannels = 2;

struct LoadedAudio
{
    juce::AudioBuffer<float> samples;
    double sampleRate = 0.0;
};

std::optional<LoadedAudio> readAudio(const juce::File& file)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader(formats.createReaderFor(file));
    // AudioBuffer counts samples in int, so a longer file is turned down before the narrowing
    // cast.
    if (reader == nullptr || reader->lengthInSamples > std::numeric_limits<int>::max())
        return std::nullopt;
    LoadedAudio audio;
    audio.sampleRate = reader->sampleRate;
    const auto length = static_cast<int>(reader->lengthInSamples);
    audio.samples.setSize(static_cast<int>(reader->numChannels), length);
    if (!reader->read(&audio.samples, 0, length, 0, true, true))
        return std::nullopt;
    return audio;
}

// Resampled with JUCE's resampler, which low-pass filters when the rate goes down.
juce::AudioBuffer<float> resample(const juce::AudioBuffer<float>& samples, double fromRate, double toRate,
                                  int blockSize)
{
    const auto channels = samples.getNumChannels();
    // Rounded up so that no tail is lost: 1000 samples from 44100 to 48000 Hz give 1088.4, hence
    // 1089.
    const auto length = static_cast<int>(std::ceil(samples.getNumSamples() * toRate / fromRate));
    // MemoryAudioSource needs a non-const buffer and, with false, only refers to it, so the copy
    // must outlive the source.
    juce::AudioBuffer<float> copy(samples);
    juce::MemoryAudioSource source(copy, false);
    juce::ResamplingAudioSource resampler(&source, false, channels);
    // The ratio is input samples per output sample: 96000 to 48000 Hz gives 2.
    resampler.setResamplingRatio(fromRate / toRate);
    resampler.prepareToPlay(blockSize, toRate);
    juce::AudioBuffer<float> result(channels, length);
    for (int start = 0; start < length; start += blockSize)
    {
        const auto count = std::min(blockSize, length - start);
        resampler.getNextAudioBlock(juce::AudioSourceChannelInfo(&result, start, count));
    }
    resampler.releaseResources();
    return result;
}

} // namespace

// Looks only at folders directly inside pluginsFolder. The full file name must match, and the
// first match wins.
std::optional<juce::File> findProductBundle(const juce::File& pluginsFolder, const juce::String& product)
{
    const auto wanted = bundlePrefix + product + bundleExtension;
    for (const auto& entry : pluginsFolder.findChildFiles(juce::File::findDirectories, false, "*.vst3"))
        if (entry.getFileName().equalsIgnoreCase(wanted))
            return entry;
    return std::nullopt;
}

juce::String checkInputFile(const juce::File& input)
{
    if (!input.existsAsFile())
        return "cannot read " + input.getFullPathName() + ": no such file";
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    if (std::unique_ptr<juce::AudioFormatReader>(formats.createReaderFor(input)) == nullptr)
        return "cannot read " + input.getFullPathName() + ": not a readable audio file";
    return {};
}

juce::String renderFile(const RenderRequest& request)
{
    // Repeated here so that callers need not have run the check themselves.
    if (auto problem = checkInputFile(request.input); problem.isNotEmpty())
        return problem;
    auto audio = readAudio(request.input);
    if (!audio)
        return "cannot read " + request.input.getFullPathName() + ": the audio data is damaged";
    const auto channels = audio->samples.getNumChannels();
    if (channels < 1 || channels > maxInputChannels)
        return request.input.getFullPathName() + " has " + juce::String(channels) +
               " channels; a mono or stereo file is needed";
    // Checked before resampling, whose loop also advances by this size.
    if (request.blockSize < 1)
        return "the block size must be at least 1 sample";

    const auto rate = request.sampleRate.value_or(audio->sampleRate);
    if (rate <= 0.0)
        return "the sample rate must be above 0 Hz";
    if (rate != audio->sampleRate)
        audio->samples = resample(audio->samples, audio->sampleRate, rate, request.blockSize);

    // Declared before the plug-in, so it is destroyed after it on every return path, as instances
    // require.
    HostSession session;
    juce::String error;
    auto plugin = session.load(request.bundle, rate, request.blockSize, error);
    if (plugin == nullptr)
        return "cannot load " + request.bundle.getFullPathName() + ": " + error;
    const auto layout = channels == 1 ? ChannelLayout::monoToStereo : ChannelLayout::stereo;
    // The layout comes before prepare, because setting it releases the instance and the buffers
    // are sized from its channel counts.
    if (!plugin->setLayout(layout))
        return plugin->name() + " refuses the layout " + nameOf(layout);
    // Set before prepare, so the offline mode is in place when processing is set up.
    plugin->setOffline(true);
    plugin->prepare(rate, request.blockSize);
    const auto output = plugin->process(audio->samples);
    plugin->release();

    if (!writeFloatWav(request.output, output, rate))
        return "cannot write " + request.output.getFullPathName();
    return {};
}

} // namespace tonedial::host
