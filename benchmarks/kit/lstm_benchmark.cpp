// Time per sample of the 48- and 32-unit networks for every instruction set this CPU has, with
// single- and (where the set has them) half-precision recurrent weights, beside the plain Eigen
// version built for baseline x86-64. The weights are seeded random numbers: the
// arithmetic does not depend on their values.

#include "common/NetworkTiming.h"
#include "eigen_lstm.h"

#include <string>

namespace kit::bench
{
namespace
{

using ::bench::randomWeights;
using ::bench::runBlocks;

template <int H>
void kitLstm(benchmark::State& state, neural::InstructionSet set, neural::WeightPrecision precision)
{
    auto model = std::make_unique<neural::LstmModel<H>>(set, precision);
    model->setWeights(randomWeights(H));
    runBlocks(state, *model);
}

template <int H>
void eigenLstm(benchmark::State& state)
{
    EigenLstm<H> network(randomWeights(H));
    runBlocks(state, network);
}

template <int H>
void registerSize()
{
    benchmark::RegisterBenchmark(("Lstm" + std::to_string(H) + "/Eigen").c_str(), eigenLstm<H>);
    for (neural::InstructionSet set : neural::supportedInstructionSets())
        for (neural::WeightPrecision precision : {neural::WeightPrecision::single, neural::WeightPrecision::half})
            if (neural::isSupported(set, precision))
            {
                const bool half = precision == neural::WeightPrecision::half;
                const std::string name = "Lstm" + std::to_string(H) + "/" +
                                         std::string(neural::instructionSetName(set)) + (half ? "/half" : "");
                benchmark::RegisterBenchmark(name.c_str(), kitLstm<H>, set, precision);
            }
}

} // namespace
} // namespace kit::bench

int main(int argc, char** argv)
{
    kit::bench::registerSize<48>();
    kit::bench::registerSize<32>();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
