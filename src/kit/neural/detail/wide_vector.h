#pragma once
// The vector of a kernel that is compiled once per instruction set, with the few operations the
// kernels share, its width taken from the compiler's target flags. Only those kernels' sources
// include it. Everything here has internal linkage: an inline function with external linkage would
// let the linker keep one set's copy for all of them, and so put wide instructions in baseline code.

#include <immintrin.h>

namespace
{
#if defined(__AVX512F__)
constexpr int lanes = 16;
#elif defined(__AVX2__) && defined(__FMA__)
constexpr int lanes = 8;
#else
constexpr int lanes = 4;
#endif

typedef float Vec __attribute__((vector_size(4 * lanes), may_alias));

#if defined(__AVX512F__)
// GCC 12's AVX-512 intrinsics pass an undefined vector as the unused merge source, and then warn
// that it may be uninitialised.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

[[gnu::always_inline]] inline Vec broadcast(float x)
{
    return x - Vec{};
}

// Limits x to +-bound. A NaN becomes +bound (min returns its second operand then), so one bad input
// sample cannot poison the state.
[[gnu::always_inline]] inline Vec clampSymmetric(Vec x, float bound)
{
#if defined(__AVX512F__)
    return _mm512_max_ps(_mm512_min_ps(x, broadcast(bound)), broadcast(-bound));
#elif defined(__AVX2__)
    return _mm256_max_ps(_mm256_min_ps(x, broadcast(bound)), broadcast(-bound));
#else
    return _mm_max_ps(_mm_min_ps(x, broadcast(bound)), broadcast(-bound));
#endif
}

[[gnu::always_inline]] inline float sumLanes(Vec v)
{
    __m128 sum = {v[0], v[1], v[2], v[3]};
#pragma GCC unroll 4
    for (int lane = 4; lane < lanes; lane += 4)
        sum += __m128{v[lane], v[lane + 1], v[lane + 2], v[lane + 3]};
    sum += _mm_movehl_ps(sum, sum);
    return sum[0] + sum[1];
}
} // namespace
