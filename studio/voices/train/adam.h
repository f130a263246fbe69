#pragma once
// Adam over one parameter block, with the bias-corrected moments of Kingma and Ba.

#include <Eigen/Dense>

#include <cmath>

namespace voices
{

template <typename Block>
struct AdamMoments
{
    Block first, second;
    explicit AdamMoments(const Block& shape) : first(Block::Zero(shape.rows(), shape.cols())), second(first) {}

    void step(Block& parameters, const Block& gradient, float rate, long iteration)
    {
        constexpr float beta1 = 0.9f, beta2 = 0.999f, epsilon = 1e-8f;
        first = beta1 * first + (1.0f - beta1) * gradient;
        second = beta2 * second + (1.0f - beta2) * gradient.cwiseAbs2();
        const float c1 = 1.0f - std::pow(beta1, static_cast<float>(iteration));
        const float c2 = 1.0f - std::pow(beta2, static_cast<float>(iteration));
        parameters.array() -= rate * (first.array() / c1) / ((second.array() / c2).sqrt() + epsilon);
    }
};

} // namespace voices
