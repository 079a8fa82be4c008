#include "app/gui/log_dialogs.h"

#include "app/gui/qt_text.h"

#include <QDir>
#include <QFileDialog>

namespace fazorys {

QString ChooseLogToOpen(QWidget *parent)
{
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile); // a typed name of a missing file is returned too
    dialog.setNameFilters({Tr("Pliki wektorów (*.fzr)"), Tr("Inne pliki (*)")});
    dialog.setDefaultSuffix(QStringLiteral("fzr"));
    dialog.setDirectory(QDir::currentPath());
    dialog.setOption(QFileDialog::ReadOnly, false);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

QString ChooseLogToSave(QWidget *parent)
{
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("fzr"));
    dialog.setDirectory(QDir::currentPath());
    dialog.selectFile(QStringLiteral("wektory"));              // a file name, the same in every language
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true); // an existing file is overwritten without a question
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

} // namespace fazorys
