/*
 * Asks where to save a picture or an animation and has it written there. Both choosers run a modal
 * save dialog and return an empty path on cancel. The exporters take the chooser as a callable,
 * stop without a message on an empty path, and show one error box when the writer returns a
 * problem text. For pictures, the selected filter sets the PNG pixel ratio, but the ending of the
 * path decides the format.
 */
#include "app/gui/picture_export.h"

#include "app/gui/message_boxes.h"
#include "app/gui/qt_text.h"
#include "text/errors.h"
#include "view/qt/surface_export.h"
#include "view/scaled_canvas.h"

#include <QDir>
#include <QFileDialog>

namespace fazorys {

namespace {

// The PNG filters (the catalog's sources) with the pixel ratio each writes
// at; the first is the default.
const struct
{
    const char *filter;
    double ratio;
} kPngFilters[] = {
    {"Obraz PNG (*.png)", 1},
    {"Obraz PNG 2\u00d7 (*.png)", 2},
    {"Obraz PNG 3\u00d7 (*.png)", 3},
};

} // namespace

ExportChoice ChooseExportPath(QWidget *parent, const QString &defaultName)
{
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    QStringList filters;
    for (const auto &png : kPngFilters)
        filters << Tr(png.filter);
    filters << Tr("Rysunek SVG (*.svg)") << Tr("Dokument PDF (*.pdf)");
    dialog.setNameFilters(filters);
    // A name typed without an ending gets .png, so ExportPicture has an ending to read the format
    // from.
    dialog.setDefaultSuffix(QStringLiteral("png"));
    dialog.setDirectory(QDir::currentPath());
    dialog.selectFile(defaultName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    // The dialog hands back the filter as translated text, so each row is translated again to
    // compare. The 2× filter gives 2; the SVG and PDF filters match no row and keep 1.
    double ratio = 1;
    for (const auto &png : kPngFilters) {
        if (dialog.selectedNameFilter() == Tr(png.filter))
            ratio = png.ratio;
    }
    return {dialog.selectedFiles().first(), ratio};
}

void ExportPicture(QWidget *parent, const std::function<ExportChoice()> &choose, int width, int height,
                   const std::function<void(Canvas &, double pixelRatio)> &draw)
{
    const ExportChoice choice = choose();
    const QString &path = choice.path;
    if (path.isEmpty())
        return;
    const auto format = ImageFormatForPath(path);
    if (!format) {
        ShowErrorBox(parent, Tr("Nieznany format obrazu: %1 (PNG, SVG albo PDF)").arg(path));
        return;
    }
    // Settled only now because the path's ending may disagree with the filter, as when the 2× PNG
    // filter is used with a name ending in .svg. The same ratio sizes the surface and goes to
    // `draw`, so the two must not be computed apart.
    const double ratio = FilePixelRatio(*format, choice.pixelRatio);
    const QString problem =
        ExportSurface(path, *format, ScaledPixels(width, ratio), ScaledPixels(height, ratio), [&](Canvas &canvas) {
            // Caught inside the callback so that ExportSurface sees a normal return and finishes
            // the file with what was drawn so far. Exceptions of other types are not stopped here.
            try {
                draw(canvas, ratio);
            } catch (const FazorysError &) {
            }
        });
    if (!problem.isEmpty())
        ShowErrorBox(parent, problem);
}

QString ChooseAnimationPath(QWidget *parent, const QString &defaultName)
{
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters({Tr("Animacja GIF (*.gif)")});
    dialog.setDefaultSuffix(QStringLiteral("gif"));
    dialog.setDirectory(QDir::currentPath());
    dialog.selectFile(defaultName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

void ExportAnimation(QWidget *parent, const std::function<QString()> &choose,
                     const std::function<void(const std::function<bool(const unsigned char *, std::size_t)> &)> &write)
{
    const QString path = choose();
    if (path.isEmpty())
        return;
    // Out of memory for the frames is an error box, as a failed write is.
    const QString problem = ExportAnimationFile(path, write);
    if (!problem.isEmpty())
        ShowErrorBox(parent, problem);
}

} // namespace fazorys
