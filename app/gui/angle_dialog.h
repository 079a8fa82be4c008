#pragma once

#include "model/angle_markers.h"

#include <QStringList>

#include <optional>

class QWidget;

namespace fazorys {

// "Zaznacz kąt…": two lists of the active phasors' names (in slot order) to
// pick the angle's first and second phasor from. Modal; nothing on Anuluj.
std::optional<AngleMarker> AskAngleMarker(QWidget *parent, const QStringList &names);

} // namespace fazorys
