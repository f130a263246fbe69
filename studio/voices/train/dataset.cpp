/*
 * Turns guitar recordings on disk into the input and target arrays a network is trained on. A
 * GuitarSet is loaded from files or cut from another set, voiceData converts it into network
 * inputs and takes the circuit's output from a cached file or renders it, and two results can be
 * joined end to end. Phrase starts tie the steps together: a phrase runs from its own start to the
 * next one, or to the end of the audio for the last. Float files are bare samples with no header,
 * so the file size alone gives the sample count.
 */
#include "dataset.h"

#include "reference_amp.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

#include <unistd.h>

namespace voices
{

std::vector<float> readFloatFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file)
        throw std::runtime_error("cannot read " + path);
    // The stream was opened at its end, so tellg gives the size in bytes. The division drops an
    // incomplete last float: 10 bytes give 2 samples.
    std::vector<float> data(static_cast<size_t>(file.tellg()) / sizeof(float));
    file.seekg(0);
    file.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size() * sizeof(float)));
    return data;
}

void writeFloatFile(const std::string& path, const std::vector<float>& data)
{
    // A private name until complete: two trainers of one voice may render the same file at once.
    const std::string partial = path + "." + std::to_string(::getpid()) + ".partial";
    std::ofstream(partial, std::ios::binary)
        .write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size() * sizeof(float)));
    // The temporary stream above is closed at the end of its statement, so its buffer is written
    // out before the file takes its final name.
    std::filesystem::rename(partial, path);
}

GuitarSet loadGuitarSet(const std::string& folder, const std::string& name)
{
    GuitarSet set;
    set.name = name;
    set.audio = readFloatFile(folder + "/" + name + ".f32");
    // Without this file knobPosition stays empty, and voiceData then needs a fixedPosition.
    if (std::filesystem::exists(folder + "/" + name + "_knob.f32"))
        set.knobPosition = readFloatFile(folder + "/" + name + "_knob.f32");
    std::ifstream phrases(folder + "/" + name + "_phrases.txt");
    for (size_t start; phrases >> start;)
        set.phraseStarts.push_back(start);
    // A missing or unreadable list also ends up here, as it yields no starts. The first must be 0
    // because voiceData renders only from the first phrase start onwards.
    if (set.phraseStarts.empty() || set.phraseStarts.front() != 0)
        throw std::runtime_error("guitar set " + name + ": no phrase list");
    return set;
}

GuitarSet abuseSet(const GuitarSet& train)
{
    constexpr size_t burst = 28800;   // 0.3 s at 96 kHz
    constexpr size_t silence = 96000; // 1 s
    constexpr size_t phraseStep = 2;  // every second phrase
    constexpr double goldenStep = 0.6180339887;
    float ceiling = 0.0f;
    for (float v : train.audio)
        ceiling = std::max(ceiling, std::abs(v));
    GuitarSet set;
    set.name = "abuse";
    for (size_t p = 0; p < train.phraseStarts.size(); p += phraseStep)
    {
        const size_t begin = train.phraseStarts[p];
        const size_t end = p + 1 < train.phraseStarts.size() ? train.phraseStarts[p + 1] : train.audio.size();
        if (end - begin < burst)
            continue;
        // The loudest stretch, found by a running energy over the phrase.
        double energy = 0.0, best = -1.0;
        size_t loudest = begin;
        for (size_t i = begin; i < end; ++i)
        {
            energy += static_cast<double>(train.audio[i]) * train.audio[i];
            // Drops the sample that has just left the window, so energy covers at most the last
            // `burst` samples.
            if (i >= begin + burst)
                energy -= static_cast<double>(train.audio[i - burst]) * train.audio[i - burst];
            // The first full window ends at begin + 28799 and gives loudest = begin. As best
            // starts at -1, even a silent phrase yields a window; among equals the earliest stays.
            if (i + 1 >= begin + burst && energy > best)
            {
                best = energy;
                loudest = i + 1 - burst;
            }
        }
        float peak = 0.0f;
        for (size_t i = loudest; i < loudest + burst; ++i)
            peak = std::max(peak, std::abs(train.audio[i]));
        const float scale = peak > 0.0f ? ceiling / peak : 0.0f;
        // Knob positions spread over the upper half and more, where a network's idle is least stable.
        const double spread = std::fmod(static_cast<double>(p / phraseStep) * goldenStep, 1.0);
        // The golden-ratio steps scatter the positions and the square root crowds them towards the
        // top: p = 0, 2, 4 give spreads 0, 0.618, 0.236 and positions 0.30, 0.85, 0.64.
        const auto position = static_cast<float>(0.3 + 0.7 * std::sqrt(spread));
        set.phraseStarts.push_back(set.audio.size());
        for (size_t i = loudest; i < loudest + burst; ++i)
            set.audio.push_back(train.audio[i] * scale);
        set.audio.resize(set.audio.size() + silence, 0.0f);
        // resize fills only the newly added samples, so earlier phrases keep their own positions.
        set.knobPosition.resize(set.audio.size(), position);
    }
    return set;
}

VoiceData concatenated(VoiceData first, const VoiceData& second)
{
    // Taken before the insert below, which changes the size. With 1000 samples in `first`, a start
    // of 0 in `second` becomes 1000.
    const size_t offset = first.signal.size();
    first.signal.insert(first.signal.end(), second.signal.begin(), second.signal.end());
    first.knob.insert(first.knob.end(), second.knob.begin(), second.knob.end());
    first.target.insert(first.target.end(), second.target.begin(), second.target.end());
    for (size_t start : second.phraseStarts)
        first.phraseStarts.push_back(start + offset);
    return first;
}

VoiceData voiceData(const VoiceTable& voice, const GuitarSet& set, std::optional<float> fixedPosition,
                    const std::string& cacheFolder, int threads)
{
    VoiceData data;
    data.phraseStarts = set.phraseStarts;
    const std::vector<float> position =
        fixedPosition ? std::vector<float>(set.audio.size(), *fixedPosition) : set.knobPosition;
    voiceInputs(voice, set.audio, position, data.signal, data.knob);

    std::string cacheName = cacheFolder + "/" + voice.role + "_" + circuitFingerprint(voice) + "_" + set.name;
    // The position enters the name as a rounded whole percentage, so 0.7 gives _knob70.
    if (fixedPosition)
        cacheName += "_knob" + std::to_string(static_cast<int>(*fixedPosition * 100.0f + 0.5f));
    cacheName += ".f32";
    if (std::filesystem::exists(cacheName))
    {
        data.target = readFloatFile(cacheName);
        // A cached target of another length is ignored, then rendered again and overwritten.
        if (data.target.size() == data.signal.size())
            return data;
    }

    data.target.assign(data.signal.size(), 0.0f);
    std::atomic<size_t> next{0};
    // Each worker draws phrase indices from the shared counter until none are left. The phrases do
    // not overlap and target already has its full size, so the workers write to it without a lock.
    auto worker = [&]
    {
        for (size_t p; (p = next++) < data.phraseStarts.size();)
        {
            const size_t begin = data.phraseStarts[p];
            const size_t end = p + 1 < data.phraseStarts.size() ? data.phraseStarts[p + 1] : data.signal.size();
            const std::vector<float> signal(data.signal.begin() + static_cast<long>(begin),
                                            data.signal.begin() + static_cast<long>(end));
            const std::vector<float> knob(data.knob.begin() + static_cast<long>(begin),
                                          data.knob.begin() + static_cast<long>(end));
            // A new ReferenceAmp for each phrase carries nothing over from the one before, so the
            // result does not depend on which thread takes which phrase.
            const std::vector<float> out = ReferenceAmp(voice).render(signal, knob);
            std::copy(out.begin(), out.end(), data.target.begin() + static_cast<long>(begin));
        }
    };
    std::vector<std::thread> pool;
    // The calling thread only waits and renders nothing itself, so `threads` must be at least 1.
    for (int t = 0; t < threads; ++t)
        pool.emplace_back(worker);
    for (std::thread& t : pool)
        t.join();
    std::filesystem::create_directories(cacheFolder);
    writeFloatFile(cacheName, data.target);
    return data;
}

} // namespace voices
