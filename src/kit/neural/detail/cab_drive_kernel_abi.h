#pragma once

// What the cab-drive block kernels and the baseline code share. The kernel source is compiled once for
// each wider instruction set, so this header holds plain data and declarations only (see
// lstm_kernel_abi.h). The baseline set runs the network's own evaluation (cab_drive_network.cpp).

namespace kit::neural::detail
{

// The network's weights as the kernels read them: kernels indexed [input][output], 64-byte aligned.
struct alignas(64) CabDriveKernelWeights
{
    static constexpr int hidden = 16;
    float kernel1[2][hidden];
    float bias1[hidden];
    float kernel2[hidden][hidden];
    float bias2[hidden];
    float kernel3[hidden];
    float bias3;
};

// One channel's loop around its network, a sample at a time:
//   y = network(x, state);  u = state + y rateRatio;  w = b0 u + z;  z = b1 u - a1 w;  state = w;
//   out = (w - x) mix + x
// samples are processed in place; state and z are read at the start and written back at the end.
struct CabDriveChannel
{
    const CabDriveKernelWeights* weights;
    float* samples;
    float state, z;
    float rateRatio, b0, b1, a1, mix;
};

// Runs n samples of one channel (`one`) or of two channels side by side (`pair`, channels[0..1]).
using CabDriveBlockFunction = void (*)(CabDriveChannel* channels, int n);

struct CabDriveKernelSet
{
    CabDriveBlockFunction one;
    CabDriveBlockFunction pair;
};

extern const CabDriveKernelSet cabDriveKernelsAvx2;
extern const CabDriveKernelSet cabDriveKernelsAvx512;

} // namespace kit::neural::detail
