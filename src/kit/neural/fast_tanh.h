#pragma once

// fastTanh(v): tanh of four lanes, for the cab-drive network. An odd polynomial close to sinh(v)
// gives p, and tanh(v) = p / sqrt(p^2 + 1), with the reciprocal square root taken from the
// processor's estimate (about 12 bits) and refined by one Newton step. Against std::tanh over
// -12..12 the error peaks at 1.12e-6 near |v| = 5.26, where the polynomial itself departs from sinh
// (8.6e-7 with an exact square root).
//
// Inputs are first limited to +-9, where the result is already 1 to single precision; beyond about
// +-600 the polynomial's square would overflow and give NaN, and a NaN input comes out as 1.
//
// Any thread; allocates nothing.

#include <xmmintrin.h>

namespace kit::neural
{

inline __m128 fastTanh(__m128 v) noexcept
{
    constexpr float inputLimit = 9.0f;
    constexpr float c3 = 0.16665888f, c5 = 0.008347773f, c7 = 0.00019221811f, c9 = 3.5480862e-6f;

    v = _mm_max_ps(_mm_min_ps(v, _mm_set1_ps(inputLimit)), _mm_set1_ps(-inputLimit));
    const __m128 q = _mm_mul_ps(v, v);
    __m128 series = _mm_add_ps(_mm_set1_ps(c7), _mm_mul_ps(q, _mm_set1_ps(c9)));
    series = _mm_add_ps(_mm_set1_ps(c5), _mm_mul_ps(q, series));
    series = _mm_add_ps(_mm_set1_ps(c3), _mm_mul_ps(q, series));
    series = _mm_add_ps(_mm_set1_ps(1.0f), _mm_mul_ps(q, series));
    const __m128 p = _mm_mul_ps(v, series);

    const __m128 d = _mm_add_ps(_mm_mul_ps(p, p), _mm_set1_ps(1.0f));
    const __m128 estimate = _mm_rsqrt_ps(d);
    // r1 = (r0 d r0 - 3) (-0.5 r0)
    const __m128 refined = _mm_mul_ps(_mm_sub_ps(_mm_mul_ps(_mm_mul_ps(estimate, d), estimate), _mm_set1_ps(3.0f)),
                                      _mm_mul_ps(_mm_set1_ps(-0.5f), estimate));
    return _mm_mul_ps(p, refined);
}

} // namespace kit::neural
