#pragma once

#include "model/ac_quantities.h"
#include "model/angle_markers.h"
#include "model/vector_table.h"
#include "view/canvas.h"
#include "view/diagram/labels.h"
#include "view/diagram/pen_table.h"
#include "view/diagram/phase_turn.h"
#include "view/phase_view.h"

#include <optional>
#include <string>
#include <vector>

namespace fazorys {

// What a diagram repaint reads besides the table. The scale texts are kept as
// typed; a repaint converts each when the first phasor of its kind is drawn.
struct DiagramSettings
{
    int width = 1128; // of the surface `w`
    int height = 743;
    bool grid = false; // CheckSiatka
    bool axes = false; // CheckOs
    int gridStep = 40;
    int plotMargin = kPlotMargin;
    std::string scaleU = "1"; // skalau, volts per division
    std::string scaleI = "1"; // skalai, amperes per division
    std::string decimalSeparator = ".";
    bool labels = false;                   // each phasor's name beside its arrow
    bool labelValues = false;              // labels read "name = magnitude∠angle°" (and are drawn)
    std::vector<AngleMarker> angleMarkers; // drawn for the pairs found among the active phasors
    CharacterWords characterWords;         // the markers' "(ind.)" and "(poj.)" in the language in force
    // Device pixels per logical pixel of a raster surface (1 to 4): the canvas
    // is ScaledPixels(width) x ScaledPixels(height) and every position, length
    // and pen is scaled (ScaledCanvas). The grid step, the scales and the
    // margin stay logical; vector surfaces draw at 1.
    double pixelRatio = 1;
    PhaseView phase; // the instant shown, a view only
    // Whether the magnitudes are peak or RMS values: the diagram and the
    // listing stay as they are; the waveforms' crests and the power follow.
    PhasorValues values = PhasorValues::Peak;

    bool operator==(const DiagramSettings &) const = default;
};

// The diagram geometry a repaint sets before it draws anything.
struct DiagramGeometry
{
    int width = 0, height = 0, centerX = 0, centerY = 0, margin = 0, gridStep = 0;
};

inline constexpr int arrowLength = 15;
inline constexpr int arrowHalfWidth = 3;

// A phasor's arrow on the surface, in exact pixel values, which may lie far
// beyond the 32-bit range.
struct ArrowEnds
{
    Extended startX, startY, tipX, tipY;
};

// Where the arrow of `record` starts and ends with `scale` (not zero) and
// `gridStep` around the centre (centerX, centerY): the four offsets
// R(((1 / scale) * value) * gridStep) of the start and of the phasor, each
// rounded ties to even, the vertical ones turned upwards.
ArrowEnds PhasorArrowEnds(const VectorRecord &record, double scale, int gridStep, int centerX, int centerY);
// The same arrow turned by `turn` about the centre: the start and the phasor
// are turned (TurnPoint) before they are scaled and rounded, so a chain turns
// as one piece. The turn of 0 degrees gives the arrow above.
ArrowEnds PhasorArrowEnds(const VectorRecord &record, double scale, int gridStep, int centerX, int centerY,
                          const PhaseTurn &turn);

// The dashes of a phasor's rise at an instant: a line from its tip (tipX,
// tipY) across to the vertical axis at axisX, 1 pixel wide in `color`, as
// dashes of 4 pixels 4 apart counted from the axis. Only the part on a
// surface of width x height is drawn.
void DrawRiseDashes(Canvas &canvas, PenColor color, Extended tipX, Extended tipY, int axisX, int width, int height);

// Where the corner text of the instant goes: its box's top-left corner.
inline constexpr int kPhaseTextX = 8;
inline constexpr int kPhaseTextY = 6;

// The two scales of one repaint. A text is converted when the first phasor of
// its kind asks for it and kept for the phasors after it; a text that does not
// convert is converted (and fails) again at every asking, so each phasor of
// its kind raises the same error as a conversion of its own would.
class DiagramScales
{
public:
    explicit DiagramScales(const DiagramSettings &settings);

    // The scale of the record's kind: `scaleU` for a voltage, `scaleI`
    // otherwise. Throws what TextToDouble throws for that text.
    double ScaleFor(const VectorRecord &record);

private:
    const DiagramSettings &m_settings;
    bool m_haveU = false, m_haveI = false;
    double m_u = 0, m_i = 0;
};

// Draws one diagram on a canvas that already has the settings' size, in
// logical pixels.
class DiagramPainter
{
public:
    DiagramPainter(Canvas &canvas, const DiagramSettings &settings);

    const DiagramGeometry &geometry() const { return m_geometry; }

    void SelectDiagramPen(int index);
    void DrawDiagramGrid();
    void DrawDiagramAxes();
    // One active phasor with its arrowhead, turned by the instant when the
    // settings show one (with the dashes of its rise when it starts at the
    // centre). Throws when its scale text does not convert, overflows or is
    // zero (the texts are read as the settings hold them when the painter is
    // made).
    void DrawVectorArrow(const VectorRecord &record);
    // The corner text of the instant, when the settings show one.
    void DrawPhaseText();

    // The arrows drawn so far, for their labels.
    const std::vector<ArrowOnSurface> &arrows() const { return m_arrows; }
    // The lines drawn so far besides the shafts, on the surface, that the
    // angle markers' labels keep off: each arrowhead's outline and the rises
    // of an instant. Kept only when the settings have angle markers.
    const std::vector<SurfaceSegment> &marks() const { return m_marks; }
    // The box of the instant's corner text, when the settings show one.
    std::optional<LabelBox> PhaseTextBox() const;

private:
    Canvas &m_canvas;
    const DiagramSettings &m_settings;
    DiagramGeometry m_geometry;
    DiagramScales m_scales;
    PhaseTurn m_turn; // of the instant shown; 0 degrees when none is
    std::vector<ArrowOnSurface> m_arrows;
    std::vector<SurfaceSegment> m_marks;
};

// The whole repaint: frame, grid and axes as switched on, then every active
// phasor in slot order with its three listing lines appended right after its
// arrow. `listing` is emptied first; an error stops the repaint and leaves the
// lines of the lower slots.
void RedrawDiagram(const VectorTable &table, const DiagramSettings &settings, Canvas &canvas,
                   std::vector<std::string> &listing);

// What a repaint does besides its pixels and its listing: the scale of every
// active phasor's kind is read, in slot order, and the error RedrawDiagram
// would stop at is thrown at the same phasor. Each text is converted at most
// once.
void CheckDiagramScales(const VectorTable &table, const DiagramSettings &settings);

// Repaints whose pixels and listing nobody sees until the last one, as in the
// replay of a log: each Repaint keeps the table and has every other effect of
// RedrawDiagram (CheckDiagramScales), and the listing and the picture of the
// last one are formed once, when asked for, by RedrawDiagram itself (a
// repaint depends on nothing but the table and the settings). The settings
// are referred to, not copied: change them only before a Repaint.
class DeferredDiagram
{
public:
    explicit DeferredDiagram(const DiagramSettings &settings);

    // Throws what RedrawDiagram would throw for `table`.
    void Repaint(const VectorTable &table);

    // The listing the last repaint leaves: the lines of the phasors drawn
    // before the one it stopped at, if it stopped.
    std::vector<std::string> Listing() const;

    // The picture of the last repaint (as far as it got).
    void Draw(Canvas &canvas) const;
    // The same picture at `pixelRatio` on a raster surface of the scaled size;
    // with `listing`, the listing Listing() gives, formed by the same pass.
    void Draw(Canvas &canvas, double pixelRatio, std::vector<std::string> *listing = nullptr) const;

    // The table the last repaint kept; its stamps change whenever a repaint
    // copies a changed record into it.
    const VectorTable &Painted() const { return m_painted.table(); }

private:
    const DiagramSettings &m_settings;
    TableCopy m_painted; // only the records a line changed are copied
};

// A phasor's label with its value: "U1 = 5.00∠53.13°", the numbers as the
// listing writes them; empty for an empty name.
std::string ValueLabel(const VectorRecord &record, const std::string &decimalSeparator);

// What a screen reader says of the diagram: each phasor with its value as the
// listing writes it ("U1= (3,00,4,00) 5,00* e^j 53,13"), one after another,
// "; " between them; empty for an empty listing.
std::string DiagramDescription(const std::vector<std::string> &listing);

// The three listing lines of one phasor.
void AppendListingLines(const VectorRecord &record, const std::string &decimalSeparator,
                        std::vector<std::string> &listing);

} // namespace fazorys
