#pragma once
// Oversampler: runs a per-sample process at `factor` times the base rate with linear-phase
// windowed-sinc filters on the way up and down, and removes their delay exactly, so the
// output lines up sample for sample with the input. Offline only (allocates per call).
//
//   Oversampler os;                                   // 8x, 16 base-rate taps each side
//   os.process(input, output, [&](size_t baseIndex, double fineSample) { return circuit(fineSample); });
//
// The callback receives the base-rate index of the sample being refined (for controls such
// as the knob, which change at the base rate) and one fine-rate sample; it returns one.

#include <cstddef>
#include <functional>
#include <vector>

namespace voices
{

class Oversampler
{
public:
    static constexpr int factor = 8;
    static constexpr int halfTaps = 16; // base-rate samples on each side of the kernel centre

    Oversampler();

    using FineProcess = std::function<double(size_t baseIndex, double fineSample)>;
    void process(const std::vector<float>& input, std::vector<float>& output, const FineProcess& fine) const;

private:
    std::vector<double> kernel; // 2 * halfTaps * factor taps at the fine rate, unity gain at DC
};

} // namespace voices
