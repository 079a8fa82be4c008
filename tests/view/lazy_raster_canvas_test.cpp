// The lazy canvas must leave, after Flush, exactly the pixels a RasterCanvas
// leaves for the same calls: checked over random call sequences that mix the
// calls it keeps as row templates (whole-row fills, frames, axis-parallel
// 1-pixel lines) with those it draws at once, on padded surfaces.
#include "view/raster/lazy_raster_canvas.h"
#include "view/raster/raster_canvas.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace fazorys {
namespace {

constexpr std::uint32_t kGuard = 0xDEADBEEFu;

struct Buffers
{
    Buffers(int width, int height, int stride, std::mt19937 &random)
        : width(width)
        , height(height)
        , stride(stride)
        , expected(static_cast<std::size_t>(stride) * static_cast<std::size_t>(height), kGuard)
    {
        // Old pixels that a pending row must not keep.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                expected[static_cast<std::size_t>(y) * static_cast<std::size_t>(stride) + static_cast<std::size_t>(x)] =
                    static_cast<std::uint32_t>(random());
        actual = expected;
    }
    int width, height, stride;
    std::vector<std::uint32_t> expected, actual;
};

// One random call, made on both canvases.
void RandomCall(std::mt19937 &random, int width, int height, RasterCanvas &reference, LazyRasterCanvas &lazy)
{
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const auto coordinate = [&](int extent) {
        switch (pick(8)) {
        case 0:
            return pick(2) ? -pick(40) : extent + pick(40);
        case 1:
            return pick(2) ? -2000000000 : 2000000000;
        default:
            return pick(extent + 1);
        }
    };
    const PenColor colors[] = {0x808080, 0, 0xFFE0E0, 0xFF0000, 0x0000FF};
    switch (pick(12)) {
    case 0: {
        const PenColor color = colors[pick(5)];
        reference.SetPenColor(color);
        lazy.SetPenColor(color);
        break;
    }
    case 1: {
        const int widths[] = {1, 1, 1, 2, 3, 6, 0, 7};
        const int w = widths[pick(8)];
        reference.SetPenWidth(w);
        lazy.SetPenWidth(w);
        break;
    }
    case 2: {
        const int x = coordinate(width), y = coordinate(height);
        reference.MoveTo(x, y);
        lazy.MoveTo(x, y);
        break;
    }
    case 3:
    case 4:
    case 5: { // lines from the current point, most of them axis-parallel like grid lines and axes
        const int kind = pick(3);
        int x = coordinate(width), y = coordinate(height);
        if (kind == 0 || kind == 1) {
            const int from = kind == 0 ? x : coordinate(width);
            const int fromY = kind == 1 ? y : coordinate(height);
            reference.MoveTo(from, fromY);
            lazy.MoveTo(from, fromY);
        }
        reference.LineTo(x, y);
        lazy.LineTo(x, y);
        break;
    }
    case 6: {
        // Vertical then horizontal runs from a point.
        const int x = coordinate(width), y = coordinate(height), start = pick(height + 1);
        reference.MoveTo(x, start);
        lazy.MoveTo(x, start);
        reference.LineTo(x, y);
        lazy.LineTo(x, y);
        const int x2 = coordinate(width);
        reference.LineTo(x2, y);
        lazy.LineTo(x2, y);
        break;
    }
    case 7:
    case 8: {
        int x1 = coordinate(width), y1 = coordinate(height), x2 = coordinate(width), y2 = coordinate(height);
        if (pick(2)) { // the frame of the whole surface, as the renderers draw it
            x1 = 0;
            y1 = 0;
            x2 = width;
            y2 = height;
        }
        reference.Rectangle(x1, y1, x2, y2);
        lazy.Rectangle(x1, y1, x2, y2);
        break;
    }
    case 9: {
        const std::uint32_t argb = 0xFF000000u | static_cast<std::uint32_t>(pick(0x1000000));
        reference.Fill(argb);
        lazy.Fill(argb);
        break;
    }
    case 10: {
        std::vector<CanvasPoint> points(static_cast<std::size_t>(pick(6)));
        for (CanvasPoint &p : points)
            p = {pick(3) ? pick(width + 1) : coordinate(width), pick(3) ? pick(height + 1) : coordinate(height)};
        reference.PolylineTo(points.data(), points.size());
        lazy.PolylineTo(points.data(), points.size());
        break;
    }
    default:
        lazy.Flush(); // flushing early changes nothing either
        break;
    }
}

TEST(LazyRasterCanvas, FlushLeavesThePixelsOfTheRasterCanvas)
{
    std::mt19937 random(4242);
    const struct
    {
        int width, height, pad;
    } surfaces[] = {{1, 1, 0}, {1, 9, 2}, {9, 1, 0}, {17, 13, 3}, {40, 31, 0}, {64, 48, 5}};
    for (const auto &s : surfaces) {
        for (int sequence = 0; sequence < 300; ++sequence) {
            Buffers b(s.width, s.height, s.width + s.pad, random);
            RasterCanvas reference(b.expected.data(), s.width, s.height, b.stride);
            LazyRasterCanvas lazy(b.actual.data(), s.width, s.height, b.stride);
            const int calls = 1 + static_cast<int>(random() % 60);
            for (int call = 0; call < calls; ++call)
                RandomCall(random, s.width, s.height, reference, lazy);
            lazy.Flush();
            EXPECT_FALSE(lazy.HasPendingRows());
            ASSERT_EQ(b.actual, b.expected) << s.width << "x" << s.height << " sequence " << sequence;
        }
    }
}

// Pictures drawn one after another on the same buffer, as the page draws
// them: after each Flush the pixels are those of a RasterCanvas. The frames
// are drawn from a few call sequences, so that most of them repeat or nearly
// repeat the one before.
TEST(LazyRasterCanvas, FramesDrawnOverTheLastOneLeaveThePixelsOfTheRasterCanvas)
{
    std::mt19937 random(77);
    const struct
    {
        int width, height, pad;
    } surfaces[] = {{1, 1, 0}, {9, 1, 0}, {17, 13, 3}, {40, 31, 0}, {64, 48, 5}};
    for (const auto &s : surfaces) {
        Buffers b(s.width, s.height, s.width + s.pad, random);
        RasterCanvas reference(b.expected.data(), s.width, s.height, b.stride);
        LazyRasterCanvas lazy(b.actual.data(), s.width, s.height, b.stride);
        for (int frame = 0; frame < 400; ++frame) {
            std::mt19937 calls(static_cast<unsigned>(random() % 4));
            if (random() % 8 != 0) { // a frame starts white, as a repaint does
                reference.Fill(0xFFFFFFFFu);
                lazy.Fill(0xFFFFFFFFu);
            }
            const int count = 1 + static_cast<int>(calls() % 40);
            for (int call = 0; call < count; ++call)
                RandomCall(random() % 3 == 0 ? random : calls, s.width, s.height, reference, lazy);
            lazy.Flush();
            ASSERT_EQ(b.actual, b.expected) << s.width << "x" << s.height << " frame " << frame;
        }
    }
}

TEST(LazyRasterCanvas, RowsWaitUntilFlushedAndDrawingReachesThem)
{
    std::vector<std::uint32_t> pixels(8 * 6, 0);
    LazyRasterCanvas canvas(pixels.data(), 8, 6, 8);
    canvas.SetPenColor(0x000000FF);
    canvas.Rectangle(0, 0, 8, 6);
    canvas.MoveTo(3, 0);
    canvas.LineTo(3, 6); // a grid line over pending rows
    EXPECT_TRUE(canvas.HasPendingRows());
    EXPECT_EQ(pixels[2 * 8 + 3], 0u) << "pending rows keep their old pixels";
    canvas.MoveTo(0, 1);
    canvas.LineTo(5, 3); // a slanted line writes the rows it may reach first
    EXPECT_EQ(pixels[2 * 8 + 3], 0xFFFF0000u);
    EXPECT_EQ(pixels[2 * 8 + 6], 0xFFFFFFFFu);
    EXPECT_EQ(pixels[4 * 8 + 4], 0u);
    canvas.Flush();
    EXPECT_EQ(pixels[4 * 8 + 4], 0xFFFFFFFFu);
    EXPECT_EQ(pixels[4 * 8 + 3], 0xFFFF0000u);
}

TEST(LazyRasterCanvas, ADetachedCopyOfTheSameSizeKeepsPendingRows)
{
    std::vector<std::uint32_t> first(4 * 4, 0), second(4 * 4, 7);
    LazyRasterCanvas canvas(first.data(), 4, 4, 4);
    canvas.Fill(0xFF112233u);
    canvas.SetSurface(second.data(), 4, 4, 4);
    canvas.Flush();
    EXPECT_EQ(second, std::vector<std::uint32_t>(16, 0xFF112233u));
    EXPECT_EQ(first, std::vector<std::uint32_t>(16, 0u));

    canvas.Fill(0xFF445566u);
    canvas.SetSurface(first.data(), 2, 8, 2); // another size: nothing pending
    EXPECT_FALSE(canvas.HasPendingRows());
}

} // namespace
} // namespace fazorys
