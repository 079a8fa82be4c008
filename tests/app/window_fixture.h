#pragma once

#include "app/gui/main_window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace fazorys {

// Answers the next modal box with the button whose text is `button` and
// keeps its title and text, so tests go through the real boxes.
struct BoxAnswer
{
    QString title, text;
    bool seen = false;
};

inline std::shared_ptr<BoxAnswer> AnswerNextBox(const QString &button)
{
    auto answer = std::make_shared<BoxAnswer>();
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [answer, button, timer] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        answer->seen = true;
        answer->title = box->windowTitle();
        answer->text = box->text();
        timer->stop();
        timer->deleteLater();
        if (button == QLatin1String("Esc")) {
            QTest::keyClick(box, Qt::Key_Escape);
            return;
        }
        for (QAbstractButton *b : box->buttons()) {
            if (b->text() == button) {
                b->click();
                return;
            }
        }
        ADD_FAILURE() << "no button " << button.toStdString();
        box->reject();
    });
    timer->start();
    return answer;
}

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

} // namespace fazorys
