/*
 * Runs the LSTM one sample at a time in Eigen as a reference for timing. The constructor unpacks
 * the flat weight arrays into fixed-size matrices, and process then carries the cell and hidden
 * state from sample to sample and from one call to the next, starting at zero.
 */
#include "eigen_lstm.h"

#include <Eigen/Dense>

namespace kit::bench
{

template <int H>
struct EigenLstm<H>::Matrices
{
    EIGEN_MAKE_ALIGNED_OPERATOR_NEW
    Eigen::Matrix<float, 4 * H, 2> input;
    Eigen::Matrix<float, 4 * H, H> recurrent;
    Eigen::Matrix<float, 4 * H, 1> bias;
    Eigen::Matrix<float, 1, H> dense;
    float denseBias = 0.0f;
    Eigen::Matrix<float, H, 1> cell = Eigen::Matrix<float, H, 1>::Zero();
    Eigen::Matrix<float, H, 1> hidden = Eigen::Matrix<float, H, 1>::Zero();
};

template <int H>
EigenLstm<H>::EigenLstm(const neural::LstmWeights& weights) : m_(std::make_unique<Matrices>())
{
    // The flat arrays are column-major: for H = 48 there are 192 rows, so column 1, row 5 is read
    // from index 197.
    constexpr int rows = 4 * H;
    for (int row = 0; row < rows; ++row)
    {
        for (int k = 0; k < 2; ++k)
            m_->input(row, k) = weights.inputWeights[static_cast<std::size_t>(k * rows + row)];
        for (int k = 0; k < H; ++k)
            m_->recurrent(row, k) = weights.recurrentWeights[static_cast<std::size_t>(k * rows + row)];
        m_->bias(row) = weights.bias[static_cast<std::size_t>(row)];
    }
    for (int k = 0; k < H; ++k)
        m_->dense(k) = weights.denseWeights[static_cast<std::size_t>(k)];
    m_->denseBias = weights.denseBias;
}

template <int H>
EigenLstm<H>::~EigenLstm() = default;

template <int H>
void EigenLstm<H>::process(const float* signal, const float* knob, float* out, int n)
{
    Matrices& m = *m_;
    for (int t = 0; t < n; ++t)
    {
        // A concrete matrix, not auto, so the products are evaluated once, from the previous
        // sample's hidden state. The segments below are lazy views into it, stacked as input,
        // forget, candidate and output.
        const Eigen::Matrix<float, 4 * H, 1> gates =
            m.input * Eigen::Vector2f(signal[t], knob[t]) + m.recurrent * m.hidden + m.bias;
        const auto inputGate = gates.template segment<H>(0).array().logistic();
        const auto forgetGate = gates.template segment<H>(H).array().logistic();
        const auto candidate = gates.template segment<H>(2 * H).array().tanh();
        const auto outputGate = gates.template segment<H>(3 * H).array().logistic();
        m.cell = (forgetGate * m.cell.array() + inputGate * candidate).matrix();
        m.hidden = (outputGate * m.cell.array().tanh()).matrix();
        out[t] = m.dense.dot(m.hidden) + m.denseBias;
    }
}

// The template bodies are visible only here, so another size needs a line here and in the header.
template class EigenLstm<32>;
template class EigenLstm<48>;

} // namespace kit::bench
