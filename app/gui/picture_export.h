#pragma once

#include "view/canvas.h"

#include <QString>

#include <cstddef>
#include <functional>
#include <string>

class QWidget;

namespace fazorys {

// What the export dialog gives: the file name (empty when cancelled) and the
// pixel ratio of a PNG file (SVG and PDF files are drawn at 1).
struct ExportChoice
{
    ExportChoice(QString chosenPath = {}, double ratio = 1) // NOLINT: a bare path is a choice at 1
        : path(std::move(chosenPath))
        , pixelRatio(ratio)
    {
    }
    QString path;
    double pixelRatio;
};

// The export dialog: a PNG (at 1, 2 or 3 device pixels per pixel), SVG or
// PDF file name.
ExportChoice ChooseExportPath(QWidget *parent, const QString &defaultName);

// Writes the picture `draw` paints on a width x height surface to the path
// `choose` gives, in the format its ending names; problems go to the error
// box. A PNG file is drawn at the chosen pixel ratio (ScaledPixels of the
// size), which `draw` is given. A repaint that stops part-way leaves its
// partial picture, as shown.
void ExportPicture(QWidget *parent, const std::function<ExportChoice()> &choose, int width, int height,
                   const std::function<void(Canvas &, double pixelRatio)> &draw);

// The animation's save dialog: a GIF file name (empty when cancelled).
QString ChooseAnimationPath(QWidget *parent, const QString &defaultName);

// Writes the animated GIF `write` forms into its sink to the path `choose`
// gives, as it is formed; problems (a failed write, too little memory for the
// frames) go to the error box.
void ExportAnimation(QWidget *parent, const std::function<QString()> &choose,
                     const std::function<void(const std::function<bool(const unsigned char *, std::size_t)> &)> &write);

} // namespace fazorys
