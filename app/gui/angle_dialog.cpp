/*
 * Asks for two names in a modal dialog and returns them as an angle marker. The dialog lives on
 * the stack and owns its controls, so they go with it when the function returns, after the chosen
 * texts have been copied out.
 */
#include "app/gui/angle_dialog.h"

#include "app/gui/qt_text.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>

namespace fazorys {

// Nothing stops the user from picking one name in both lists; such a marker is returned like
// another.
std::optional<AngleMarker> AskAngleMarker(QWidget *parent, const QStringList &names)
{
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("angleDialog"));
    dialog.setWindowTitle(Tr("Zaznacz kąt"));
    auto *from = new QComboBox(&dialog);
    from->setObjectName(QStringLiteral("angleFrom"));
    auto *to = new QComboBox(&dialog);
    to->setObjectName(QStringLiteral("angleTo"));
    from->addItems(names);
    to->addItems(names);
    // Two different phasors to start with, where there are two.
    to->setCurrentIndex(names.size() > 1 ? 1 : 0);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK")); // in every language
    buttons->button(QDialogButtonBox::Cancel)->setText(Tr("Anuluj"));
    // The button box only emits signals; these connections end exec() with the result tested
    // below.
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto *layout = new QFormLayout(&dialog);
    layout->addRow(Tr("Od:"), from);
    layout->addRow(Tr("Do:"), to);
    layout->addRow(buttons);
    // With no names both lists stay at index -1, so even OK gives nothing.
    if (dialog.exec() != QDialog::Accepted || from->currentIndex() < 0 || to->currentIndex() < 0)
        return std::nullopt;
    // The marker holds names in UTF-8 rather than list positions.
    return AngleMarker{from->currentText().toStdString(), to->currentText().toStdString()};
}

} // namespace fazorys
