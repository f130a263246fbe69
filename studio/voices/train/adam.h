#pragma once
// Adam over one parameter block, with the bias-corrected moments of Kingma and Ba.

#include <Eigen/Dense>

#include <cmath>

namespace voices
{

constexpr float adamBeta1 = 0.9f;
constexpr float adamBeta2 = 0.99f; // a short memory of the gradient's scale: steadier on bursts of loud input
constexpr float adamEpsilon = 1e-8f;

template <typename Block>
struct AdamMoments
{
    Block first, second;
    explicit AdamMoments(const Block& shape) : first(Block::Zero(shape.rows(), shape.cols())), second(first) {}

    void step(Block& parameters, const Block& gradient, float rate, long iteration)
    {
        constexpr float beta1 = adamBeta1, beta2 = adamBeta2, epsilon = adamEpsilon;
        first = beta1 * first + (1.0f - beta1) * gradient;
        second = beta2 * second + (1.0f - beta2) * gradient.cwiseAbs2();
        const float c1 = 1.0f - std::pow(beta1, static_cast<float>(iteration));
        const float c2 = 1.0f - std::pow(beta2, static_cast<float>(iteration));
        parameters.array() -= rate * (first.array() / c1) / ((second.array() / c2).sqrt() + epsilon);
    }
};

} // namespace voices
