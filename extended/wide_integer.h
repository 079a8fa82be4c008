#pragma once

#include <cstdint>

namespace fazorys {

// The 128-bit integers the extended arithmetic is done in.
__extension__ using UInt128 = unsigned __int128;

// The number of bits up to the highest set one (0 for 0).
inline int BitLength(UInt128 v)
{
    const auto high = static_cast<std::uint64_t>(v >> 64);
    if (high != 0)
        return 128 - __builtin_clzll(high);
    const auto low = static_cast<std::uint64_t>(v);
    return low == 0 ? 0 : 64 - __builtin_clzll(low);
}

} // namespace fazorys
