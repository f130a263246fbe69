// JUCE's DSP module, compiled here with one more engine for juce::dsp::FFT, and so for the cabinet's
// juce::dsp::Convolution: FFTW in single precision (cmake/Juce.cmake links it where it is built).
//
// JUCE's own FFTW engine plans its real transforms in place, and for those FFTW picks plans that take
// scratch memory from the heap each time they run, which the audio thread must never do. Plans made out
// of place, over arrays that FFTW aligned itself, take none and may use its widest vector code. So each
// instance owns such arrays: a transform copies its input in, runs the plan and copies the result out to
// where JUCE expects it, in JUCE's layouts and scaling. Planning and plan destruction hold one lock, as
// FFTW's planner is not thread-safe; running a plan needs none. Both happen on the thread that builds or
// frees the FFT: JUCE's convolution builds its engines on its loader thread or in prepare, and frees the
// ones it retires on that thread too, unless the loader's queue is full.
// NOLINTNEXTLINE(bugprone-suspicious-include): this unit compiles the module itself
#include <juce_dsp/juce_dsp.cpp>

#include <fftw3.h>

#include <algorithm>
#include <complex>
#include <cstring>
#include <mutex>

namespace
{
// Constant-initialised, so that it outlives every object below.
constinit std::mutex plannerLock;

// FFTW keeps its planner's tables until it is told to let them go. They go with the module (when a host
// unloads the plug-in, or the program ends), when no plan is left: every FFT belongs to a convolution
// whose processor is gone by then.
struct PlannerRelease
{
    PlannerRelease() = default;
    PlannerRelease(const PlannerRelease&) = delete;
    PlannerRelease& operator=(const PlannerRelease&) = delete;
    ~PlannerRelease()
    {
        const std::scoped_lock lock(plannerLock);
        fftwf_cleanup();
    }
};

class FftwInstance final : public juce::dsp::FFT::Instance
{
public:
    using Complex = juce::dsp::Complex<float>;
    static_assert(sizeof(Complex) == sizeof(fftwf_complex));

    // Above JUCE's fallback engine, which then serves only what this one declines.
    static constexpr int priority = 10;

    // Null for the trivial order 0 (the fallback serves it) or when FFTW cannot plan.
    static FftwInstance* create(int order)
    {
        constexpr int largestOrder = 30; // its size, 1 << order, still an int
        if (order < 1 || order > largestOrder)
            return nullptr;
        auto instance = std::make_unique<FftwInstance>(1 << order);
        return instance->complete() ? instance.release() : nullptr;
    }

    explicit FftwInstance(int sizeToUse) : size(sizeToUse)
    {
        const std::scoped_lock lock(plannerLock);
        real = fftwf_alloc_real(static_cast<std::size_t>(size));
        input = fftwf_alloc_complex(static_cast<std::size_t>(size));
        output = fftwf_alloc_complex(static_cast<std::size_t>(size));
        if (real == nullptr || input == nullptr || output == nullptr)
            return;
        // Estimated plans: chosen without timing runs, so quickly and the same way every time.
        forwardReal = fftwf_plan_dft_r2c_1d(size, real, output, FFTW_ESTIMATE);
        inverseReal = fftwf_plan_dft_c2r_1d(size, output, real, FFTW_ESTIMATE);
        forwardComplex = fftwf_plan_dft_1d(size, input, output, FFTW_FORWARD, FFTW_ESTIMATE);
        inverseComplex = fftwf_plan_dft_1d(size, input, output, FFTW_BACKWARD, FFTW_ESTIMATE);
    }

    ~FftwInstance() override
    {
        const std::scoped_lock lock(plannerLock);
        for (auto* plan : {forwardReal, inverseReal, forwardComplex, inverseComplex})
            if (plan != nullptr)
                fftwf_destroy_plan(plan);
        fftwf_free(real);
        fftwf_free(input);
        fftwf_free(output);
    }

    FftwInstance(const FftwInstance&) = delete;
    FftwInstance& operator=(const FftwInstance&) = delete;

    // Complex to complex, `size` values; the inverse is scaled by 1 / size. `in` may be `out`.
    void perform(const Complex* in, Complex* out, bool inverse) const noexcept override
    {
        const juce::SpinLock::ScopedLockType lock(busy);
        std::memcpy(input, in, bytesOfComplex(size));
        fftwf_execute(inverse ? inverseComplex : forwardComplex);
        const auto* result = asComplex(output);
        if (inverse)
            for (int i = 0; i < size; ++i)
                out[i] = result[i] * (1.0f / static_cast<float>(size));
        else
            std::copy_n(result, size, out);
    }

    // `data` holds `size` samples and room for `size` complex values: it receives the spectrum's first
    // size / 2 + 1 bins and, unless `ignoreNegativeFreqs`, the rest as their mirror images.
    void performRealOnlyForwardTransform(float* data, bool ignoreNegativeFreqs) const noexcept override
    {
        const juce::SpinLock::ScopedLockType lock(busy);
        std::memcpy(real, data, sizeof(float) * static_cast<std::size_t>(size));
        fftwf_execute(forwardReal);
        const int half = size / 2;
        auto* spectrum = reinterpret_cast<Complex*>(data);
        std::copy_n(asComplex(output), half + 1, spectrum);
        if (!ignoreNegativeFreqs)
            for (int i = half + 1; i < size; ++i)
                spectrum[i] = std::conj(spectrum[size - i]);
    }

    // `data` holds the spectrum's first size / 2 + 1 bins (the rest is implied) and receives `size`
    // samples, scaled by 1 / size.
    void performRealOnlyInverseTransform(float* data) const noexcept override
    {
        const juce::SpinLock::ScopedLockType lock(busy);
        std::memcpy(output, data, bytesOfComplex(size / 2 + 1));
        fftwf_execute(inverseReal);
        juce::FloatVectorOperations::multiply(data, real, 1.0f / static_cast<float>(size), size);
    }

private:
    static std::size_t bytesOfComplex(int count) { return sizeof(Complex) * static_cast<std::size_t>(count); }
    static const Complex* asComplex(const fftwf_complex* values) { return reinterpret_cast<const Complex*>(values); }

    bool complete() const
    {
        return forwardReal != nullptr && inverseReal != nullptr && forwardComplex != nullptr &&
               inverseComplex != nullptr;
    }

    const int size;
    float* real = nullptr;
    fftwf_complex* input = nullptr;
    fftwf_complex* output = nullptr;
    fftwf_plan forwardReal = nullptr, inverseReal = nullptr, forwardComplex = nullptr, inverseComplex = nullptr;
    // The arrays serve one transform at a time; JUCE's own fallback engine guards its state the same way.
    juce::SpinLock busy;
};

PlannerRelease plannerRelease;
juce::dsp::FFT::EngineImpl<FftwInstance> fftwEngine;
} // namespace
