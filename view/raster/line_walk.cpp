#include "view/raster/line_walk.h"

#include <algorithm>

namespace fazorys::raster {

namespace {

// Clipping needs products of two 33-bit deltas; GCC and Clang both provide
// this type, and __extension__ keeps -Wpedantic quiet about it.
__extension__ using Int128 = __int128;

template <typename Wide> Wide FloorDiv(Wide a, Wide b) // b > 0
{
    Wide q = a / b;
    if (a % b != 0 && a < 0)
        --q;
    return q;
}

template <typename Wide> Wide CeilDiv(Wide a, Wide b) // b > 0
{
    return -FloorDiv<Wide>(-a, b);
}

// ClipWalk in the integer type `Wide`, which holds every intermediate
// product: Int128 always, int64 when all inputs lie within +-2^30 (products
// then stay below 2^63), which is the common case.
template <typename Wide>
bool ClipWalkIn(const Walk &w, std::int64_t lastStep, std::int64_t extentA, std::int64_t bMin, std::int64_t bMax,
                Clipped &out)
{
    Wide first = 0;
    Wide last = lastStep;
    if (w.sa > 0) {
        first = std::max<Wide>(first, -w.a0);
        last = std::min<Wide>(last, extentA - 1 - w.a0);
    } else {
        first = std::max<Wide>(first, w.a0 - (extentA - 1));
        last = std::min<Wide>(last, w.a0);
    }
    if (first > last)
        return false;

    // Allowed range of q, the minor offset from b0.
    const std::int64_t qMin = w.sb > 0 ? bMin - w.b0 : w.b0 - bMax;
    const std::int64_t qMax = w.sb > 0 ? bMax - w.b0 : w.b0 - bMin;
    const Wide twoDa = Wide(2) * w.da;
    const Wide twoDb = Wide(2) * w.db;
    if (w.db == 0) {
        if (qMin > 0 || qMax < 0)
            return false;
    } else {
        // q(i) >= qMin  <=>  2*i*db + bias >= 2*da*qMin
        first = std::max(first, CeilDiv<Wide>(twoDa * qMin - w.bias, twoDb));
        // q(i) <= qMax  <=>  2*i*db + bias <  2*da*(qMax + 1)
        last = std::min(last, FloorDiv<Wide>(twoDa * (Wide(qMax) + 1) - w.bias - 1, twoDb));
        if (first > last)
            return false;
    }

    const Wide num = twoDb * first + w.bias;
    const Wide q = FloorDiv<Wide>(num, twoDa);
    out.a = static_cast<std::int64_t>(w.a0 + w.sa * first);
    out.b = static_cast<std::int64_t>(w.b0 + w.sb * q);
    out.rem = static_cast<std::int64_t>(num - q * twoDa);
    out.count = static_cast<std::int64_t>(last - first + 1);
    return true;
}

} // namespace

bool ClipWalk(const Walk &w, std::int64_t lastStep, std::int64_t extentA, std::int64_t bMin, std::int64_t bMax,
              Clipped &out)
{
    constexpr std::int64_t kSmall = std::int64_t{1} << 30;
    const auto small = [](std::int64_t v) { return v > -kSmall && v < kSmall; };
    if (small(w.a0) && small(w.b0) && small(w.da) && small(lastStep) && small(extentA) && small(bMin) && small(bMax))
        return ClipWalkIn<std::int64_t>(w, lastStep, extentA, bMin, bMax, out);
    return ClipWalkIn<Int128>(w, lastStep, extentA, bMin, bMax, out);
}

} // namespace fazorys::raster
