#pragma once

#include "model/ac_quantities.h"
#include "model/angle_markers.h"

#include <QString>

#include <optional>
#include <vector>

namespace fazorys {

// The settings the window can be started with from the command line, as the
// panel's boxes would hold them.
struct StartSettings
{
    bool grid = false, axes = false, labels = false, labelValues = false;
    std::vector<AngleMarker> angles; // --angle, in the order given, or a link's
    bool linkAngles = false;         // `angles` are a link's: those without their phasors are left out and said
    bool fit = false;                // fit the scales once the log is open
    std::optional<QString> gridStepText, scaleU, scaleI;
    int upDownU = 0, upDownI = 0; // the scales' up-down positions
    PhasorValues values = PhasorValues::Peak; // a link's peak or RMS values
};

} // namespace fazorys
