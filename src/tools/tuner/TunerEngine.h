#pragma once
// The tuner's audio side: collects the input into a FIFO and, every 4096 samples, hands every second
// sample to a 2048-sample analysis window that the editor's timer reads. Flags are atomics: the editor
// sets enabled and mute; the processor sets silent.
#include <array>
#include <atomic>

class TunerEngine
{
public:
    static constexpr int fifoSize = 4096;
    static constexpr int windowSize = fifoSize / 2;

    // Audio thread.
    void pushSample(float sample) noexcept
    {
        fifo[(size_t)fifoFill++] = sample;
        if (fifoFill < fifoSize)
            return;
        fifoFill = 0;
        if (windowReady.load(std::memory_order_acquire))
            return; // the editor has not taken the previous window yet
        for (int i = 0; i < windowSize; ++i)
            window[(size_t)i] = fifo[(size_t)(2 * i)];
        windowReady.store(true, std::memory_order_release);
    }

    // Message thread: the window, valid while isWindowReady(); release it when done.
    bool isWindowReady() const noexcept { return windowReady.load(std::memory_order_acquire); }
    const std::array<float, windowSize>& getWindow() const noexcept { return window; }
    void releaseWindow() noexcept { windowReady.store(false, std::memory_order_release); }

    void setSampleRate(float rate) noexcept { sampleRate.store(rate); }
    float getSampleRate() const noexcept { return sampleRate.load(); }

    std::atomic<bool> enabled{false};
    std::atomic<bool> mute{false};
    std::atomic<bool> silent{false};
    std::atomic<float> referencePitch{440.0f};

private:
    std::array<float, fifoSize> fifo{};
    std::array<float, windowSize> window{};
    int fifoFill = 0;
    std::atomic<bool> windowReady{false};
    std::atomic<float> sampleRate{44100.0f};
};
