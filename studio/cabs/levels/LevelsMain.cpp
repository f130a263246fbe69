// tonedial-levels RIFF.wav [PRODUCT ...]
// tonedial-levels --render DIR PROGRAM.wav [PRODUCT ...]
//
// Plays a dry guitar riff through each built product in every voice, cabinet and quality, at the
// product's defaults with its effects off, and prints the output's RMS and peak levels (dBFS, both
// output channels together) as a Markdown table, "RMS / peak" for each voice, cabinet and quality,
// then the largest change that a cabinet, the quality or the voice makes. Products are
// kelvor, qlx and ostrel; all three when none is named. Runs on the calling thread, which becomes
// JUCE's message thread; the plug-ins come from this build's plugins folder.
//
// With --render it prints no table but writes what each product plays, for the loudness measure of
// studio/cabs/levels: every voice in both qualities through the default cabinet, and every other
// cabinet behind the default voice in the default quality, each as DIR/PRODUCT-N.wav (32-bit float,
// stereo, the settling second left out), and DIR/index.tsv with a line a file: product, "voice" or
// "cabinet", voice, cabinet, quality, "default" for the product's default tone (else "-"), file.

#include "host/HostedPlugin.h"
#include "host/render/OfflineRender.h"
#include "host/render/WavFile.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <iostream>
#include <map>
#include <vector>

namespace
{

constexpr double renderRate = 48000.0; // Hz, a host's usual rate
constexpr int renderBlock = 512;       // samples
constexpr double settleSeconds = 1.0;  // silence played before the riff, so voice fades and IR loads finish
constexpr int loaderWaitMs = 300;      // the convolution loads its response on a background thread
constexpr double silentDb = -120.0;
constexpr double untrainedBelowDb = -100.0; // a product plays silence in a voice whose network is not trained
constexpr double peakCeilingDb = -1.0;
constexpr double largestChangeDb = 3.0; // that a cabinet, the quality or the pedal may make

struct Setting
{
    const char* parameterId;
    float normalised;
};

struct Voice
{
    const char* name;
    const char* amp; // voices of one amp differ by the pedal alone
    std::vector<Setting> settings;
};

struct Cabinet
{
    const char* name;
    int cabIrValue; // the stored cabinet choice
};

struct ProductPlan
{
    const char* product;
    std::vector<Voice> voices;
    std::vector<Cabinet> cabinets;
    std::vector<Setting> effectsOff;
};

std::vector<ProductPlan> plans()
{
    const Setting reverbOff{"reverbOn", 0.0f};
    std::vector<Voice> qlxVoices;
    static const char* qlxNames[] = {"mode 1", "mode 1 + pedal", "mode 2", "mode 2 + pedal",
                                     "mode 3", "mode 3 + pedal", "mode 4", "mode 4 + pedal"};
    for (int mode = 0; mode < 4; ++mode)
        for (int pedal = 0; pedal < 2; ++pedal)
            qlxVoices.push_back({qlxNames[2 * mode + pedal],
                                 qlxNames[2 * mode],
                                 {{"mode", static_cast<float>(mode) / 3.0f}, {"Channel", static_cast<float>(pedal)}}});
    return {
        {"kelvor",
         {{"pedal off", "amp", {{"Channel", 0.0f}}}, {"pedal on", "amp", {{"Channel", 1.0f}}}},
         {{"Modern", 0}, {"Vintage", 3}, {"Lead", 4}},
         {reverbOff, {"Delay-On", 0.0f}}},
        {"qlx", qlxVoices, {{"Modern", 0}, {"Vintage", 3}}, {reverbOff}},
        {"ostrel",
         {{"channel 1", "channel 1", {{"Channel", 0.0f}}}, {"channel 2", "channel 2", {{"Channel", 1.0f}}}},
         {{"Modern", 0}, {"Vintage", 3}},
         {reverbOff}},
    };
}

struct Level
{
    double rmsDb = silentDb;
    double peakDb = silentDb;
};

double toDb(double linear)
{
    return linear > 0.0 ? std::max(silentDb, 20.0 * std::log10(linear)) : silentDb;
}

Level measure(const juce::AudioBuffer<float>& audio, int start)
{
    double sumOfSquares = 0.0;
    double peak = 0.0;
    long count = 0;
    for (int channel = 0; channel < audio.getNumChannels(); ++channel)
        for (int index = start; index < audio.getNumSamples(); ++index)
        {
            const double sample = audio.getSample(channel, index);
            sumOfSquares += sample * sample;
            peak = std::max(peak, std::abs(sample));
            ++count;
        }
    return {toDb(count > 0 ? std::sqrt(sumOfSquares / static_cast<double>(count)) : 0.0), toDb(peak)};
}

std::optional<juce::AudioBuffer<float>> readMono(const juce::File& file, juce::String& error)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader(formats.createReaderFor(file));
    if (reader == nullptr)
    {
        error = "cannot read " + file.getFullPathName();
        return std::nullopt;
    }
    if (reader->sampleRate != renderRate || reader->numChannels != 1)
    {
        error = file.getFullPathName() + " must be mono at 48000 Hz";
        return std::nullopt;
    }
    juce::AudioBuffer<float> audio(1, static_cast<int>(reader->lengthInSamples));
    reader->read(&audio, 0, audio.getNumSamples(), 0, true, false);
    return audio;
}

// The plug-in's own state with another stored cabinet choice.
juce::MemoryBlock withCabinet(const juce::MemoryBlock& componentState, int cabIrValue)
{
    auto document =
        juce::AudioProcessor::getXmlFromBinary(componentState.getData(), static_cast<int>(componentState.getSize()));
    if (document == nullptr)
        return componentState;
    document->setAttribute("cabIrValue", cabIrValue);
    juce::MemoryBlock changed;
    juce::AudioProcessor::copyXmlToBinary(*document, changed);
    return changed;
}

bool apply(tonedial::host::HostedPlugin& plugin, const std::vector<Setting>& settings)
{
    for (const auto& setting : settings)
        if (!plugin.setParameter(setting.parameterId, setting.normalised))
        {
            std::cerr << "tonedial-levels: " << plugin.name() << " has no parameter " << setting.parameterId
                      << std::endl;
            return false;
        }
    return true;
}

struct Row
{
    const Voice* voice;
    const Cabinet* cabinet;
    const char* quality;
    Level level;

    bool trained() const { return level.rmsDb > untrainedBelowDb; }
};

// Over groups of rows that differ in one setting only: the largest RMS difference inside a group.
void printLargestChange(const char* what, const std::map<juce::String, std::vector<double>>& groups)
{
    double widest = 0.0;
    juce::String where = "none";
    for (const auto& [key, values] : groups)
    {
        if (values.size() < 2)
            continue;
        const auto [low, high] = std::minmax_element(values.begin(), values.end());
        if (*high - *low >= widest)
        {
            widest = *high - *low;
            where = key;
        }
    }
    std::cout << "- largest RMS change by " << what << ": " << juce::String(widest, 1) << " dB (" << where << ")"
              << (widest < largestChangeDb ? "" : " -- too large") << "\n";
}

void printTable(const ProductPlan& plan, const std::vector<Row>& rows)
{
    // One row a voice; a column for each cabinet and quality, "RMS / peak".
    std::cout << "\n| " << plan.product << " voice |";
    for (const auto& cabinet : plan.cabinets)
        for (const auto* quality : {"normal", "high"})
            std::cout << " " << cabinet.name << ", " << quality << " |";
    std::cout << "\n|---|";
    for (size_t column = 0; column < 2 * plan.cabinets.size(); ++column)
        std::cout << "---|";
    std::cout << "\n";
    for (const auto& voice : plan.voices)
    {
        std::cout << "| " << voice.name << " |";
        for (const auto& row : rows)
            if (row.voice == &voice)
                std::cout << " "
                          << (row.trained()
                                  ? juce::String(row.level.rmsDb, 1) + " / " + juce::String(row.level.peakDb, 1)
                                  : juce::String("not trained"))
                          << " |";
        std::cout << "\n";
    }

    std::map<juce::String, std::vector<double>> byCabinet, byQuality, byPedal;
    juce::StringArray missed;
    for (const auto& row : rows)
    {
        if (!row.trained())
            continue;
        const juce::String voice = row.voice->name, cabinet = row.cabinet->name, quality = row.quality;
        byCabinet[voice + ", " + quality].push_back(row.level.rmsDb);
        byQuality[voice + ", " + cabinet].push_back(row.level.rmsDb);
        byPedal[juce::String(row.voice->amp) + ", " + cabinet + ", " + quality].push_back(row.level.rmsDb);
        if (row.level.peakDb >= peakCeilingDb)
            missed.addIfNotAlreadyThere(voice);
    }
    std::cout << "\n";
    printLargestChange("cabinet", byCabinet);
    printLargestChange("quality", byQuality);
    printLargestChange("pedal", byPedal);
    std::cout << "- peaking at " << peakCeilingDb
              << " dBFS or above: " << (missed.isEmpty() ? "none" : missed.joinIntoString(", ")) << "\n";
}

bool runProduct(tonedial::host::HostSession& session, const ProductPlan& plan, const juce::AudioBuffer<float>& riff)
{
    const auto bundle = tonedial::host::findProductBundle(juce::File(TONEDIAL_PLUGINS_FOLDER), plan.product);
    if (!bundle)
    {
        std::cerr << "tonedial-levels: no built plug-in for " << plan.product << std::endl;
        return false;
    }
    juce::String error;
    auto plugin = session.load(*bundle, renderRate, renderBlock, error);
    if (plugin == nullptr || !plugin->setLayout(tonedial::host::ChannelLayout::monoToStereo))
    {
        std::cerr << "tonedial-levels: cannot load " << plan.product << ": " << error << std::endl;
        return false;
    }
    // Played as a live host plays, not as an export: an export always runs the full-size voice, so
    // the normal quality would not be heard.
    plugin->setOffline(false);
    const auto defaults = plugin->componentState();

    const auto settle = static_cast<int>(settleSeconds * renderRate);
    juce::AudioBuffer<float> input(1, settle + riff.getNumSamples());
    input.clear();
    input.copyFrom(0, settle, riff, 0, 0, riff.getNumSamples());

    std::vector<Row> rows;
    for (const auto& cabinet : plan.cabinets)
        for (int quality = 0; quality < 2; ++quality)
            for (const auto& voice : plan.voices)
            {
                plugin->release();
                plugin->setComponentState(withCabinet(defaults, cabinet.cabIrValue));
                if (!apply(*plugin, plan.effectsOff) || !apply(*plugin, voice.settings) ||
                    !apply(*plugin, {{"DSP-Quality", static_cast<float>(quality)}}))
                    return false;
                plugin->prepare(renderRate, renderBlock);
                juce::Thread::sleep(loaderWaitMs);
                const auto output = plugin->process(input);
                rows.push_back({&voice, &cabinet, quality == 1 ? "high" : "normal", measure(output, settle)});
            }
    plugin->release();
    printTable(plan, rows);
    return true;
}

// The settings of a voice and a quality that the plug-in starts with.
bool isDefault(const tonedial::host::HostedPlugin& plugin, const std::vector<Setting>& settings)
{
    for (const auto& setting : settings)
    {
        const auto parameter = plugin.parameter(setting.parameterId);
        if (!parameter || std::abs(parameter->value - setting.normalised) > 1.0e-3f)
            return false;
    }
    return true;
}

bool renderProduct(tonedial::host::HostSession& session, const ProductPlan& plan,
                   const juce::AudioBuffer<float>& program, const juce::File& folder, juce::String& index)
{
    const auto bundle = tonedial::host::findProductBundle(juce::File(TONEDIAL_PLUGINS_FOLDER), plan.product);
    juce::String error;
    auto plugin = bundle ? session.load(*bundle, renderRate, renderBlock, error) : nullptr;
    if (plugin == nullptr || !plugin->setLayout(tonedial::host::ChannelLayout::monoToStereo))
    {
        std::cerr << "tonedial-levels: cannot load " << plan.product << ": " << error << std::endl;
        return false;
    }
    plugin->setOffline(false);
    const auto defaults = plugin->componentState();
    const Voice* defaultVoice = &plan.voices.front();
    for (const auto& voice : plan.voices)
        if (isDefault(*plugin, voice.settings))
            defaultVoice = &voice;
    const int defaultQuality = isDefault(*plugin, {{"DSP-Quality", 1.0f}}) ? 1 : 0;
    const auto& defaultCabinet = plan.cabinets.front(); // the stored choice starts at the first cabinet

    const auto settle = static_cast<int>(settleSeconds * renderRate);
    juce::AudioBuffer<float> input(1, settle + program.getNumSamples());
    input.clear();
    input.copyFrom(0, settle, program, 0, 0, program.getNumSamples());

    struct Take
    {
        const Voice* voice;
        const Cabinet* cabinet;
        int quality;
    };
    std::vector<Take> takes;
    for (const auto& voice : plan.voices)
        for (int quality = 0; quality < 2; ++quality)
            takes.push_back({&voice, &defaultCabinet, quality});
    for (const auto& cabinet : plan.cabinets)
        if (&cabinet != &defaultCabinet)
            takes.push_back({defaultVoice, &cabinet, defaultQuality});

    int number = 0;
    for (const auto& take : takes)
    {
        plugin->release();
        plugin->setComponentState(withCabinet(defaults, take.cabinet->cabIrValue));
        if (!apply(*plugin, plan.effectsOff) || !apply(*plugin, take.voice->settings) ||
            !apply(*plugin, {{"DSP-Quality", static_cast<float>(take.quality)}}))
            return false;
        plugin->prepare(renderRate, renderBlock);
        juce::Thread::sleep(loaderWaitMs);
        const auto output = plugin->process(input);
        juce::AudioBuffer<float> played(output.getNumChannels(), program.getNumSamples());
        for (int channel = 0; channel < output.getNumChannels(); ++channel)
            played.copyFrom(channel, 0, output, channel, settle, played.getNumSamples());
        const auto name = juce::String(plan.product) + "-" + juce::String(++number) + ".wav";
        if (!tonedial::host::writeFloatWav(folder.getChildFile(name), played, renderRate))
        {
            std::cerr << "tonedial-levels: cannot write " << folder.getChildFile(name).getFullPathName() << std::endl;
            return false;
        }
        const bool isDefaultTone =
            take.voice == defaultVoice && take.cabinet == &defaultCabinet && take.quality == defaultQuality;
        index << plan.product << "\t" << (take.cabinet == &defaultCabinet ? "voice" : "cabinet") << "\t"
              << take.voice->name << "\t" << take.cabinet->name << "\t" << (take.quality == 1 ? "high" : "normal")
              << "\t" << (isDefaultTone ? "default" : "-") << "\t" << name << "\n";
    }
    plugin->release();
    return true;
}

int renderAll(int argc, char* argv[])
{
    if (argc < 4)
    {
        std::cerr << "usage: tonedial-levels --render DIR PROGRAM.wav [kelvor|qlx|ostrel ...]" << std::endl;
        return 2;
    }
    const auto cwd = juce::File::getCurrentWorkingDirectory();
    const auto folder = cwd.getChildFile(argv[2]);
    juce::String error;
    const auto program = readMono(cwd.getChildFile(argv[3]), error);
    if (!program || !folder.createDirectory())
    {
        std::cerr << "tonedial-levels: " << (program ? "cannot make " + folder.getFullPathName() : error) << std::endl;
        return 1;
    }
    juce::StringArray wanted;
    for (int index = 4; index < argc; ++index)
        wanted.add(argv[index]);
    tonedial::host::HostSession session;
    juce::String index;
    for (const auto& plan : plans())
        if (wanted.isEmpty() || wanted.contains(plan.product))
            if (!renderProduct(session, plan, *program, folder, index))
                return 1;
    return folder.getChildFile("index.tsv").replaceWithText(index) ? 0 : 1;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc >= 2 && juce::String(argv[1]) == "--render")
        return renderAll(argc, argv);
    if (argc < 2)
    {
        std::cerr << "usage: tonedial-levels RIFF.wav [kelvor|qlx|ostrel ...]" << std::endl;
        return 2;
    }
    juce::String error;
    const auto riff = readMono(juce::File::getCurrentWorkingDirectory().getChildFile(argv[1]), error);
    if (!riff)
    {
        std::cerr << "tonedial-levels: " << error << std::endl;
        return 1;
    }
    const auto dry = measure(*riff, 0);
    std::cout << "dry riff: RMS " << juce::String(dry.rmsDb, 1) << " dBFS, peak " << juce::String(dry.peakDb, 1)
              << " dBFS\n";

    juce::StringArray wanted;
    for (int index = 2; index < argc; ++index)
        wanted.add(argv[index]);
    tonedial::host::HostSession session;
    bool allRan = true;
    for (const auto& plan : plans())
        if (wanted.isEmpty() || wanted.contains(plan.product))
            allRan = runProduct(session, plan, *riff) && allRan;
    return allRan ? 0 : 1;
}
