#pragma once

#include "view/canvas.h"
#include "view/raster/raster_canvas.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace fazorys {

// A RasterCanvas that writes rows only when it must, so a repaint costs little
// more than one pass over the surface.
//
// A block that covers whole rows (Fill, the inside and the top and bottom
// bands of a Rectangle as wide as the surface) makes those rows "pending":
// their content is a template row shared by the run. Further blocks and
// axis-parallel 1-pixel lines that land on pending rows (the frame's side
// bands, grid lines) change the template, not the rows. A row is written from
// its template when any other primitive may reach it (just before that
// primitive is drawn), and at Flush.
//
// After Flush the buffer holds exactly what a RasterCanvas given the same
// calls holds; before it, pending rows still hold their old pixels. The pixel
// rules are those of RasterCanvas, which draws everything that is not a block.
class LazyRasterCanvas final : public Canvas
{
public:
    LazyRasterCanvas(std::uint32_t *bits, int width, int height, std::ptrdiff_t stridePixels);

    // Points the canvas at a buffer, keeping pen and current position. A
    // buffer of the same size is taken to hold the same pixels (a detached
    // copy of the old one), so pending rows stay pending; another size makes
    // every row written.
    void SetSurface(std::uint32_t *bits, int width, int height, std::ptrdiff_t stridePixels);

    void SetPenColor(PenColor color) override;
    // As RasterCanvas::SetRgbaBytes, before the first pen is chosen.
    void SetRgbaBytes(bool on) { m_raster.SetRgbaBytes(on); }
    void SetPenWidth(int width) override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void Rectangle(int x1, int y1, int x2, int y2) override;
    void PolylineTo(const CanvasPoint *points, std::size_t count) override;

    // Sets every pixel of the surface to `argb` (all rows pending).
    void Fill(std::uint32_t argb);

    // Writes every pending row.
    void Flush();

    // Whether some row still waits for its pixels.
    bool HasPendingRows() const;

private:
    static constexpr int kWritten = -1;
    // Rows first..last (inclusive) share a template, or are written.
    struct Run
    {
        int first;
        int last;
        int pattern; // index into m_patterns, or kWritten
    };

    void Reset();
    // Paints the clipped block of columns [x1, x2] by rows [y1, y2].
    void Block(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, std::uint32_t argb);
    // Writes every pending row of y1..y2 (clipped) from its template.
    void WriteRows(std::int64_t y1, std::int64_t y2);
    // Makes a run start at `row` (0 < row < height), splitting the one across it.
    void SplitAt(int row);
    // The run holding `row`.
    std::size_t RunOf(int row) const;
    // Joins equal neighbours around runs from..to.
    void MergeRuns(std::size_t from, std::size_t to);
    int NewPattern();
    void ReleasePattern(int pattern);
    void WriteRun(const Run &run);

    RasterCanvas m_raster;
    std::uint32_t *m_bits = nullptr;
    int m_width = 0;
    int m_height = 0;
    std::ptrdiff_t m_stride = 0;

    std::uint32_t m_penArgb = 0xFF000000u;
    int m_penWidth = 1;
    int m_curX = 0;
    int m_curY = 0;

    std::vector<Run> m_runs; // in row order, covering 0..height-1
    std::vector<std::vector<std::uint32_t>> m_patterns;
    std::vector<int> m_users; // runs per pattern; 0 = free
    // Scratch for Block, per template: runs and rows it covers, and what the
    // template becomes.
    static constexpr int kUndecided = -2;
    std::vector<int> m_counts;
    std::vector<std::int64_t> m_rows;
    std::vector<int> m_becomes;
};

} // namespace fazorys
