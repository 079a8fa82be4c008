#include "app/gui/picture_export.h"

#include "app/gui/message_boxes.h"
#include "text/errors.h"
#include "view/qt/surface_export.h"

#include <QDir>
#include <QFileDialog>

namespace fazorys {

QString ChooseExportPath(QWidget *parent, const QString &defaultName)
{
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters({QStringLiteral("Obraz PNG (*.png)"), QStringLiteral("Rysunek SVG (*.svg)"),
                           QStringLiteral("Dokument PDF (*.pdf)")});
    dialog.setDefaultSuffix(QStringLiteral("png"));
    dialog.setDirectory(QDir::currentPath());
    dialog.selectFile(defaultName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

void ExportPicture(QWidget *parent, const std::function<QString()> &choose, int width, int height,
                   const std::function<void(Canvas &)> &draw)
{
    const QString path = choose();
    if (path.isEmpty())
        return;
    const auto format = ImageFormatForPath(path);
    if (!format) {
        ShowErrorBox(parent, QStringLiteral("Nieznany format obrazu: %1 (PNG, SVG albo PDF)").arg(path));
        return;
    }
    const QString problem = ExportSurface(path, *format, width, height, [&](Canvas &canvas) {
        try {
            draw(canvas);
        } catch (const FazorysError &) {
        }
    });
    if (!problem.isEmpty())
        ShowErrorBox(parent, problem);
}

} // namespace fazorys
