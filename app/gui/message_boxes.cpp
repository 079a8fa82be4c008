#include "app/gui/message_boxes.h"

#include "app/gui/qt_text.h"
#include "model/command_interpreter.h"
#include "text/errors.h"
#include "text/terminal_text.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>

namespace fazorys {

void ShowErrorBox(QWidget *parent, const QString &message)
{
    // Set just around exec(), so a call arriving through the box's event loop returns at once and
    // its message is not shown.
    static bool open = false;
    if (open)
        return;
    QMessageBox box(QMessageBox::Critical, QString::fromUtf8(kApplicationTitle),
                    QString::fromStdString(ShortenedMessage(ErrorBoxText(message.toStdString()))), QMessageBox::Ok,
                    parent);
    box.setObjectName(QStringLiteral("ErrorBox"));
    box.button(QMessageBox::Ok)->setText(QStringLiteral("OK")); // in every language
    open = true;
    box.exec();
    open = false;
}

void RunWhenNoModalBox(QObject *context, std::function<void()> work)
{
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal) {
        work();
        return;
    }
    // Looked at again once the box has gone and its event loop has returned.
    QObject::connect(
        modal, &QObject::destroyed, context,
        [context, work = std::move(work)]() mutable {
            // destroyed comes from inside the box's destructor, so the work is queued rather than
            // run there. The new call checks again: with two nested boxes the inner one is waited
            // for first, then the outer.
            QMetaObject::invokeMethod(
                context, [context, work = std::move(work)]() mutable { RunWhenNoModalBox(context, std::move(work)); },
                Qt::QueuedConnection);
        },
        Qt::DirectConnection);
}

bool AskClearConfirmation()
{
    // The title and the buttons are English in every language, as they
    // always were; the question is the catalog's.
    QMessageBox box(QMessageBox::Question, QString::fromUtf8(kConfirmClearTitle.data(), kConfirmClearTitle.size()),
                    Tr(std::string(kConfirmClearQuestion).c_str()));
    box.setObjectName(QStringLiteral("ConfirmBox"));
    QPushButton *yes = box.addButton(QStringLiteral("&Yes"), QMessageBox::YesRole);
    box.addButton(QStringLiteral("&No"), QMessageBox::NoRole);
    QPushButton *cancel = box.addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
    box.setDefaultButton(yes);
    box.setEscapeButton(cancel); // closing the box answers as Cancel does
    box.adjustSize();
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        box.move(area.center() - QPoint(box.width() / 2, box.height() / 2));
    }
    box.exec();
    return box.clickedButton() == yes;
}

} // namespace fazorys
