#pragma once
// The tuner's audio side: collects the input into a 4096-sample FIFO and, each time it is full and the
// editor has taken the previous window, hands a 2048-sample analysis window to the message thread:
// the FIFO low-passed below a quarter of the input rate and then decimated by two, so the window's
// rate is half the input rate and no harmonic folds back onto the pitch that the detector looks for.
//
// Threads: pushSample on the audio thread (no allocation, no lock). The window belongs to the audio
// thread while isWindowReady() is false and to the message thread while it is true; the message thread
// releases it with releaseWindow(). The editor sets enabled, mute and referencePitch; the processor
// sets silent.
#include <array>
#include <atomic>

class TunerEngine
{
public:
    static constexpr int fifoSize = 4096;
    static constexpr int windowSize = fifoSize / 2;
    static constexpr int decimationTaps = 31; // odd: the filter is centred on each kept sample

    TunerEngine();

    // Audio thread.
    void pushSample(float sample) noexcept
    {
        fifo[(size_t)fifoFill++] = sample;
        if (fifoFill < fifoSize)
            return;
        fifoFill = 0;
        if (windowReady.load(std::memory_order_acquire))
            return; // the editor has not taken the previous window yet
        takeWindow();
        windowReady.store(true, std::memory_order_release);
    }

    // Message thread: the window, valid while isWindowReady(); release it when done.
    bool isWindowReady() const noexcept { return windowReady.load(std::memory_order_acquire); }
    const std::array<float, windowSize>& getWindow() const noexcept { return window; }
    void releaseWindow() noexcept { windowReady.store(false, std::memory_order_release); }

    // The host's rate in Hz; the window runs at half of it.
    void setSampleRate(float rate) noexcept { sampleRate.store(rate); }
    float getSampleRate() const noexcept { return sampleRate.load(); }
    float getWindowSampleRate() const noexcept { return 0.5f * sampleRate.load(); }

    std::atomic<bool> enabled{false};
    std::atomic<bool> mute{false};
    std::atomic<bool> silent{false};
    std::atomic<float> referencePitch{440.0f};

private:
    void takeWindow() noexcept;

    std::array<float, fifoSize> fifo{};
    std::array<float, windowSize> window{};
    std::array<float, decimationTaps> lowPass{};
    int fifoFill = 0;
    std::atomic<bool> windowReady{false};
    std::atomic<float> sampleRate{44100.0f};
};
