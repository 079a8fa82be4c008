/*
 * Checks which pixels RasterCanvas paints for lines, rectangles and fills by comparing sets of
 * coordinates. Surface owns a guarded pixel buffer and the canvas that draws on it; Line clears
 * that surface, sets the width, draws one segment and returns the pixels in pen colour. Expected
 * sets come from ReferenceLine, an unclipped walk in integer arithmetic, or from Block, a
 * rectangle that includes both corners. Inside cuts an unclipped expectation down to the surface,
 * and GuardIntact tells whether drawing strayed into the border. Tests that draw through canvas()
 * directly have to clear the surface themselves when they need a fresh one.
 */
#include "view/raster/lazy_raster_canvas.h"
#include "view/raster/raster_canvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <set>
#include <utility>
#include <vector>

namespace fazorys {
namespace {

// Background, guard, fill and pen values must stay distinct, because the tests tell them apart by
// exact equality.
constexpr std::uint32_t kBackground = 0xFF5A5A5Au;
constexpr std::uint32_t kGuard = 0xDEADBEEFu;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
constexpr PenColor kPen = 0x00FF0000u;          // blue as the program stores it
// Pen colours keep red in the lowest byte and blue in bits 16 to 23; RGB32 swaps the two and has a
// full alpha byte. Painted searches for this form, so change it together with kPen.
constexpr std::uint32_t kPenArgb = 0xFF0000FFu; // the same blue in RGB32

using Pixel = std::pair<long long, long long>; // x, y
using PixelSet = std::set<Pixel>;

// A width x height surface inside a larger buffer whose border and row padding
// hold a guard value that drawing must never overwrite.
class Surface
{
public:
    // The canvas gets a pointer into m_buffer, so the buffer must have its final size before the
    // canvas is built and must not be resized later.
    Surface(int width, int height, int pad = 3)
        : m_width(width)
        , m_height(height)
        , m_pad(pad)
        , m_stride(width + 2 * pad)
        , m_buffer(static_cast<std::size_t>(m_stride) * (height + 2 * pad), kGuard)
        , m_canvas(Origin(), width, height, m_stride)
    {
        // Only the inner pixels are reset here; the border keeps the guard value from the buffer's
        // construction.
        Clear();
        m_canvas.SetPenColor(kPen);
    }

    RasterCanvas &canvas() { return m_canvas; }

    void Clear()
    {
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x)
                at(x, y) = kBackground;
    }

    // There is no bounds check: x = -1 addresses the padding left of the row. Callers pass
    // coordinates inside the surface.
    std::uint32_t &at(long long x, long long y) { return Origin()[y * m_stride + x]; }

    // Scans the inner area for one exact value, so a pixel painted in an unexpected colour shows
    // up as missing from the set.
    PixelSet Pixels(std::uint32_t argb)
    {
        PixelSet result;
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x)
                if (at(x, y) == argb)
                    result.insert({x, y});
        return result;
    }

    PixelSet Painted() { return Pixels(kPenArgb); }

    // Scans the whole buffer and skips the inner rectangle. Guards are not restored between
    // drawings, so one check after many calls still notices an earlier stray write.
    bool GuardIntact() const
    {
        for (int y = 0; y < m_height + 2 * m_pad; ++y)
            for (int x = 0; x < m_stride; ++x) {
                const bool inside = x >= m_pad && x < m_pad + m_width && y >= m_pad && y < m_pad + m_height;
                if (!inside && m_buffer[static_cast<std::size_t>(y) * m_stride + x] != kGuard)
                    return false;
            }
        return true;
    }

    // Unclipped expectations may reach far off the surface, while a canvas can only show what lies
    // on it; this makes the two comparable.
    PixelSet Inside(const PixelSet &pixels) const
    {
        PixelSet result;
        for (const Pixel &p : pixels)
            if (p.first >= 0 && p.first < m_width && p.second >= 0 && p.second < m_height)
                result.insert(p);
        return result;
    }

    int width() const { return m_width; }
    int height() const { return m_height; }

private:
    // Skips m_pad full rows and then m_pad pixels. For a width of 10 and a pad of 3 the stride is
    // 16 and the origin is index 51.
    std::uint32_t *Origin() { return m_buffer.data() + m_pad * m_stride + m_pad; }

    // Members are initialised in this order: the stride needs width and pad, the buffer needs the
    // stride, and the canvas needs Origin(), which reads all of them. Moving m_canvas up would
    // hand it a pointer from an unbuilt vector.
    int m_width;
    int m_height;
    int m_pad;
    int m_stride;
    std::vector<std::uint32_t> m_buffer;
    RasterCanvas m_canvas;
};

// C++ division truncates toward zero, so a negative quotient with a remainder needs one less: -3 /
// 2 gives -1 and this returns -2.
long long FloorDiv(long long a, long long b) // b > 0
{
    return a / b - ((a % b != 0 && a < 0) ? 1 : 0);
}

// The ideal line walked step by step over its whole length, unclipped: for
// each step along the longer axis the pixel nearest to the exact line, exact
// halves going to the smaller coordinate.
PixelSet ReferenceLine(long long x0, long long y0, long long x1, long long y1, bool withEnd = false)
{
    const long long dx = x1 - x0;
    const long long dy = y1 - y0;
    // The step count is the longer axis, which gives one pixel per step. It is also the divisor
    // below, so withEnd needs two distinct points; without it, equal points skip the loop and give
    // an empty set.
    const long long n = std::max(std::llabs(dx), std::llabs(dy));
    PixelSet result;
    for (long long i = 0; i < n + (withEnd ? 1 : 0); ++i) {
        // Nearest integer to v / n with halves down: ceil((2v - n) / 2n).
        auto nearest = [n](long long v) { return -FloorDiv(-(2 * v - n), 2 * n); };
        // Multiplying the start by n keeps the position exact as a fraction over n. With n = 2, v
        // = 3 stands for 1.5 and gives ceil(4 / 4) = 1; v = -1 stands for -0.5 and gives -1, again
        // the smaller coordinate.
        result.insert({nearest(x0 * n + dx * i), nearest(y0 * n + dy * i)});
    }
    return result;
}

// Both corners are included, and a second corner before the first gives an empty set.
PixelSet Block(long long x1, long long y1, long long x2, long long y2)
{
    PixelSet result;
    for (long long y = y1; y <= y2; ++y)
        for (long long x = x1; x <= x2; ++x)
            result.insert({x, y});
    return result;
}

// The width stays set on the canvas afterwards, but each call sets its own, so calls do not
// influence one another.
PixelSet Line(Surface &s, int x0, int y0, int x1, int y1, int width = 1)
{
    s.Clear();
    s.canvas().SetPenWidth(width);
    s.canvas().MoveTo(x0, y0);
    s.canvas().LineTo(x1, y1);
    return s.Painted();
}

TEST(RasterCanvasTest, PenColourIsConvertedToRgb32)
{
    Surface s(4, 4);
    s.canvas().SetPenColor(0x00332211u);
    s.canvas().MoveTo(0, 0);
    s.canvas().LineTo(2, 0);
    // The low byte 0x11 is red and has to end up in bits 16 to 23. Pixel (0, 0) is the start of
    // the line and therefore painted.
    EXPECT_EQ(s.at(0, 0), 0xFF112233u);
}

TEST(RasterCanvasTest, PenColourAsRgbaBytesForABrowsersImageData)
{
    // Both canvases, the lazy one through a Fill that leaves rows pending.
    std::uint32_t plain[4 * 4], lazy[4 * 4];
    RasterCanvas canvas(plain, 4, 4, 4);
    LazyRasterCanvas lazyCanvas(lazy, 4, 4, 4);
    canvas.SetRgbaBytes(true);
    lazyCanvas.SetRgbaBytes(true);
    canvas.Fill(0xFFFFFFFFu);
    lazyCanvas.Fill(0xFFFFFFFFu);
    for (Canvas *c : {static_cast<Canvas *>(&canvas), static_cast<Canvas *>(&lazyCanvas)}) {
        c->SetPenColor(0x00332211u); // red 0x11, green 0x22, blue 0x33
        c->MoveTo(0, 1);
        c->LineTo(4, 1);
    }
    // Pending rows reach the array only here, so the raw pixels must not be read earlier.
    lazyCanvas.Flush();
    for (const std::uint32_t *bits : {plain, lazy}) {
        unsigned char bytes[4];
        // Index 4 + 2 is column 2 of row 1, on the line. Copying to bytes checks the order in
        // memory, which is what matters here, rather than the value of the integer.
        std::memcpy(bytes, &bits[4 + 2], 4);
        EXPECT_EQ(bytes[0], 0x11);
        EXPECT_EQ(bytes[1], 0x22);
        EXPECT_EQ(bytes[2], 0x33);
        EXPECT_EQ(bytes[3], 0xFF);
        // Row 0 is not touched by the line, so it shows that the fill arrived. White reads the
        // same in either byte order.
        EXPECT_EQ(bits[0], 0xFFFFFFFFu);
    }
}

TEST(RasterCanvasTest, ThinLinePaintsStartButNotEndInEveryDirection)
{
    // The longer component is 5 in each delta, hence the five pixels expected below. From the
    // centre (8, 8) the lines stay within 3 to 13, so clipping plays no part.
    const std::vector<Pixel> deltas = {{5, 0}, {-5, 0},  {0, 5},  {0, -5}, {5, 5}, {-5, -5}, {5, -5}, {-5, 5},
                                       {5, 2}, {-5, -2}, {5, -2}, {-5, 2}, {2, 5}, {-2, -5}, {2, -5}, {-2, 5}};
    Surface s(17, 17);
    for (const auto &[dx, dy] : deltas) {
        SCOPED_TRACE(testing::Message() << "delta " << dx << "," << dy);
        const int x1 = 8 + static_cast<int>(dx);
        const int y1 = 8 + static_cast<int>(dy);
        const PixelSet painted = Line(s, 8, 8, x1, y1);
        EXPECT_EQ(painted, ReferenceLine(8, 8, x1, y1));
        EXPECT_TRUE(painted.count({8, 8}));
        EXPECT_FALSE(painted.count({x1, y1}));
        EXPECT_EQ(painted.size(), 5u);
    }
}

TEST(RasterCanvasTest, AxisLinesAreExactSpans)
{
    struct Case
    {
        int x0, y0, x1, y1;
        PixelSet expected;
    };
    // The start is included and the end is not, so the span shifts with the direction: 3 to 9
    // covers columns 3 to 8, and 9 to 3 covers 4 to 9.
    const std::vector<Case> cases = {
        {3, 4, 9, 4, Block(3, 4, 8, 4)}, // right
        {9, 4, 3, 4, Block(4, 4, 9, 4)}, // left
        {5, 1, 5, 7, Block(5, 1, 5, 6)}, // down
        {5, 7, 5, 1, Block(5, 2, 5, 7)}, // up
        {3, 4, 4, 4, Block(3, 4, 3, 4)}, // a single step
    };
    Surface s(12, 10);
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.x0 << "," << c.y0 << " -> " << c.x1 << "," << c.y1);
        EXPECT_EQ(Line(s, c.x0, c.y0, c.x1, c.y1), c.expected);
    }
}

TEST(RasterCanvasTest, ExactHalvesGoToTheSmallerCoordinateWhicheverWayTheLineRuns)
{
    struct Case
    {
        int x0, y0, x1, y1;
        PixelSet expected;
    };
    // From (0, 0) to (2, 1) the exact line passes y = 0.5 at x = 1, which goes to row 0. The
    // reverse line meets the same half and must also choose row 0, not the row nearer to its
    // start.
    const std::vector<Case> cases = {
        {0, 0, 2, 1, {{0, 0}, {1, 0}}}, {2, 1, 0, 0, {{2, 1}, {1, 0}}}, {0, 1, 2, 0, {{0, 1}, {1, 0}}},
        {2, 0, 0, 1, {{2, 0}, {1, 0}}}, {0, 0, 1, 2, {{0, 0}, {0, 1}}}, {1, 2, 0, 0, {{1, 2}, {0, 1}}},
        {1, 0, 0, 2, {{1, 0}, {0, 1}}}, {0, 2, 1, 0, {{0, 2}, {0, 1}}},
    };
    Surface s(4, 4);
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.x0 << "," << c.y0 << " -> " << c.x1 << "," << c.y1);
        EXPECT_EQ(Line(s, c.x0, c.y0, c.x1, c.y1), c.expected);
    }
}

TEST(RasterCanvasTest, ZeroLengthLinePaintsNothingAtAnyWidth)
{
    Surface s(8, 8);
    // Wide lines normally have caps, but without a length not even a cap is drawn.
    for (int width : {1, 3, 6})
        EXPECT_TRUE(Line(s, 4, 4, 4, 4, width).empty()) << "width " << width;
}

TEST(RasterCanvasTest, WidthsBelowOneDrawAsOne)
{
    Surface s(12, 12);
    for (int width : {0, -5})
        EXPECT_EQ(Line(s, 1, 2, 9, 7, width), ReferenceLine(1, 2, 9, 7)) << "width " << width;
}

// Segments leave out their end, so (6, 2) is painted only as the start of the second one, and the
// last point (6, 6) stays unpainted. The test sets no width and relies on a new canvas drawing one
// pixel wide.
TEST(RasterCanvasTest, PolylineCornerIsPaintedByTheNextSegment)
{
    Surface s(10, 10);
    s.canvas().MoveTo(2, 2);
    s.canvas().LineTo(6, 2);
    s.canvas().LineTo(6, 6);
    PixelSet expected = Block(2, 2, 6, 2);
    const PixelSet down = Block(6, 3, 6, 5);
    expected.insert(down.begin(), down.end());
    EXPECT_EQ(s.Painted(), expected);
}

TEST(RasterCanvasTest, RandomThinLinesMatchReferenceAndDoNotDependOnDirection)
{
    // A fixed seed keeps a failing case repeatable. Coordinates from -30 to 50 on a 24 x 18
    // surface give lines inside, crossing and missing it.
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> coord(-30, 50);
    Surface s(24, 18);
    for (int n = 0; n < 2000; ++n) {
        const int x0 = coord(random), y0 = coord(random), x1 = coord(random), y1 = coord(random);
        SCOPED_TRACE(testing::Message() << x0 << "," << y0 << " -> " << x1 << "," << y1);
        PixelSet forward = Line(s, x0, y0, x1, y1);
        ASSERT_EQ(forward, s.Inside(ReferenceLine(x0, y0, x1, y1)));
        PixelSet backward = Line(s, x1, y1, x0, y0);
        // Apart from the excluded end points both directions cover the same pixels.
        if (x0 != x1 || y0 != y1) {
            forward.insert({x1, y1});
            backward.insert({x0, y0});
        }
        // The end points just added may lie off the surface, where the opposite drawing could not
        // have painted them, so both sets are cut down first.
        ASSERT_EQ(s.Inside(forward), s.Inside(backward));
        ASSERT_TRUE(s.GuardIntact());
    }
}

TEST(RasterCanvasTest, FarOutLinesPaintWhatTheUnclippedLineWouldPaint)
{
    struct Case
    {
        int x0, y0, x1, y1;
    };
    // The reference still walks these lines in full, up to about two million steps, so the
    // coordinates stay well below the int limits.
    const std::vector<Case> cases = {
        {-100000, 7, 40, 3},       {40, 3, -100000, 7},      {-99991, -99989, 120, 100},
        {5, -1000003, 7, 1000001}, {1000001, 5, -999998, 6}, {-300000, 250001, 300001, -249990},
    };
    Surface s(32, 24);
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.x0 << "," << c.y0 << " -> " << c.x1 << "," << c.y1);
        const PixelSet painted = Line(s, c.x0, c.y0, c.x1, c.y1);
        EXPECT_EQ(painted, s.Inside(ReferenceLine(c.x0, c.y0, c.x1, c.y1)));
        // Without this, a canvas that drops far-out lines could match an expectation that is empty
        // by mistake.
        EXPECT_FALSE(painted.empty());
    }
}

// Expected sets are written out here because ReferenceLine would take billions of steps and its
// products would no longer fit in 64 bits. For the same reason a canvas that walked from the start
// point would make this test hang.
TEST(RasterCanvasTest, LinesSpanningTheIntRangeCostOnlyTheSurface)
{
    Surface s(64, 16);
    // The ideal line is y = 6 + x / 2e9 across the surface.
    EXPECT_EQ(Line(s, -2000000000, 5, 2000000000, 7), Block(0, 6, 63, 6));
    EXPECT_EQ(Line(s, INT_MIN, 5, INT_MAX, 5), Block(0, 5, 63, 5));
    EXPECT_EQ(Line(s, 3, INT_MAX, 3, INT_MIN), Block(3, 0, 3, 15));
    // A width of 3 covers one row on either side of row 9.
    EXPECT_EQ(Line(s, INT_MIN, 9, INT_MAX, 9, 3), Block(0, 8, 63, 10));

    // Both ends are far off the surface, so leaving out the end point has no visible effect and
    // the two directions must give the same 16 pixels.
    PixelSet diagonal;
    for (int i = 0; i < 16; ++i)
        diagonal.insert({i, i});
    EXPECT_EQ(Line(s, INT_MIN, INT_MIN, INT_MAX, INT_MAX), diagonal);
    EXPECT_EQ(Line(s, INT_MAX, INT_MAX, INT_MIN, INT_MIN), diagonal);
}

TEST(RasterCanvasTest, ExtremeCoordinatesAndWidthsNeverWriteOutsideTheSurface)
{
    // Seven values in four positions give 2401 coordinate sets per width, zero-length lines and
    // swapped corners among them. Only the border is checked, not the picture.
    const std::vector<int> coords = {INT_MIN, -1000000000, -1, 0, 7, 1000000000, INT_MAX};
    Surface s(16, 12);
    for (int width : {1, 3, 6, 1000, INT_MAX}) {
        s.canvas().SetPenWidth(width);
        for (int x0 : coords)
            for (int y0 : coords)
                for (int x1 : coords)
                    for (int y1 : coords) {
                        s.canvas().MoveTo(x0, y0);
                        s.canvas().LineTo(x1, y1);
                        s.canvas().Rectangle(x0, y0, x1, y1);
                    }
        EXPECT_TRUE(s.GuardIntact()) << "width " << width;
    }
}

TEST(RasterCanvasTest, WideLinesAreCentredSpansWithRoundishCaps)
{
    struct Case
    {
        int x0, y0, x1, y1, width;
        PixelSet expected;
    };
    // Offsets -2..3 across; the caps add a full column and a shorter one at
    // offset -2 on the left and +3 on the right.
    PixelSet sixWide = Block(3, 6, 14, 11);
    for (const Pixel &p : Block(2, 7, 2, 10))
        sixWide.insert(p);
    for (const Pixel &p : Block(15, 7, 15, 10))
        sixWide.insert(p);
    // A width w spans offsets -(w - 1) / 2 to w / 2 in integer division: -1 to 1 for 3, and 0 to 1
    // for 2. Unlike thin lines these paint both ends, so the reversed cases expect the same set.
    const std::vector<Case> cases = {
        {2, 5, 10, 5, 3, Block(1, 4, 11, 6)},
        {10, 5, 2, 5, 3, Block(1, 4, 11, 6)},
        {5, 2, 5, 10, 3, Block(4, 1, 6, 11)},
        {4, 8, 12, 8, 6, sixWide},
        {12, 8, 4, 8, 6, sixWide},
        {4, 4, 6, 4, 2, Block(4, 4, 7, 5)},
    };
    Surface s(20, 16);
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.x0 << "," << c.y0 << " -> " << c.x1 << "," << c.y1 << " width "
                                        << c.width);
        EXPECT_EQ(Line(s, c.x0, c.y0, c.x1, c.y1, c.width), c.expected);
    }
}

TEST(RasterCanvasTest, WideLineCentredOffTheSurfaceStillPaintsItsInnerRows)
{
    struct Case
    {
        int width, centre, firstRow, lastRow;
    }; // lastRow < firstRow: nothing
    const int h = 10;
    // Width 3 at row -1 covers rows -2 to 0 and leaves row 0; one row higher nothing is left.
    // Width 6 at h + 1 = 11 covers rows 9 to 14 and leaves the last row, while h + 2 starts just
    // below it.
    const std::vector<Case> cases = {
        {3, -1, 0, 0},  {3, -2, 0, -1},           {3, h, h - 1, h - 1}, {3, h + 1, 0, -1},        {6, -3, 0, 0},
        {6, -4, 0, -1}, {6, h + 1, h - 1, h - 1}, {6, h + 2, 0, -1},    {6, h - 3, h - 5, h - 1},
    };
    Surface s(12, h);
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "width " << c.width << " centre row " << c.centre);
        const PixelSet expected = c.lastRow < c.firstRow ? PixelSet{} : Block(0, c.firstRow, 11, c.lastRow);
        // The line runs from -20 to 40, so its caps fall outside and the remaining rows are full
        // width.
        EXPECT_EQ(Line(s, -20, c.centre, 40, c.centre, c.width), expected);
    }
}

TEST(RasterCanvasTest, ClippedLinesMatchTheSameLinesDrawnUnclippedOnALargerSurface)
{
    // Shifted by 80, coordinates -40 to 70 become 40 to 150. Even the widest pen adds only a few
    // pixels, so the large surface of 200 never clips.
    constexpr int kShift = 80;
    std::mt19937 random(777);
    std::uniform_int_distribution<int> coord(-40, 70);
    Surface small(30, 20);
    Surface large(200, 200);
    for (int width : {1, 2, 3, 6, 7}) {
        for (int n = 0; n < 300; ++n) {
            const int x0 = coord(random), y0 = coord(random), x1 = coord(random), y1 = coord(random);
            SCOPED_TRACE(testing::Message() << x0 << "," << y0 << " -> " << x1 << "," << y1 << " width " << width);
            const PixelSet clipped = Line(small, x0, y0, x1, y1, width);
            PixelSet whole;
            for (const Pixel &p : Line(large, x0 + kShift, y0 + kShift, x1 + kShift, y1 + kShift, width))
                whole.insert({p.first - kShift, p.second - kShift});
            // Clipping must not change rounding or cap shape: the small surface has to show
            // exactly the window cut out of the whole line.
            ASSERT_EQ(clipped, small.Inside(whole));
            if (width > 1) { // both ends are painted, so direction must not matter
                ASSERT_EQ(clipped, Line(small, x1, y1, x0, y0, width));
            }
            ASSERT_TRUE(small.GuardIntact());
        }
    }
}

TEST(RasterCanvasTest, WideDiagonalCoversTheThinLineAndItsNeighbours)
{
    Surface s(20, 14);
    const PixelSet painted = Line(s, 3, 3, 15, 9, 3);
    // The line is longer in x, so its thickness is checked vertically, one pixel above and below
    // the centre. The end is included because wide lines paint it.
    for (const Pixel &p : ReferenceLine(3, 3, 15, 9, /*withEnd=*/true))
        for (int k = -1; k <= 1; ++k)
            EXPECT_TRUE(painted.count({p.first, p.second + k})) << p.first << "," << p.second + k;
    for (const Pixel &p : painted) // nothing strays from the 3-px band and the 3x3 caps
        EXPECT_TRUE(p.first >= 2 && p.first <= 16 && p.second >= 2 && p.second <= 10) << p.first << "," << p.second;
}

TEST(RasterCanvasTest, RectangleFillsWhiteAndFramesWithCentredBands)
{
    struct Case
    {
        int width, x1, y1, x2, y2;
        PixelSet frame; // pen pixels, inside the surface
        PixelSet white;
    };
    // The frame is the outer block minus the inner one; both are given with inclusive corners.
    auto ring = [](long long l, long long t, long long r, long long b, long long il, long long it, long long ir,
                   long long ib) {
        PixelSet result = Block(l, t, r, b);
        for (const Pixel &p : Block(il, it, ir, ib))
            result.erase(p);
        return result;
    };
    constexpr int W = 20, H = 16;
    // The right and bottom edges are exclusive, so the last column is x2 - 1. The outer frame runs
    // from x1 - w / 2 to x2 - 1 + w / 2: for width 6 and columns 4 to 16 that is 1 to 18, with
    // white left in 7 to 12. Frame parts beyond the surface are simply cut off.
    const std::vector<Case> cases = {
        {1, 2, 3, 9, 8, ring(2, 3, 8, 7, 3, 4, 7, 6), Block(3, 4, 7, 6)},
        {1, 9, 8, 2, 3, ring(2, 3, 8, 7, 3, 4, 7, 6), Block(3, 4, 7, 6)}, // corners swapped
        {2, 4, 4, 10, 10, ring(3, 3, 10, 10, 5, 5, 8, 8), Block(5, 5, 8, 8)},
        {3, 5, 4, 15, 12, ring(4, 3, 15, 12, 7, 6, 12, 9), Block(7, 6, 12, 9)},
        {6, 4, 4, 16, 12, ring(1, 1, 18, 14, 7, 7, 12, 8), Block(7, 7, 12, 8)},
        {6, 0, 0, W, H, ring(0, 0, W - 1, H - 1, 3, 3, W - 4, H - 4), Block(3, 3, W - 4, H - 4)},
        {6, INT_MIN, INT_MIN, INT_MAX, INT_MAX, {}, Block(0, 0, W - 1, H - 1)},
        {1, INT_MIN, 2, INT_MAX, 5, ring(0, 2, W - 1, 4, 0, 3, W - 1, 3), Block(0, 3, W - 1, 3)},
        {3, 3, 3, 3, 9, {}, {}}, // empty
        {3, 2, 5, 8, 5, {}, {}}, // empty
    };
    Surface s(W, H);
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "width " << c.width << " (" << c.x1 << "," << c.y1 << ")-(" << c.x2 << ","
                                        << c.y2 << ")");
        s.Clear();
        s.canvas().SetPenWidth(c.width);
        s.canvas().Rectangle(c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(s.Painted(), c.frame);
        EXPECT_EQ(s.Pixels(kWhite), c.white);
        // Counting the remaining background shows that no pixel took a third colour, which the two
        // set comparisons alone would miss.
        EXPECT_EQ(s.Pixels(kBackground).size(), static_cast<std::size_t>(W * H) - c.frame.size() - c.white.size());
    }
}

TEST(RasterCanvasTest, FillCoversTheSurfaceAndNotTheRowPadding)
{
    Surface s(7, 5);
    // Fill takes the surface value as it is, without the red and blue swap applied to pen colours.
    s.canvas().Fill(0xFF102030u);
    EXPECT_EQ(s.Pixels(0xFF102030u), Block(0, 0, 6, 4));
    EXPECT_TRUE(s.GuardIntact());
    EXPECT_EQ(s.canvas().width(), 7);
    EXPECT_EQ(s.canvas().height(), 5);
}

TEST(RasterCanvasTest, SetSurfaceKeepsPenAndPosition)
{
    Surface second(10, 10);
    std::vector<std::uint32_t> scratch(100, kBackground);
    RasterCanvas canvas(scratch.data(), 10, 10, 10);
    canvas.SetPenColor(kPen);
    canvas.SetPenWidth(3);
    canvas.MoveTo(2, 5);
    second.Clear();
    // The row length is 10 pixels plus 3 of padding on each side, which must match the stride
    // inside Surface.
    canvas.SetSurface(&second.at(0, 0), 10, 10, 16);
    canvas.LineTo(7, 5);
    // The line starts at (2, 5), set while the canvas still drew on the scratch buffer. Width 3
    // extends columns 2 to 7 to 1 to 8 and row 5 to rows 4 to 6.
    EXPECT_EQ(second.Painted(), Block(1, 4, 8, 6));
    EXPECT_TRUE(second.GuardIntact());
}

TEST(RasterCanvasTest, SurfaceWithoutPixelsIgnoresDrawing)
{
    // There is no memory behind this canvas, so touching a single pixel would crash the test.
    RasterCanvas canvas(nullptr, 0, 0, 0);
    canvas.MoveTo(-5, -5);
    canvas.LineTo(5, 5);
    canvas.Rectangle(0, 0, 5, 5);
    canvas.Fill(0);
    EXPECT_EQ(canvas.width(), 0);
    EXPECT_EQ(canvas.height(), 0);
}

} // namespace
} // namespace fazorys
