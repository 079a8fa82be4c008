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

LazyRasterCanvas::LazyRasterCanvas(std::uint32_t* bits, int width, int height, std::ptrdiff_t stridePixels)
    : raster_(nullptr, 0, 0, 0)
{
    SetSurface(bits, width, height, stridePixels);
}

void LazyRasterCanvas::SetSurface(std::uint32_t* bits, int width, int height, std::ptrdiff_t stridePixels)
{
    const bool usable = bits != nullptr && width > 0 && height > 0;
    const bool sameSize = usable && bits_ != nullptr && width == width_ && height == height_;
    raster_.SetSurface(bits, width, height, stridePixels);
    bits_ = usable ? bits : nullptr;
    width_ = usable ? width : 0;
    height_ = usable ? height : 0;
    stride_ = usable ? stridePixels : 0;
    if (!sameSize)
        Reset();
}

void LazyRasterCanvas::Reset()
{
    runs_.clear();
    if (height_ > 0)
        runs_.push_back({0, height_ - 1, kWritten});
    std::fill(users_.begin(), users_.end(), 0);
}

void LazyRasterCanvas::SetPenColor(PenColor color)
{
    penArgb_ = RasterCanvas::ArgbOf(color);
    raster_.SetPenColor(color);
}

void LazyRasterCanvas::SetPenWidth(int width)
{
    penWidth_ = std::max(width, 1);
    raster_.SetPenWidth(width);
}

void LazyRasterCanvas::MoveTo(int x, int y)
{
    curX_ = x;
    curY_ = y;
    raster_.MoveTo(x, y);
}

void LazyRasterCanvas::LineTo(int x, int y)
{
    const std::int64_t x0 = curX_;
    const std::int64_t y0 = curY_;
    curX_ = x;
    curY_ = y;
    if (bits_ == nullptr || (x0 == x && y0 == y)) {
        raster_.MoveTo(x, y);
        return;
    }
    if (penWidth_ == 1 && (x0 == x || y0 == y)) {
        // A 1-pixel axis-parallel line is the block of its pixels: the start
        // up to, not including, the end.
        if (x0 == x) {
            if (y > y0)
                Block(x0, y0, x0, y - std::int64_t{1}, penArgb_);
            else
                Block(x0, y + std::int64_t{1}, x0, y0, penArgb_);
        } else {
            if (x > x0)
                Block(x0, y0, x - std::int64_t{1}, y0, penArgb_);
            else
                Block(x + std::int64_t{1}, y0, x0, y0, penArgb_);
        }
        raster_.MoveTo(x, y);
        return;
    }
    // Any pixel of a line lies within -(w-1)/2 .. w/2 rows of its path.
    WriteRows(std::min<std::int64_t>(y0, y) - (penWidth_ - 1) / 2, std::max<std::int64_t>(y0, y) + penWidth_ / 2);
    raster_.LineTo(x, y);
}

void LazyRasterCanvas::PolylineTo(const CanvasPoint* points, std::size_t count)
{
    if (count == 0)
        return;
    if (bits_ != nullptr && !(runs_.size() == 1 && runs_[0].pattern == kWritten)) {
        std::int64_t top = curY_;
        std::int64_t bottom = curY_;
        for (std::size_t i = 0; i < count; ++i) {
            top = std::min<std::int64_t>(top, points[i].y);
            bottom = std::max<std::int64_t>(bottom, points[i].y);
        }
        WriteRows(top - (penWidth_ - 1) / 2, bottom + penWidth_ / 2);
    }
    raster_.PolylineTo(points, count);
    curX_ = points[count - 1].x;
    curY_ = points[count - 1].y;
}

void LazyRasterCanvas::Rectangle(int x1, int y1, int x2, int y2)
{
    if (bits_ == nullptr || x1 == x2 || y1 == y2)
        return;
    for (const RectangleBlock &b : RectangleBlocks(x1, y1, x2, y2, penWidth_))
        Block(b.x1, b.y1, b.x2, b.y2, b.outline ? penArgb_ : kWhite);
}

void LazyRasterCanvas::Fill(std::uint32_t argb)
{
    if (bits_ == nullptr)
        return;
    Reset();
    Block(0, 0, width_ - 1, height_ - 1, argb);
}

void LazyRasterCanvas::Flush()
{
    for (const Run& run : runs_)
        if (run.pattern != kWritten)
            WriteRun(run);
    Reset();
}

bool LazyRasterCanvas::HasPendingRows() const
{
    return std::any_of(runs_.begin(), runs_.end(), [](const Run& run) { return run.pattern != kWritten; });
}

std::size_t LazyRasterCanvas::RunOf(int row) const
{
    const auto after = std::upper_bound(runs_.begin(), runs_.end(), row,
                                        [](int r, const Run& run) { return r < run.first; });
    return static_cast<std::size_t>(after - runs_.begin()) - 1;
}

void LazyRasterCanvas::SplitAt(int row)
{
    const std::size_t i = RunOf(row);
    Run& run = runs_[i];
    if (run.first == row)
        return;
    const Run tail{row, run.last, run.pattern};
    run.last = row - 1;
    if (tail.pattern != kWritten)
        ++users_[static_cast<std::size_t>(tail.pattern)];
    runs_.insert(runs_.begin() + static_cast<std::ptrdiff_t>(i) + 1, tail);
}

void LazyRasterCanvas::MergeRuns(std::size_t from, std::size_t to)
{
    // Only runs from-1 .. to+1 can have become equal neighbours.
    const std::size_t first = from > 0 ? from - 1 : 0;
    const std::size_t last = std::min(to + 1, runs_.size() - 1);
    std::size_t kept = first;
    for (std::size_t i = first + 1; i <= last; ++i) {
        if (runs_[i].pattern == runs_[kept].pattern) {
            runs_[kept].last = runs_[i].last;
            if (runs_[i].pattern != kWritten)
                --users_[static_cast<std::size_t>(runs_[i].pattern)];
        } else {
            runs_[++kept] = runs_[i];
        }
    }
    runs_.erase(runs_.begin() + static_cast<std::ptrdiff_t>(kept) + 1,
                runs_.begin() + static_cast<std::ptrdiff_t>(last) + 1);
}

int LazyRasterCanvas::NewPattern()
{
    std::size_t p = 0;
    while (p < users_.size() && users_[p] != 0)
        ++p;
    if (p == users_.size()) {
        patterns_.emplace_back();
        users_.push_back(0);
        counts_.push_back(0);
        rows_.push_back(0);
        becomes_.push_back(kUndecided);
    }
    patterns_[p].resize(static_cast<std::size_t>(width_));
    return static_cast<int>(p);
}

void LazyRasterCanvas::ReleasePattern(int pattern)
{
    --users_[static_cast<std::size_t>(pattern)];
}

void LazyRasterCanvas::WriteRun(const Run& run)
{
    const std::uint32_t* pattern = patterns_[static_cast<std::size_t>(run.pattern)].data();
    const std::size_t bytes = static_cast<std::size_t>(width_) * sizeof(std::uint32_t);
    for (std::int64_t row = run.first; row <= run.last; ++row)
        std::memcpy(bits_ + row * stride_, pattern, bytes);
}

void LazyRasterCanvas::WriteRows(std::int64_t y1, std::int64_t y2)
{
    y1 = std::max<std::int64_t>(y1, 0);
    y2 = std::min<std::int64_t>(y2, height_ - 1);
    if (bits_ == nullptr || y1 > y2)
        return;
    const int top = static_cast<int>(y1);
    const int bottom = static_cast<int>(y2);
    const Run& holder = runs_[RunOf(top)];
    if (holder.pattern == kWritten && holder.last >= bottom)
        return; // the usual case once a region has been drawn on
    if (top > 0)
        SplitAt(top);
    if (bottom + 1 < height_)
        SplitAt(bottom + 1);
    const std::size_t from = RunOf(top);
    std::size_t to = from;
    for (std::size_t i = from; i < runs_.size() && runs_[i].first <= bottom; ++i) {
        to = i;
        Run& run = runs_[i];
        if (run.pattern == kWritten)
            continue;
        WriteRun(run);
        ReleasePattern(run.pattern);
        run.pattern = kWritten;
    }
    MergeRuns(from, to);
}

void LazyRasterCanvas::Block(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
                             std::uint32_t argb)
{
    x1 = std::max<std::int64_t>(x1, 0);
    y1 = std::max<std::int64_t>(y1, 0);
    x2 = std::min<std::int64_t>(x2, width_ - 1);
    y2 = std::min<std::int64_t>(y2, height_ - 1);
    if (bits_ == nullptr || x1 > x2 || y1 > y2)
        return;
    const int top = static_cast<int>(y1);
    const int bottom = static_cast<int>(y2);
    const std::size_t count = static_cast<std::size_t>(x2 - x1 + 1);
    {
        // The usual grid line: exactly the rows of one run, whose template
        // is its own.
        const Run& run = runs_[RunOf(top)];
        if (run.first == top && run.last == bottom && run.pattern != kWritten &&
            users_[static_cast<std::size_t>(run.pattern)] == 1 && !(x1 == 0 && x2 == width_ - 1)) {
            std::fill_n(patterns_[static_cast<std::size_t>(run.pattern)].begin() + x1, count, argb);
            return;
        }
    }
    if (top > 0)
        SplitAt(top);
    if (bottom + 1 < height_)
        SplitAt(bottom + 1);
    const std::size_t from = RunOf(top);
    const std::size_t to = RunOf(bottom);

    if (x1 == 0 && x2 == width_ - 1) {
        // Whole rows: their content is known from here on, one colour.
        for (std::size_t i = from; i <= to; ++i)
            if (runs_[i].pattern != kWritten)
                ReleasePattern(runs_[i].pattern);
        const int pattern = NewPattern();
        std::fill(patterns_[static_cast<std::size_t>(pattern)].begin(),
                  patterns_[static_cast<std::size_t>(pattern)].end(), argb);
        users_[static_cast<std::size_t>(pattern)] = 1;
        runs_.erase(runs_.begin() + static_cast<std::ptrdiff_t>(from) + 1,
                    runs_.begin() + static_cast<std::ptrdiff_t>(to) + 1);
        runs_[from] = {top, bottom, pattern};
        return;
    }

    // How many of each template's runs, and rows, the block covers.
    for (std::size_t i = from; i <= to; ++i) {
        const int p = runs_[i].pattern;
        if (p != kWritten) {
            ++counts_[static_cast<std::size_t>(p)];
            rows_[static_cast<std::size_t>(p)] += runs_[i].last - runs_[i].first + 1;
        }
    }
    // What becomes of each template: changed where it is (every run that
    // uses it lies in the block), or its covered rows written, or a changed
    // copy for the covered runs.
    for (std::size_t i = from; i <= to; ++i) {
        Run& run = runs_[i];
        if (run.pattern != kWritten) {
            const auto p = static_cast<std::size_t>(run.pattern);
            if (becomes_[p] == kUndecided) {
                if (counts_[p] == users_[p]) {
                    std::fill_n(patterns_[p].begin() + x1, count, argb);
                    becomes_[p] = run.pattern;
                } else if (rows_[p] <= kMostRowsWrittenForABlock) {
                    becomes_[p] = kWritten;
                } else {
                    const int copy = NewPattern();
                    const auto c = static_cast<std::size_t>(copy);
                    patterns_[c] = patterns_[p];
                    std::fill_n(patterns_[c].begin() + x1, count, argb);
                    users_[c] = counts_[p];
                    users_[p] -= counts_[p];
                    becomes_[p] = copy;
                }
            }
            if (becomes_[p] == kWritten) {
                WriteRun(run);
                ReleasePattern(run.pattern);
                run.pattern = kWritten;
            } else {
                run.pattern = becomes_[p];
            }
        }
        if (run.pattern == kWritten) {
            for (std::int64_t row = run.first; row <= run.last; ++row)
                std::fill_n(bits_ + row * stride_ + x1, count, argb);
        }
    }
    std::fill(counts_.begin(), counts_.end(), 0);
    std::fill(rows_.begin(), rows_.end(), 0);
    std::fill(becomes_.begin(), becomes_.end(), kUndecided);
    MergeRuns(from, to);
}

} // namespace fazorys
