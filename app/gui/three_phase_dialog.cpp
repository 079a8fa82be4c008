/*
 * Builds a modal form for a three-phase set and turns its fields into a ThreePhaseSet once OK is
 * pressed. One pair of helpers formats and reads the numbers with the caller's separator. While
 * the form is open, changes in the boxes that have a range, and in the load check box, decide
 * whether OK is enabled. The fields are read into the result only after the dialog has been
 * accepted.
 */
#include "app/gui/three_phase_dialog.h"

#include "app/gui/qt_text.h"
#include "text/errors.h"
#include "text/number_text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>

namespace fazorys {

std::optional<ThreePhaseSet> AskThreePhaseSet(QWidget *parent, const std::string &separator)
{
    // A default-constructed set supplies the starting voltage and angle, so changing the model's
    // defaults changes the form too.
    const ThreePhaseSet defaults;
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("threePhaseDialog"));
    // The title reuses the catalog entry that ends in an ellipsis and drops that character, so no
    // second entry is needed.
    dialog.setWindowTitle(Tr("Układ trójfazowy…").remove(QChar(0x2026)));
    // The starting text is formatted with the same separator that `number` reads with; with a
    // different one, an untouched box might not read back.
    const auto numberBox = [&](const char *name, double value) {
        auto *box = new QLineEdit(FromUtf8(FormatNumberWord(value, separator)), &dialog);
        box->setObjectName(QString::fromLatin1(name));
        return box;
    };
    QLineEdit *voltage = numberBox("phaseVoltage", defaults.phaseVoltage);
    QLineEdit *angle = numberBox("firstAngle", defaults.firstAngle);
    auto *sequence = new QComboBox(&dialog);
    sequence->setObjectName(QStringLiteral("phaseSequence"));
    sequence->addItems({QStringLiteral("A-B-C"), QStringLiteral("A-C-B")});
    auto *lines = new QCheckBox(Tr("Napięcia przewodowe"), &dialog);
    lines->setObjectName(QStringLiteral("lineVoltages"));
    auto *load = new QCheckBox(Tr("Obciążenie symetryczne"), &dialog);
    load->setObjectName(QStringLiteral("balancedLoad"));
    QLineEdit *current = numberBox("loadCurrent", 10);
    QLineEdit *powerFactor = numberBox("powerFactor", 0.8);
    auto *character = new QComboBox(&dialog);
    character->setObjectName(QStringLiteral("loadCharacter"));
    character->addItems({Tr("ind."), Tr("poj.")});
    // The check box starts unticked and `toggled` fires only on a change, so the three load fields
    // must be disabled by hand here; afterwards they follow the box.
    for (QWidget *field :
         {static_cast<QWidget *>(current), static_cast<QWidget *>(powerFactor), static_cast<QWidget *>(character)}) {
        field->setEnabled(false);
        QObject::connect(load, &QCheckBox::toggled, field, &QWidget::setEnabled);
    }
    const auto number = [&](const QLineEdit *box) {
        const QByteArray text = box->text().toUtf8();
        return TextToDouble(std::string_view(text.constData(), static_cast<std::size_t>(text.size())), separator);
    };
    // OK waits for numbers inside the set's ranges: a phase voltage above 0,
    // a current of at least 0 and a power factor from 0 to 1. A text that is
    // no number is left to OK, whose error box says why.
    const auto inRange = [&] {
        // The value is tested only if the text converts. A conversion error counts as holding,
        // which keeps OK enabled, while an infinite or NaN value fails.
        const auto holds = [&](const QLineEdit *box, auto test) {
            try {
                const double value = number(box);
                return std::isfinite(value) && test(value);
            } catch (const FazorysError &) {
                return true;
            }
        };
        // The load boxes count only while the load is ticked. With a power factor of 1.2, OK is
        // disabled while it is ticked and enabled again once it is unticked, provided the voltage
        // is above 0.
        return holds(voltage, [](double v) { return v > 0; }) &&
            (!load->isChecked() || (holds(current, [](double v) { return v >= 0; }) && holds(powerFactor, [](double v) {
                                        return v >= 0 && v <= 1;
                                    })));
    };
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QPushButton *ok = buttons->button(QDialogButtonBox::Ok);
    // `inRange` refers to locals of this function, so these connections must not outlive it; they
    // end with the dialog, which is on the stack. It runs only on a change, so the starting values
    // have to be in range already.
    const auto follow = [ok, inRange] { ok->setEnabled(inRange()); };
    for (QLineEdit *box : {voltage, current, powerFactor})
        QObject::connect(box, &QLineEdit::textChanged, &dialog, follow);
    QObject::connect(load, &QCheckBox::toggled, &dialog, follow);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK")); // in every language
    buttons->button(QDialogButtonBox::Cancel)->setText(Tr("Anuluj"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto *layout = new QFormLayout(&dialog);
    layout->addRow(Tr("Napięcie fazowe [V]:"), voltage);
    layout->addRow(Tr("Kąt pierwszej fazy [°]:"), angle);
    layout->addRow(Tr("Kolejność faz:"), sequence);
    layout->addRow(lines);
    layout->addRow(load);
    layout->addRow(Tr("Prąd [A]:"), current);
    layout->addRow(Tr("cos φ:"), powerFactor);
    layout->addRow(QString(), character);
    layout->addRow(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;

    // A text that is no number throws from here, when the dialog has already closed. The angle
    // takes no part in `inRange`, so its text is first read at this point.
    ThreePhaseSet set;
    set.phaseVoltage = number(voltage);
    set.firstAngle = number(angle);
    // The index follows the order of `addItems`: 0 is A-B-C and 1 is A-C-B. Reordering the items
    // means changing this test, and the same goes for the load character below.
    set.sequence = sequence->currentIndex() == 1 ? PhaseSequence::Acb : PhaseSequence::Abc;
    set.lineVoltages = lines->isChecked();
    // The boxes of an unticked load are not read, so leftover text in them cannot throw.
    if (load->isChecked()) {
        BalancedLoad balanced;
        balanced.current = number(current);
        balanced.powerFactor = number(powerFactor);
        balanced.character = character->currentIndex() == 1 ? PowerCharacter::Capacitive : PowerCharacter::Inductive;
        set.load = balanced;
    }
    return set;
}

} // namespace fazorys
