#pragma once

// The yardstick: the same LSTM and dense layer written plainly with fixed-size Eigen matrices,
// PyTorch's cell equations and Eigen's own vectorised logistic and tanh.

#include "kit/neural/lstm_weights.h"

#include <memory>

namespace kit::bench
{

template <int H>
class EigenLstm
{
public:
    explicit EigenLstm(const neural::LstmWeights& weights);
    ~EigenLstm();
    EigenLstm(const EigenLstm&) = delete;
    EigenLstm& operator=(const EigenLstm&) = delete;

    void process(const float* signal, const float* knob, float* out, int n);

private:
    struct Matrices;
    std::unique_ptr<Matrices> m_;
};

extern template class EigenLstm<32>;
extern template class EigenLstm<48>;

} // namespace kit::bench
