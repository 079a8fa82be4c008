#pragma once

#include "view/canvas.h"

#include <QString>

#include <functional>

class QWidget;

namespace fazorys {

// The export dialog: a PNG, SVG or PDF file name, or empty when cancelled.
QString ChooseExportPath(QWidget *parent, const QString &defaultName);

// Writes the picture `draw` paints on a width x height surface to the path
// `choose` gives, in the format its ending names; problems go to the error
// box. A repaint that stops part-way leaves its partial picture, as shown.
void ExportPicture(QWidget *parent, const std::function<QString()> &choose, int width, int height,
                   const std::function<void(Canvas &)> &draw);

} // namespace fazorys
