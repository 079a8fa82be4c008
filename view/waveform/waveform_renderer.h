#pragma once

#include "extended/extended.h"
#include "model/ac_quantities.h"
#include "model/vector_table.h"
#include "view/canvas.h"
#include "view/diagram/labels.h"
#include "view/diagram/pen_table.h"
#include "view/phase_view.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fazorys {

struct DiagramSettings;

// What a waveform repaint reads besides the table. The grid step and the
// scales are kept as typed and converted afresh at every use.
struct WaveformSettings
{
    int width = 942; // of the surface `ws`
    int height = 822;
    std::string gridStepText = "40"; // the grid step box, read as the box reads it
    int plotMargin = kPlotMargin;
    std::string scaleU = "1"; // volts per division
    std::string scaleI = "1"; // amperes per division
    std::string decimalSeparator = ".";
    bool labels = false;   // each phasor's name beside its curve's first maximum
    double pixelRatio = 1; // of a raster surface, as DiagramSettings::pixelRatio
    PhaseView phase;       // the instant shown: the cursor and a disc on each curve
    // With RMS values a curve's crest is the square root of 2 times its
    // phasor's magnitude (the scale unchanged), and the corner says so.
    PhasorValues values = PhasorValues::Peak;
};

// The corner text of a picture of RMS values, and its box's top right
// corner's distance from the surface's top right corner.
inline constexpr std::string_view kRmsCornerText = "RMS";
inline constexpr int kRmsCornerX = 8;
inline constexpr int kRmsCornerY = 6;

// The waveforms drawn with the diagram's panel: its scales, decimal separator,
// margin and labels, and the grid step as its box holds it, at the default
// size until the caller sets its own.
WaveformSettings WaveformSettingsFrom(const DiagramSettings &panel, std::string gridStepText);

// Where a curve's name goes: beside its first maximum in the period.
struct WaveformPeak
{
    Extended x, y;
    std::string name;
    PenColor color;
};

// A curve's value at the instant shown: the centre of its disc on the
// cursor, in surface pixels.
struct WaveformInstant
{
    Extended x, y;
    PenColor color;
};

// The marks of the instant on the waveforms.
inline constexpr PenColor kInstantCursorColor = 0x00808080; // grey
inline constexpr int kInstantDiscRadius = 3;

// The waveform geometry a repaint sets before it draws anything: the time
// axis runs at axisY, a period starts at axisX and spans periodLength pixels.
struct WaveformGeometry
{
    int width = 0, height = 0, margin = 0, axisX = 0, axisY = 0;
    long long periodLength = 0;
};

// Draws one period of every active phasor as a time waveform on a canvas that
// already has the settings' size.
class WaveformPainter
{
public:
    WaveformPainter(Canvas &canvas, const WaveformSettings &settings);

    const WaveformGeometry &geometry() const { return m_geometry; }

    void SelectWaveformPen(int index);
    // Grid lines, the cursor of the instant when the settings show one, the
    // time axis with its arrow and thirteen ticks (every 30 degrees), then the
    // value axis with its arrow.
    void DrawWaveformGrid();
    // One period of one phasor from its magnitude and angle alone. Throws when
    // the scale of its kind does not convert, overflows or is zero.
    void DrawWaveform(const VectorRecord &record);
    // A disc on each curve drawn so far at its value at the instant shown
    // (nothing when none is).
    void DrawInstantDiscs();

    // Where the instant's cursor stands: axisX + R(θ / 360 * periodLength),
    // θ in [0, 360).
    Extended InstantX() const;
    // The value of every curve drawn so far at the instant shown, in slot
    // order; empty when no instant is shown.
    const std::vector<WaveformInstant> &instants() const { return m_instants; }

    // The first maximum of every curve drawn so far, when the settings ask
    // for names.
    const std::vector<WaveformPeak> &peaks() const { return m_peaks; }

private:
    Canvas &m_canvas;
    const WaveformSettings &m_settings;
    WaveformGeometry m_geometry;
    std::vector<WaveformPeak> m_peaks;
    std::vector<WaveformInstant> m_instants;
};

// Each curve's name above its peak (or below, or beside it), inside the
// surface and kept off the other names as the diagram's labels are.
std::vector<PlacedLabel> PlaceWaveformLabels(const std::vector<WaveformPeak> &peaks, int width, int height);

// The corner text's label on a surface `width` wide, for RMS values; nothing
// for peak values.
std::optional<PlacedLabel> ValuesCornerLabel(PhasorValues values, int width);

// The whole repaint: frame, grid and axes (always), then every active phasor
// in slot order, then the names and the corner text of RMS values. An error stops the repaint; what was drawn stays.
void RedrawWaveforms(const VectorTable &table, const WaveformSettings &settings, Canvas &canvas);

} // namespace fazorys
