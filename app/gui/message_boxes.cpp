#include "app/gui/message_boxes.h"

#include "model/command_interpreter.h"
#include "text/errors.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>

namespace fazorys {

namespace {

// A message that quotes a word of a log line of megabytes would take the box
// minutes to lay out: beyond this many characters its middle is left out.
constexpr qsizetype kLongestShownMessage = 400;

QString Shortened(const QString &message)
{
    if (message.size() <= kLongestShownMessage)
        return message;
    qsizetype head = kLongestShownMessage / 2;
    qsizetype tail = kLongestShownMessage / 2;
    if (message.at(head - 1).isHighSurrogate())
        --head; // never half a character
    if (message.at(message.size() - tail).isLowSurrogate())
        --tail;
    return message.left(head) + QStringLiteral("\u2026") + message.right(tail);
}

} // namespace

void ShowErrorBox(QWidget *parent, const QString &message)
{
    static bool open = false;
    if (open)
        return;
    QMessageBox box(QMessageBox::Critical, QString::fromUtf8(kApplicationTitle),
                    Shortened(QString::fromStdString(ErrorBoxText(message.toStdString()))), QMessageBox::Ok, parent);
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
            QMetaObject::invokeMethod(
                context, [context, work = std::move(work)]() mutable { RunWhenNoModalBox(context, std::move(work)); },
                Qt::QueuedConnection);
        },
        Qt::DirectConnection);
}

bool AskClearConfirmation()
{
    QMessageBox box(QMessageBox::Question, QString::fromUtf8(kConfirmClearTitle.data(), kConfirmClearTitle.size()),
                    QString::fromUtf8(kConfirmClearQuestion.data(), kConfirmClearQuestion.size()));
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
