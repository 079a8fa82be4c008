#pragma once

#include <QString>

#include <optional>

namespace fazorys {

// The settings the window can be started with from the command line, as the
// panel's boxes would hold them.
struct StartSettings
{
    bool grid = false, axes = false, labels = false;
    bool fit = false; // fit the scales once the log is open
    std::optional<QString> gridStepText, scaleU, scaleI;
    int upDownU = 0, upDownI = 0; // the scales' up-down positions
};

} // namespace fazorys
