/*
 * Reduces audio to single figures and builds the signals they are measured on. Two figures work
 * directly on the samples; the two for sines sum bins of one windowed power spectrum of the
 * signal's tail, sorting them by their distance from a harmonic or from the fundamental. Sums run
 * in double precision, and no state is kept between calls.
 */
#include "figures.h"

#include "reference_amp.h"

#include <cmath>
#include <complex>
#include <numbers>
#include <numeric>

namespace voices
{

namespace
{
constexpr size_t spectrumLength = 1 << 17; // 1.37 s at 96 kHz
// About 0.73 Hz at 96 kHz, so the guard reaches some 4.4 Hz to either side of a line.
constexpr double binHz = engineRate / static_cast<double>(spectrumLength);
constexpr double guardBins = 6.0; // the window's main lobe and a margin

// In-place radix-2 transform without scaling; the length must be a power of two.
void fft(std::vector<std::complex<double>>& a)
{
    const size_t n = a.size();
    for (size_t i = 1, j = 0; i < n; ++i)
    {
        // Adds one to j with the carry running from the top bit down, so j is i with its bits
        // reversed: for n = 8, i = 1, 2, 3 give j = 4, 2, 6. Swapping only when i < j exchanges
        // each pair once.
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap(a[i], a[j]);
    }
    // Merges neighbouring transforms of half the length into one, doubling until a single
    // transform covers the whole array.
    for (size_t length = 2; length <= n; length <<= 1)
    {
        const std::complex<double> root = std::polar(1.0, -2.0 * std::numbers::pi / static_cast<double>(length));
        for (size_t i = 0; i < n; i += length)
        {
            std::complex<double> w = 1.0;
            for (size_t k = 0; k < length / 2; ++k, w *= root)
            {
                const std::complex<double> u = a[i + k], v = a[i + k + length / 2] * w;
                a[i + k] = u + v;
                a[i + k + length / 2] = u - v;
            }
        }
    }
}

// Power spectrum of the signal's tail with a four-term Blackman-Harris window.
std::vector<double> tailSpectrum(const std::vector<float>& x)
{
    const size_t n = spectrumLength;
    const size_t begin = x.size() - n;
    std::vector<std::complex<double>> data(n);
    for (size_t i = 0; i < n; ++i)
    {
        const double p = 2.0 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(n);
        const double w = 0.35875 - 0.48829 * std::cos(p) + 0.14128 * std::cos(2 * p) - 0.01168 * std::cos(3 * p);
        data[i] = x[begin + i] * w;
    }
    fft(data);
    // The input is real, so the upper half of the spectrum mirrors the lower. The power stays
    // unscaled because both callers only take ratios.
    std::vector<double> power(n / 2 + 1);
    for (size_t k = 0; k <= n / 2; ++k)
        power[k] = std::norm(data[k]);
    return power;
}
} // namespace

double errorToSignal(const std::vector<float>& output, const std::vector<float>& target)
{
    double error = 0.0, energy = 0.0;
    // The target sets the length, so output must hold at least as many samples.
    for (size_t i = 0; i < target.size(); ++i)
    {
        const double d = static_cast<double>(output[i]) - target[i];
        error += d * d;
        energy += static_cast<double>(target[i]) * target[i];
    }
    return error / std::max(energy, 1e-30);
}

double peakAfterDcDb(const std::vector<float>& x)
{
    const double mean = std::accumulate(x.begin(), x.end(), 0.0) / static_cast<double>(x.size());
    double peak = 0.0;
    for (float v : x)
        peak = std::max(peak, std::abs(v - mean));
    // The floor turns a constant signal into -240 dB instead of the logarithm of zero.
    return 20.0 * std::log10(std::max(peak, 1e-12));
}

double offHarmonicDb(const std::vector<float>& x, double hz)
{
    const std::vector<double> power = tailSpectrum(x);
    double on = 0.0, off = 0.0;
    // Starting at bin 10, about 7.3 Hz, leaves out DC and its spread through the window.
    for (size_t k = 10; k < power.size(); ++k)
    {
        const double f = static_cast<double>(k) * binHz;
        // The nearest multiple of hz. For 1000 Hz, a bin at 2003 Hz lies within the guard of 2000
        // and counts as on, while one at 1400 Hz counts as off. Below hz / 2 the multiple is 0,
        // which also counts as off.
        const double harmonic = std::round(f / hz) * hz;
        (std::abs(f - harmonic) <= guardBins * binHz && harmonic > 0 ? on : off) += power[k];
    }
    return 10.0 * std::log10(std::max(off, 1e-30) / (on + off));
}

double distortionDb(const std::vector<float>& x, double hz)
{
    const std::vector<double> power = tailSpectrum(x);
    double fundamental = 0.0, total = 0.0;
    for (size_t k = 10; k < power.size(); ++k)
    {
        total += power[k];
        if (std::abs(static_cast<double>(k) * binHz - hz) <= guardBins * binHz)
            fundamental += power[k];
    }
    // Everything outside the guard around hz counts here, noise and aliases as well as harmonics.
    return 10.0 * std::log10(std::max(total - fundamental, 1e-30) / total);
}

std::vector<float> sine(double hz, double peak, double seconds)
{
    std::vector<float> x(static_cast<size_t>(seconds * engineRate));
    for (size_t i = 0; i < x.size(); ++i)
        x[i] = static_cast<float>(peak * std::sin(2.0 * std::numbers::pi * hz * static_cast<double>(i) / engineRate));
    return x;
}

FixedKnobInputs fixedKnobInputs(const VoiceTable& voice, const std::vector<float>& guitar, float position)
{
    FixedKnobInputs in;
    voiceInputs(voice, guitar, std::vector<float>(guitar.size(), position), in.signal, in.knob);
    // The knob moves the gain linearly in decibels: with limits of 0 and 40 dB, position 0.5 gives
    // 20 dB, a factor of 10.
    in.gain =
        static_cast<float>(std::pow(10.0, (voice.gainMinDb + (voice.gainMaxDb - voice.gainMinDb) * position) / 20.0));
    return in;
}

} // namespace voices
