#pragma once

// What the LSTM kernels and the baseline code share. The kernel source is compiled once per
// instruction set, so this header holds plain data and declarations only: an inline function here
// would be compiled with wide instructions in one copy, and the linker could keep that copy for
// everybody.
//
// Packed gate weights (written by lstm_packing.cpp, read by lstm_kernel.cpp) come in the order the
// kernel reads them. Units are split into groups of `lanes` (one vector register each), and the
// groups into passes of `groupsPerPass`. A pass holds (3 + H) columns - bias, the two inputs, then
// the H recurrent inputs - and each column holds 4 * groupsPerPass rows of `lanes` values: row
// (group in pass) * 4 + gate, gate in the order input, forget, cell, output. The first three columns
// of a pass are floats; the recurrent columns are floats, or IEEE half-precision numbers where
// `halfRecurrentWeights` is set (they are 48 of the 51 columns, and so most of what a step reads).
// Float weights are pre-multiplied by -log2(e) (by -2 log2(e) for the cell gate), so that a gate's sum
// is directly the exponent of 2 that its activation needs; a kernel with half-precision weights holds
// the model's own values and scales each sum itself.

namespace kit::neural::detail
{

// Everything one model's kernel reads and writes. The float arrays are 64-byte aligned.
struct LstmBuffers
{
    const void* gates;  // packed as above
    const float* dense; // output layer weights, H floats in unit order
    float denseBias;
    float* cell;        // c, H floats
    float* hidden;      // two halves of H floats: h(t-1) and the half being written
    int* currentHidden; // which half holds h(t-1)
};

// Runs n steps: out[t] = dense(LSTM(signal[t], knob[t])). The arrays may not overlap `buffers`.
using LstmBlockFunction = void (*)(const LstmBuffers& buffers, const float* signal, const float* knob, float* out,
                                   int n);

struct LstmKernel
{
    int lanes;
    int groupsPerPass;
    bool halfRecurrentWeights;
    LstmBlockFunction run;
};

struct LstmKernelSet
{
    LstmKernel hidden32;
    LstmKernel hidden48;
};

extern const LstmKernelSet lstmKernelsSse2;
extern const LstmKernelSet lstmKernelsAvx2;
extern const LstmKernelSet lstmKernelsAvx2Half;
extern const LstmKernelSet lstmKernelsAvx512;
extern const LstmKernelSet lstmKernelsAvx512Half;

} // namespace kit::neural::detail
