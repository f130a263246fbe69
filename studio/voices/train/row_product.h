#pragma once
// out (rows x columns) = in (rows x inner) * weights (inner x columns), row-major, for the small
// per-sample products of the trainer. Register tiles of four rows by up to four vectors keep the
// accumulators out of memory; a blocked library product re-packs its operands on every call, which
// at these sizes costs more than the arithmetic.

#include <cstring>

namespace voices
{

template <typename Scalar>
class RowProduct
{
public:
    static void multiply(const Scalar* in, const Scalar* weights, Scalar* out, int rows, int inner, int columns)
    {
        int r = 0;
        for (; r + 4 <= rows; r += 4)
            rowBlock<4>(in, weights, out, r, inner, columns);
        for (; r < rows; ++r)
            rowBlock<1>(in, weights, out, r, inner, columns);
    }

private:
    // The widest vector this machine's registers hold: wider ones are split and passed in memory.
#if defined(__AVX512F__)
    static constexpr int vectorBytes = 64;
#elif defined(__AVX__)
    static constexpr int vectorBytes = 32;
#else
    static constexpr int vectorBytes = 16;
#endif
    static constexpr int lanes = vectorBytes / static_cast<int>(sizeof(Scalar));
    typedef Scalar Vector __attribute__((vector_size(vectorBytes)));

    static Vector load(const Scalar* p)
    {
        Vector v;
        std::memcpy(&v, p, sizeof v);
        return v;
    }
    static void store(Scalar* p, const Vector& v)
    {
        std::memcpy(p, &v, sizeof v);
    }

    template <int R>
    static void rowBlock(const Scalar* in, const Scalar* weights, Scalar* out, int r, int inner, int columns)
    {
        int c = 0;
        for (; c + 4 * lanes <= columns; c += 4 * lanes)
            tile<R, 4>(in, weights, out, r, c, inner, columns);
        switch ((columns - c) / lanes)
        {
        case 3:
            tile<R, 3>(in, weights, out, r, c, inner, columns);
            c += 3 * lanes;
            break;
        case 2:
            tile<R, 2>(in, weights, out, r, c, inner, columns);
            c += 2 * lanes;
            break;
        case 1:
            tile<R, 1>(in, weights, out, r, c, inner, columns);
            c += lanes;
            break;
        default:
            break;
        }
        for (; c < columns; ++c)
            for (int i = 0; i < R; ++i)
            {
                Scalar sum = 0;
                for (int k = 0; k < inner; ++k)
                    sum += in[(r + i) * inner + k] * weights[k * columns + c];
                out[(r + i) * columns + c] = sum;
            }
    }

    template <int R, int V>
    static void tile(const Scalar* in, const Scalar* weights, Scalar* out, int r, int c, int inner, int columns)
    {
        Vector acc[R][V];
        for (int i = 0; i < R; ++i)
            for (int v = 0; v < V; ++v)
                acc[i][v] = Vector{} * Scalar(0);
        for (int k = 0; k < inner; ++k)
        {
            Vector w[V];
            for (int v = 0; v < V; ++v)
                w[v] = load(weights + k * columns + c + v * lanes);
            for (int i = 0; i < R; ++i)
            {
                const Scalar a = in[(r + i) * inner + k];
                for (int v = 0; v < V; ++v)
                    acc[i][v] += a * w[v];
            }
        }
        for (int i = 0; i < R; ++i)
            for (int v = 0; v < V; ++v)
                store(out + (r + i) * columns + c + v * lanes, acc[i][v]);
    }
};

} // namespace voices
