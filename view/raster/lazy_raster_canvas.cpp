/*
 * Puts off writing rows: the surface is divided into consecutive runs of rows, each either already
 * written or pending with a one-row template that several runs can share. Blocks (fills,
 * rectangles, thin axis-parallel lines) change templates where they can; for other lines the rows
 * are written first and the plain rasterizer draws on them. Flush writes what is still pending, so
 * the surface must not be read before it. Between calls the runs cover the rows in order without
 * gaps and neighbours differ in template, while user counts tell which templates are shared or
 * free.
 */
#include "view/raster/lazy_raster_canvas.h"

#include <algorithm>
#include <cstring>

namespace fazorys {

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFFFFu;

// A shared template that a block changes only for a few of its rows: those
// rows are written (they will be at Flush anyway) rather than the template
// copied.
constexpr std::int64_t kMostRowsWrittenForABlock = 8;

} // namespace

LazyRasterCanvas::LazyRasterCanvas(std::uint32_t *bits, int width, int height, std::ptrdiff_t stridePixels)
    : m_raster(nullptr, 0, 0, 0)
{
    SetSurface(bits, width, height, stridePixels);
}

void LazyRasterCanvas::SetSurface(std::uint32_t *bits, int width, int height, std::ptrdiff_t stridePixels)
{
    const bool usable = bits != nullptr && width > 0 && height > 0;
    // Compared before the members change. At the same size the pending runs carry over to the new
    // buffer, whose other rows must hold the same pixels or be drawn over; at another size the
    // pending rows are dropped unwritten.
    const bool sameSize = usable && m_bits != nullptr && width == m_width && height == m_height;
    m_raster.SetSurface(bits, width, height, stridePixels);
    m_bits = usable ? bits : nullptr;
    m_width = usable ? width : 0;
    m_height = usable ? height : 0;
    m_stride = usable ? stridePixels : 0;
    if (!sameSize)
        Reset();
}

// Forgets pending rows without writing them and marks the surface as one written run. With no
// users left, the templates' storage is free for NewPattern to hand out again.
void LazyRasterCanvas::Reset()
{
    m_runs.clear();
    if (m_height > 0)
        m_runs.push_back({0, m_height - 1, kWritten});
    std::fill(m_users.begin(), m_users.end(), 0);
}

void LazyRasterCanvas::SetPenColor(PenColor color)
{
    m_penArgb = m_raster.PixelOf(color);
    m_raster.SetPenColor(color);
}

void LazyRasterCanvas::SetPenWidth(int width)
{
    m_penWidth = std::max(width, 1);
    m_raster.SetPenWidth(width);
}

void LazyRasterCanvas::MoveTo(int x, int y)
{
    m_curX = x;
    m_curY = y;
    m_raster.MoveTo(x, y);
}

void LazyRasterCanvas::LineTo(int x, int y)
{
    const std::int64_t x0 = m_curX;
    const std::int64_t y0 = m_curY;
    m_curX = x;
    m_curY = y;
    if (m_bits == nullptr || (x0 == x && y0 == y)) {
        m_raster.MoveTo(x, y);
        return;
    }
    if (m_penWidth == 1 && (x0 == x || y0 == y)) {
        // A 1-pixel axis-parallel line is the block of its pixels: the start
        // up to, not including, the end.
        if (x0 == x) {
            // From (5, 2) to (5, 6) this fills rows 2 to 5; the other way round, rows 3 to 6, so
            // the end pixel stays out both times.
            if (y > y0)
                Block(x0, y0, x0, y - std::int64_t{1}, m_penArgb);
            else
                Block(x0, y + std::int64_t{1}, x0, y0, m_penArgb);
        } else {
            if (x > x0)
                Block(x0, y0, x - std::int64_t{1}, y0, m_penArgb);
            else
                Block(x + std::int64_t{1}, y0, x0, y0, m_penArgb);
        }
        // The rasterizer did not draw this line and must still learn where the next one starts.
        m_raster.MoveTo(x, y);
        return;
    }
    // Any pixel of a line lies within -(w-1)/2 .. w/2 rows of its path.
    WriteRows(std::min<std::int64_t>(y0, y) - (m_penWidth - 1) / 2, std::max<std::int64_t>(y0, y) + m_penWidth / 2);
    m_raster.LineTo(x, y);
}

void LazyRasterCanvas::PolylineTo(const CanvasPoint *points, std::size_t count)
{
    if (count == 0)
        return;
    if (m_bits != nullptr && !(m_runs.size() == 1 && m_runs[0].pattern == kWritten)) {
        std::int64_t top = m_curY;
        std::int64_t bottom = m_curY;
        for (std::size_t i = 0; i < count; ++i) {
            top = std::min<std::int64_t>(top, points[i].y);
            bottom = std::max<std::int64_t>(bottom, points[i].y);
        }
        WriteRows(top - (m_penWidth - 1) / 2, bottom + m_penWidth / 2);
    }
    m_raster.PolylineTo(points, count);
    m_curX = points[count - 1].x;
    m_curY = points[count - 1].y;
}

void LazyRasterCanvas::Rectangle(int x1, int y1, int x2, int y2)
{
    if (m_bits == nullptr || x1 == x2 || y1 == y2)
        return;
    for (const RectangleBlock &b : RectangleBlocks(x1, y1, x2, y2, m_penWidth))
        Block(b.x1, b.y1, b.x2, b.y2, b.outline ? m_penArgb : kWhite);
}

void LazyRasterCanvas::Fill(std::uint32_t argb)
{
    if (m_bits == nullptr)
        return;
    // The fill covers all rows, so pending ones can be dropped; Block then records the colour as
    // one template and writes no pixels.
    Reset();
    Block(0, 0, m_width - 1, m_height - 1, argb);
}

void LazyRasterCanvas::Flush()
{
    for (const Run &run : m_runs)
        if (run.pattern != kWritten)
            WriteRun(run);
    Reset();
}

bool LazyRasterCanvas::HasPendingRows() const
{
    return std::any_of(m_runs.begin(), m_runs.end(), [](const Run &run) { return run.pattern != kWritten; });
}

// Finds the first run that starts after `row` and steps back one. With runs starting at 0, 10 and
// 20, row 15 gives index 1. The row must not be negative, as the first run starts at 0.
std::size_t LazyRasterCanvas::RunOf(int row) const
{
    const auto after =
        std::upper_bound(m_runs.begin(), m_runs.end(), row, [](int r, const Run &run) { return r < run.first; });
    return static_cast<std::size_t>(after - m_runs.begin()) - 1;
}

// Makes `row` the start of a run: 0 to 9 split at 4 becomes 0 to 3 and 4 to 9. Both halves use the
// same template, so its count goes up. The insertion shifts later indexes and may invalidate
// references to runs.
void LazyRasterCanvas::SplitAt(int row)
{
    const std::size_t i = RunOf(row);
    Run &run = m_runs[i];
    if (run.first == row)
        return;
    const Run tail{row, run.last, run.pattern};
    run.last = row - 1;
    if (tail.pattern != kWritten)
        ++m_users[static_cast<std::size_t>(tail.pattern)];
    m_runs.insert(m_runs.begin() + static_cast<std::ptrdiff_t>(i) + 1, tail);
}

// Joins neighbours that have the same template after splits and changes, moving the survivors down
// in place; a run absorbed gives back its use. PolylineTo's test for a single written run relies
// on this.
void LazyRasterCanvas::MergeRuns(std::size_t from, std::size_t to)
{
    // Only runs from-1 .. to+1 can have become equal neighbours.
    const std::size_t first = from > 0 ? from - 1 : 0;
    const std::size_t last = std::min(to + 1, m_runs.size() - 1);
    std::size_t kept = first;
    for (std::size_t i = first + 1; i <= last; ++i) {
        if (m_runs[i].pattern == m_runs[kept].pattern) {
            m_runs[kept].last = m_runs[i].last;
            if (m_runs[i].pattern != kWritten)
                --m_users[static_cast<std::size_t>(m_runs[i].pattern)];
        } else {
            m_runs[++kept] = m_runs[i];
        }
    }
    m_runs.erase(m_runs.begin() + static_cast<std::ptrdiff_t>(kept) + 1,
                 m_runs.begin() + static_cast<std::ptrdiff_t>(last) + 1);
}

// Hands out the first template without users, or a new one with its entries in the parallel
// arrays. Its count is still 0 and its pixels may be left from earlier use: the caller must fill
// it and set the count before asking for another.
int LazyRasterCanvas::NewPattern()
{
    std::size_t p = 0;
    while (p < m_users.size() && m_users[p] != 0)
        ++p;
    if (p == m_users.size()) {
        m_patterns.emplace_back();
        m_users.push_back(0);
        m_counts.push_back(0);
        m_rows.push_back(0);
        m_becomes.push_back(kUndecided);
    }
    m_patterns[p].resize(static_cast<std::size_t>(m_width));
    return static_cast<int>(p);
}

void LazyRasterCanvas::ReleasePattern(int pattern)
{
    --m_users[static_cast<std::size_t>(pattern)];
}

void LazyRasterCanvas::WriteRun(const Run &run)
{
    const std::uint32_t *pattern = m_patterns[static_cast<std::size_t>(run.pattern)].data();
    const std::size_t bytes = static_cast<std::size_t>(m_width) * sizeof(std::uint32_t);
    std::uint32_t *first = m_bits + run.first * m_stride;
    std::memcpy(first, pattern, bytes);
    const auto rows = static_cast<std::size_t>(run.last - run.first + 1);
    if (m_stride == m_width) {
        // The rows lie one after another: each copy doubles the rows written,
        // so a run costs a few large copies rather than one small copy a row
        // (each a call out of WebAssembly in the page).
        std::size_t written = 1;
        while (written < rows) {
            // For 10 rows the written count goes 1, 2, 4, 8, 10; the minimum stops the last copy
            // at the run's end, and source and target never overlap.
            const std::size_t count = std::min(written, rows - written);
            std::memcpy(first + written * bytes / sizeof(std::uint32_t), first, count * bytes);
            written += count;
        }
        return;
    }
    for (std::size_t row = 1; row < rows; ++row)
        std::memcpy(first + static_cast<std::ptrdiff_t>(row) * m_stride, pattern, bytes);
}

// Gives the rows, clipped to the surface, their real pixels so that the rasterizer can draw on
// them. Left pending, they would later be overwritten by their template, losing the line.
void LazyRasterCanvas::WriteRows(std::int64_t y1, std::int64_t y2)
{
    y1 = std::max<std::int64_t>(y1, 0);
    y2 = std::min<std::int64_t>(y2, m_height - 1);
    if (m_bits == nullptr || y1 > y2)
        return;
    const int top = static_cast<int>(y1);
    const int bottom = static_cast<int>(y2);
    const Run &holder = m_runs[RunOf(top)];
    if (holder.pattern == kWritten && holder.last >= bottom)
        return; // the usual case once a region has been drawn on
    if (top > 0)
        SplitAt(top);
    // Past the last row there is nothing to split off; trying it would add an empty run.
    if (bottom + 1 < m_height)
        SplitAt(bottom + 1);
    const std::size_t from = RunOf(top);
    std::size_t to = from;
    for (std::size_t i = from; i < m_runs.size() && m_runs[i].first <= bottom; ++i) {
        to = i;
        Run &run = m_runs[i];
        if (run.pattern == kWritten)
            continue;
        WriteRun(run);
        ReleasePattern(run.pattern);
        run.pattern = kWritten;
    }
    MergeRuns(from, to);
}

// Paints one colour over columns x1 to x2 and rows y1 to y2, ends included, after clipping.
// Pending rows are mostly changed through their templates, at the cost of one row however tall the
// run; rows already written are painted directly.
void LazyRasterCanvas::Block(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, std::uint32_t argb)
{
    x1 = std::max<std::int64_t>(x1, 0);
    y1 = std::max<std::int64_t>(y1, 0);
    x2 = std::min<std::int64_t>(x2, m_width - 1);
    y2 = std::min<std::int64_t>(y2, m_height - 1);
    if (m_bits == nullptr || x1 > x2 || y1 > y2)
        return;
    const int top = static_cast<int>(y1);
    const int bottom = static_cast<int>(y2);
    const std::size_t count = static_cast<std::size_t>(x2 - x1 + 1);
    {
        // The usual grid line: exactly the rows of one run, whose template
        // is its own.
        const Run &run = m_runs[RunOf(top)];
        // No run changes its bounds or template number here, so neither a split nor a merge is
        // needed.
        if (run.first == top && run.last == bottom && run.pattern != kWritten &&
            m_users[static_cast<std::size_t>(run.pattern)] == 1 && !(x1 == 0 && x2 == m_width - 1)) {
            std::fill_n(m_patterns[static_cast<std::size_t>(run.pattern)].begin() + x1, count, argb);
            return;
        }
    }
    if (top > 0)
        SplitAt(top);
    if (bottom + 1 < m_height)
        SplitAt(bottom + 1);
    const std::size_t from = RunOf(top);
    const std::size_t to = RunOf(bottom);

    if (x1 == 0 && x2 == m_width - 1) {
        // Whole rows: their content is known from here on, one colour.
        for (std::size_t i = from; i <= to; ++i)
            if (m_runs[i].pattern != kWritten)
                ReleasePattern(m_runs[i].pattern);
        const int pattern = NewPattern();
        std::fill(m_patterns[static_cast<std::size_t>(pattern)].begin(),
                  m_patterns[static_cast<std::size_t>(pattern)].end(), argb);
        m_users[static_cast<std::size_t>(pattern)] = 1;
        m_runs.erase(m_runs.begin() + static_cast<std::ptrdiff_t>(from) + 1,
                     m_runs.begin() + static_cast<std::ptrdiff_t>(to) + 1);
        // A fresh template differs from those of both neighbours, so no merge is needed.
        m_runs[from] = {top, bottom, pattern};
        return;
    }

    // How many of each template's runs, and rows, the block covers.
    for (std::size_t i = from; i <= to; ++i) {
        const int p = m_runs[i].pattern;
        if (p != kWritten) {
            ++m_counts[static_cast<std::size_t>(p)];
            m_rows[static_cast<std::size_t>(p)] += m_runs[i].last - m_runs[i].first + 1;
        }
    }
    // What becomes of each template: changed where it is (every run that
    // uses it lies in the block), or its covered rows written, or a changed
    // copy for the covered runs.
    for (std::size_t i = from; i <= to; ++i) {
        Run &run = m_runs[i];
        if (run.pattern != kWritten) {
            const auto p = static_cast<std::size_t>(run.pattern);
            // Decided once, at the template's first covered run; later runs follow the noted
            // result, so the counts changed below are not compared again.
            if (m_becomes[p] == kUndecided) {
                // Say a template has 5 runs and the block covers 3. If those hold 3 rows in all,
                // they are written; if 60, a copy takes the 3 runs and the original keeps 2.
                if (m_counts[p] == m_users[p]) {
                    std::fill_n(m_patterns[p].begin() + x1, count, argb);
                    m_becomes[p] = run.pattern;
                } else if (m_rows[p] <= kMostRowsWrittenForABlock) {
                    m_becomes[p] = kWritten;
                } else {
                    const int copy = NewPattern();
                    const auto c = static_cast<std::size_t>(copy);
                    m_patterns[c] = m_patterns[p];
                    std::fill_n(m_patterns[c].begin() + x1, count, argb);
                    m_users[c] = m_counts[p];
                    m_users[p] -= m_counts[p];
                    m_becomes[p] = copy;
                }
            }
            if (m_becomes[p] == kWritten) {
                WriteRun(run);
                ReleasePattern(run.pattern);
                run.pattern = kWritten;
            } else {
                run.pattern = m_becomes[p];
            }
        }
        // Also reached by runs written just above: the template's pixels come first, then the
        // block over them.
        if (run.pattern == kWritten) {
            for (std::int64_t row = run.first; row <= run.last; ++row)
                std::fill_n(m_bits + row * m_stride + x1, count, argb);
        }
    }
    // Cleared for the next call; the returns above leave before touching these.
    std::fill(m_counts.begin(), m_counts.end(), 0);
    std::fill(m_rows.begin(), m_rows.end(), 0);
    std::fill(m_becomes.begin(), m_becomes.end(), kUndecided);
    MergeRuns(from, to);
}

} // namespace fazorys
