#pragma once

#include <cstdint>

// The integer line walk of the software rasterizer and its exact clip: which
// pixel a 1-pixel line covers at every step, and which of those steps lie in
// a window, found without walking the part outside it.
namespace fazorys::raster {

// A line seen along its major axis a (the one with the larger delta) and its
// minor axis b. At step i the minor offset is
//   q(i) = floor((2 * i * db + bias) / (2 * da)),
// which is i * db / da rounded to nearest; `bias` settles exact halves
// towards the smaller minor coordinate whichever way the line runs.
struct Walk
{
    bool xMajor;
    std::int64_t a0, b0;
    std::int64_t da, db; // da >= db, da > 0
    int sa, sb;
    std::int64_t bias;
};

inline Walk MakeWalk(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1)
{
    const std::int64_t dx = x1 - x0;
    const std::int64_t dy = y1 - y0;
    Walk w{};
    w.xMajor = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
    const std::int64_t dMajor = w.xMajor ? dx : dy;
    const std::int64_t dMinor = w.xMajor ? dy : dx;
    w.a0 = w.xMajor ? x0 : y0;
    w.b0 = w.xMajor ? y0 : x0;
    w.da = dMajor < 0 ? -dMajor : dMajor;
    w.db = dMinor < 0 ? -dMinor : dMinor;
    w.sa = dMajor < 0 ? -1 : 1;
    w.sb = dMinor < 0 ? -1 : 1;
    // Moving towards +b a half must round down, moving towards -b it must round up.
    w.bias = w.sb > 0 ? w.da - 1 : w.da;
    return w;
}

// The part of a walk that lies inside the clip window: `count` steps starting
// at major coordinate `a` with minor coordinate `b` and remainder `rem`.
struct Clipped
{
    std::int64_t a;
    std::int64_t b;
    std::int64_t rem;
    std::int64_t count;
};

// Clips steps 0..lastStep of `w` to major coordinates 0..extentA-1 and minor
// coordinates bMin..bMax, exactly, without walking the outside part; false
// when no step is left.
bool ClipWalk(const Walk &w, std::int64_t lastStep, std::int64_t extentA, std::int64_t bMin, std::int64_t bMax,
              Clipped &out);

} // namespace fazorys::raster
