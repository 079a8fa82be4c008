#pragma once

namespace fazorys {

// The instant ωt a picture shows. Without `shown` the picture is the static
// one, pixel for pixel; with it, every phasor is drawn turned by `degrees`
// (any real, counter-clockwise) about the centre and the instant is marked:
// the corner text, the dashed rises on the diagram, the cursor and the discs
// on the waveforms. The table, the listing and the log never change with it.
struct PhaseView
{
    bool shown = false;
    double degrees = 0;

    bool operator==(const PhaseView &) const = default;
};

} // namespace fazorys
