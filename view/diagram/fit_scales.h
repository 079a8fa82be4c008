#pragma once

#include "model/vector_table.h"
#include "view/diagram/diagram_renderer.h"
#include "view/waveform/waveform_renderer.h"

#include <optional>
#include <string>

namespace fazorys {

// The scale values the up-downs select, for positions -9 to 9.
inline constexpr double ScaleTable[19] = {0.001, 0.002, 0.005, 0.01, 0.02, 0.05, 0.1, 0.2, 0.5, 1,
                                          2,     5,     10,    20,   50,   100,  200, 500, 1000};
inline constexpr int kScalePositionMin = -9;
inline constexpr int kScalePositionMax = 9;

inline double ScaleAt(int position)
{
    return ScaleTable[position - kScalePositionMin];
}

// The up-down position a pinch leads to: the scale follows the fingers, so
// fingers spread `spread` times as far apart as when the gesture began (less
// than 1 when they close) divide the scale at `start` by `spread`, snapped to
// the nearest of the table's steps (nearest as a ratio), within the table.
int PinchedScalePosition(int start, double spread);

// The text an up-down at `position` writes into its scale box: the scale's
// shortest general form with the locale's separator.
std::string ScaleTextAt(int position, const std::string &decimalSeparator);

// Whether every active phasor of `kind`, start and tip, lies inside the
// margins when drawn with `scale`, as the diagram rounds them.
bool FitsInside(const VectorTable &table, VectorKind kind, double scale, const DiagramSettings &settings);

// Whether every active phasor of `kind`, start and tip, stays inside the
// margins at every instant of a turn when drawn with `scale`: each arrow
// turned about the centre together with its start, as an instant turns it.
// A turned point keeps its distance from the centre, so the turn fits when
// each start's and tip's distance fits the room the nearer margin leaves
// (the smaller half of the surface less the margin). A point rounded once
// (a start, the tip of an arrow from the centre) lies within half a pixel
// of its exact place and fits at a distance up to the room; a tip that sums
// two rounded offsets lies within a pixel and fits at a distance below it.
bool FitsWholeTurn(const VectorTable &table, VectorKind kind, double scale, const DiagramSettings &settings);

// Whether every active phasor's curve of `kind` stays within the margins of
// the waveforms `waveforms` describes (their height, margin and grid step)
// when drawn with `scale`: its peak, the magnitude in pixels, at most the
// distance from the time axis to the nearer margin.
bool CurvesFitInside(const VectorTable &table, VectorKind kind, double scale, const WaveformSettings &waveforms);

// The up-down position of the smallest scale at which every phasor of `kind`
// fits: FitsInside for the picture at ωt = 0, FitsWholeTurn when the settings
// show an instant (the animation, --phase), and with `waveformsBeside` (the
// waveforms an animation draws beside the diagram) their curves as well. The
// largest position when none fits; nullopt when no phasor of that kind is
// active.
std::optional<int> FitScalePosition(const VectorTable &table, VectorKind kind, const DiagramSettings &settings,
                                    const WaveformSettings *waveformsBeside = nullptr);

// One kind's fitted scale: the up-down's new position and the text it writes
// into the scale box.
struct FittedScale
{
    int position;
    std::string text;
};

// What fitting the scales to the view sets, for each kind that has an active
// phasor: voltage for UpDown1 and skalau, current for UpDown2 and skalai.
struct FittedScales
{
    std::optional<FittedScale> voltage;
    std::optional<FittedScale> current;

    // Writes the fitted texts into the settings' scale boxes; a kind without
    // a fit keeps its text.
    void ApplyTo(DiagramSettings &settings) const;
};

// Fits both scales to the diagram `settings` describes (its size, margin and
// grid step; the whole turn when it shows an instant), the texts formed with
// its decimal separator; with `waveformsBeside`, to their curves too.
FittedScales FitDiagramScales(const VectorTable &table, const DiagramSettings &settings,
                              const WaveformSettings *waveformsBeside = nullptr);

} // namespace fazorys
