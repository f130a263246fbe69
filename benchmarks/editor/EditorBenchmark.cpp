// How long each product's editor takes to open and paint its first frame, what memory it adds, and how
// long one resize step takes (a new size, its layout and a paint). Paints go to an image, as the first
// frame of a window would; the skin's own resampling runs afterwards on its thread and is waited for
// outside the timed part.
#include "editor/face/SkinPicture.h"
#include "variants/first/TonedialEditor.h"
#include "variants/second/TonedialEditor.h"
#include "variants/third/TonedialEditor.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

namespace
{
// Resident memory in MB.
double residentMegabytes()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void settleResampling()
{
    const auto pool = skin::resamplingPool();
    while (pool->getNumJobs() > 0)
        juce::MessageManager::getInstance()->runDispatchLoopUntil(20);
    juce::MessageManager::getInstance()->runDispatchLoopUntil(50);
}

template <typename Processor>
void openAndPaint(benchmark::State& state)
{
    Processor processor;
    processor.setUiWidth(static_cast<int>(state.range(0)));
    double added = 0.0;
    for (auto _ : state)
    {
        const double before = residentMegabytes();
        std::unique_ptr<juce::AudioProcessorEditor> editor(processor.createEditor());
        auto frame = editor->createComponentSnapshot(editor->getLocalBounds());
        benchmark::DoNotOptimize(frame);
        state.PauseTiming();
        settleResampling();
        frame = editor->createComponentSnapshot(editor->getLocalBounds());
        added = std::max(added, residentMegabytes() - before);
        editor.reset();
        settleResampling();
        state.ResumeTiming();
    }
    state.counters["added_MB"] = added;
}

// Kelvor's steps are its whole-step sizes; the later faces take any width.
template <typename Processor>
void resizeStep(benchmark::State& state)
{
    Processor processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor(processor.createEditor());
    const int widths[] = {891, 972, 1053, 972};
    const auto* face = dynamic_cast<TarnwellEditorBase*>(editor.get());
    size_t next = 0;
    for (auto _ : state)
    {
        const int w = widths[next++ % std::size(widths)];
        editor->setSize(w, static_cast<int>(static_cast<float>(w) * face->getAspect()));
        auto frame = editor->createComponentSnapshot(editor->getLocalBounds());
        benchmark::DoNotOptimize(frame);
        state.PauseTiming();
        settleResampling();
        state.ResumeTiming();
    }
}

using BenchmarkFunction = void (*)(benchmark::State&);
struct Product
{
    const char* name;
    int narrowest; // the smallest width the face opens at
    BenchmarkFunction openAndPaint, resizeStep;
};
const Product products[] = {
    {"kelvor", 486, openAndPaint<first::TonedialProcessor>, resizeStep<first::TonedialProcessor>},
    {"qlx", 502, openAndPaint<second::TonedialProcessor>, resizeStep<second::TonedialProcessor>},
    {"ostrel", 502, openAndPaint<third::TonedialProcessor>, resizeStep<third::TonedialProcessor>}};

void registerBenchmarks()
{
    for (const auto& p : products)
        benchmark::RegisterBenchmark((std::string(p.name) + "/openAndPaint").c_str(), p.openAndPaint)
            ->Arg(p.narrowest)
            ->Arg(891)
            ->Arg(1782)
            ->Arg(3402)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5);
    for (const auto& p : products)
        benchmark::RegisterBenchmark((std::string(p.name) + "/resizeStep").c_str(), p.resizeStep)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(12);
}
} // namespace

// JUCE's runtime lives inside main, so it shuts down before the process's static objects go.
int main(int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    registerBenchmarks();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
