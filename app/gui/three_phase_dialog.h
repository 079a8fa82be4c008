#pragma once

#include "model/three_phase.h"

#include <optional>
#include <string>

class QWidget;

namespace fazorys {

// "Układ trójfazowy…": the phase voltage, the first phase's angle, the
// sequence, the line voltages and an optional balanced load. Modal; nothing
// on Anuluj. The numbers are read with `separator`, as the window reads its
// boxes: one that is not a number throws the core's ConversionError.
std::optional<ThreePhaseSet> AskThreePhaseSet(QWidget *parent, const std::string &separator);

} // namespace fazorys
