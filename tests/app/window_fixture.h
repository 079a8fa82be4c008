#pragma once

#include "app/gui/log_view.h"
#include "app/gui/main_window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QLineEdit>
#include <QList>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace fazorys {

// Answers the modal boxes of one test, in the order given: each box with the
// button whose text is its answer ("Esc" presses Escape instead). A box
// beyond the script, or a script answer that no box takes, fails the test;
// so does an answer that is no button of its box. Keeps each box's title and
// text. Answers only while it lives, and leaves nothing behind.
class BoxAnswerer : public QObject
{
public:
    struct Box
    {
        QString title, text;
        int othersOpen = 0; // other boxes and dialogs in sight as it opened
    };

    explicit BoxAnswerer(QStringList answers)
        : m_answers(std::move(answers))
    {
        qApp->installEventFilter(this);
    }

    ~BoxAnswerer() override
    {
        qApp->removeEventFilter(this);
        EXPECT_EQ(m_boxes.size(), m_answers.size())
            << "boxes expected: " << m_answers.join(", ").toStdString() << "; boxes seen: " << Texts().toStdString();
    }

    // The boxes shown so far, in order.
    const QList<Box> &boxes() const { return m_boxes; }

    // Runs inside the event loop of each box, just before it is answered,
    // with the box's number from 0: what happens while a box is open.
    void setWhileOpen(std::function<void(qsizetype)> whileOpen) { m_whileOpen = std::move(whileOpen); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *dialog = qobject_cast<QDialog *>(watched);
        if (!dialog || event->type() != QEvent::Show || event->spontaneous())
            return false;
        auto *box = qobject_cast<QMessageBox *>(dialog);
        int others = 0;
        for (QWidget *window : QApplication::topLevelWidgets())
            others += window != dialog && qobject_cast<QDialog *>(window) && window->isVisible() ? 1 : 0;
        m_boxes.append({dialog->windowTitle(), box ? box->text() : QString(), others});
        const qsizetype index = m_boxes.size() - 1;
        QString answer;
        if (index < m_answers.size()) {
            answer = m_answers[index];
        } else {
            ADD_FAILURE() << "unexpected box " << index + 1 << ": " << m_boxes.last().text.toStdString();
        }
        // The box is shown before its own event loop runs: the answer is
        // queued for that loop, and is dropped with the box if it goes first.
        QMetaObject::invokeMethod(
            dialog,
            [dialog, answer, index, whileOpen = m_whileOpen] {
                if (whileOpen)
                    whileOpen(index);
                Answer(dialog, answer);
            },
            Qt::QueuedConnection);
        return false;
    }

private:
    static void Answer(QDialog *dialog, const QString &answer)
    {
        if (answer.isEmpty()) {
            dialog->reject();
            return;
        }
        if (answer == QLatin1String("Esc")) {
            QTest::keyClick(dialog, Qt::Key_Escape);
            return;
        }
        for (QAbstractButton *button : dialog->findChildren<QAbstractButton *>()) {
            if (button->text() == answer && button->isVisible()) {
                button->click();
                return;
            }
        }
        auto *box = qobject_cast<QMessageBox *>(dialog);
        ADD_FAILURE() << "no button " << answer.toStdString() << " on the box "
                      << (box ? box->text() : dialog->windowTitle()).toStdString();
        dialog->reject();
    }

    QString Texts() const
    {
        QStringList texts;
        for (const Box &box : m_boxes)
            texts << box.text;
        return texts.join(", ");
    }

    QStringList m_answers;
    QList<Box> m_boxes;
    std::function<void(qsizetype)> m_whileOpen;
};

class MainWindowTest : public testing::Test
{
protected:
    void SetUp() override
    {
        form = std::make_unique<TForm1>(".");
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        QApplication::processEvents();
    }

    void Type(const QString &line)
    {
        form->komenda->setFocus();
        QTest::keyClicks(form->komenda, line);
        QTest::keyClick(form->komenda, Qt::Key_Return);
        QApplication::processEvents();
    }

    QString Log() const { return form->Memo1->toPlainText(); }
    QString Listing() const { return form->Memo2->toPlainText(); }

    std::unique_ptr<TForm1> form;
};

// Scrolls the panel so the control's top comes to the top of its view (or
// as near as the scroll bar goes) and tells whether the control is then in
// sight: whole, or its top where it is taller than the view.
inline ::testing::AssertionResult ReachableInPanel(const TForm1 &form, QWidget *control)
{
    QScrollArea *scroll = form.Panel1Scroll;
    QScrollBar *bar = scroll->verticalScrollBar();
    bar->setValue(std::clamp(control->mapTo(form.Panel1, QPoint(0, 0)).y(), bar->minimum(), bar->maximum()));
    const QRect view = scroll->viewport()->rect();
    const QRect shown(control->mapTo(scroll->viewport(), QPoint(0, 0)), control->size());
    const QRect needed = shown.height() <= view.height() ? shown : QRect(shown.topLeft(), QSize(shown.width(), 1));
    if (view.contains(needed))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << control->objectName().toStdString() << " at (" << shown.x() << ", "
                                         << shown.y() << ") " << shown.width() << "x" << shown.height()
                                         << " outside the panel's view " << view.width() << "x" << view.height();
}

} // namespace fazorys
