// Plays a take into the recorder as the standalone amp does, for the recorder's tests to watch from
// outside: an audio thread hands blocks of two sines to the processor's Recorder while the recorder's
// controls run on the message thread. The tests kill it, limit its file size or change its rate or
// channels.
//
//   take_writer PRODUCT SECONDS RATE CHANNELS FILE_SIZE_LIMIT CHANGE_AT CHANGE SPEED [SAVE_AS]
//
// FILE_SIZE_LIMIT in bytes (0: none); CHANGE_AT in seconds of the take (0: never), when the device
// changes: with CHANGE "rate" its rate becomes 44100 Hz, with "channels" it goes from stereo to mono
// or back; SPEED how many times faster than real time the blocks come. Prints "played N" as it goes,
// "changed N" with the frames played before the change, and at the end
// "notice: TEXT" (the save popup's notice) and "saved: PATH" or "not saved: WHY". With SECONDS 0 it
// records nothing and only saves the take that is there.
#include "../RecordingTestSupport.h"
#include "tools/recorder/RecorderControls.h"
#include "uitest_BinaryData.h"

#include <sys/resource.h>

#include <atomic>
#include <csignal>
#include <iostream>
#include <thread>

namespace
{
constexpr int blockFrames = recordingtest::writerBlockFrames;
constexpr double changedRate = 44100.0;

void say(const juce::String& line)
{
    std::cout << line << std::endl;
}
} // namespace

int main(int argc, char* argv[])
{
    if (argc < 9)
        return 2;
    const juce::String productName = argv[1];
    const double seconds = std::atof(argv[2]), rate = std::atof(argv[3]);
    const int channels = std::atoi(argv[4]);
    const long long sizeLimit = std::atoll(argv[5]);
    const double changeAt = std::atof(argv[6]), speed = std::atof(argv[8]);
    const bool changeChannels = juce::String(argv[7]) == "channels";
    const juce::String saveAs = argc > 9 ? argv[9] : "";

    if (sizeLimit > 0)
    {
        // As in the application: a file-size limit fails the write instead of ending the program.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{(rlim_t)sizeLimit, (rlim_t)sizeLimit};
        setrlimit(RLIMIT_FSIZE, &limit);
    }

    const juce::ScopedJuceInitialiser_GUI gui;
    const tonedial::ProductInfo product{.name = productName.toRawUTF8(),
                                        .settingsElementName = "TonedialUiTest",
                                        .version = "1.0.204",
                                        .assets = {uitest::BinaryData::getNamedResource,
                                                   uitest::BinaryData::namedResourceList,
                                                   uitest::BinaryData::namedResourceListSize}};
    Recorder recorder;
    recorder.setSampleRate(rate);
    recorder.setNumChannels(channels);
    RecorderControls controls(product, &recorder);
    juce::Component editor;
    editor.setSize(1000, 716);
    controls.addTo(editor);
    controls.placePopups(1000.0f, 716.0f);
    controls.onMessage = [](const juce::String& text) { say("message: " + text); };

    if (seconds <= 0.0)
    {
        const auto result = controls.temporaryRecording.saveAs(saveAs);
        say(result.saved ? "saved: " + result.file.getFullPathName() : "not saved: " + result.error);
        return 0;
    }
    controls.startRecording();
    if (!recorder.isRecording())
        return 3;

    // The audio thread: blocks at `speed` times real time.
    std::atomic<bool> done{false};
    std::thread audio(
        [&]
        {
            juce::AudioBuffer<float> block(2, blockFrames);
            const auto total = (juce::int64)(seconds * rate);
            auto began = juce::Time::getMillisecondCounterHiRes();
            juce::int64 played = 0, lastSaid = 0;
            bool changed = false;
            int channelsNow = channels;
            while (played < total)
            {
                if (!changed && changeAt > 0 && played >= (juce::int64)(changeAt * rate))
                {
                    changed = true;
                    say("changed " + juce::String(played));
                    // What the processor's prepare does.
                    if (changeChannels)
                        recorder.setNumChannels(channelsNow = 3 - channels);
                    else
                        recorder.setSampleRate(changedRate);
                }
                for (int i = 0; i < blockFrames; ++i)
                {
                    const double t = (double)(played + i) / rate;
                    block.setSample(0, i,
                                    recordingtest::amplitude * (float)std::sin(juce::MathConstants<double>::twoPi *
                                                                               recordingtest::leftHz * t));
                    block.setSample(1, i,
                                    recordingtest::amplitude * (float)std::sin(juce::MathConstants<double>::twoPi *
                                                                               recordingtest::rightHz * t));
                }
                recorder.write(block.getArrayOfReadPointers(), channelsNow, blockFrames);
                played += blockFrames;
                if (played - lastSaid >= (juce::int64)(rate / 4))
                {
                    lastSaid = played;
                    say("played " + juce::String(played));
                }
                // A device hands over its blocks at its own pace: after this thread was held up it goes
                // on from now, never with a burst of the blocks it missed, which would fill the take's
                // buffer faster than any audio thread does.
                const double blockMs = 1000.0 * blockFrames / rate / speed;
                const double now = juce::Time::getMillisecondCounterHiRes();
                double due = began + 1000.0 * (double)played / rate / speed;
                if (now - due > 2 * blockMs)
                {
                    began += now - due;
                    due = now;
                }
                if (due > now)
                    juce::Thread::sleep((int)(due - now));
            }
            done.store(true);
        });

    while (!done.load() && recorder.isRecording())
        juce::MessageManager::getInstance()->runDispatchLoopUntil(50);
    audio.join();
    if (recorder.isRecording())
        controls.stopRecording();
    say("notice: " + controls.recordingPopup.getError());
    if (saveAs.isNotEmpty())
    {
        const auto result = controls.temporaryRecording.saveAs(saveAs);
        say(result.saved ? "saved: " + result.file.getFullPathName() : "not saved: " + result.error);
    }
    return 0;
}
