/*
 * Fills a frame with one memo and keeps it matched to the frame's size and the language in force.
 * The constructor and changeEvent both take their text from InstructionText, which joins the
 * Polish lines into one message for Tr.
 */
#include "ui/instructions/instruction_frame.h"

#include "app/gui/qt_text.h"
#include "ui/instructions/instruction_text.h"

#include <QEvent>
#include <QPlainTextEdit>

namespace fazorys {

TFrame2::TFrame2(QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("Frame2"));
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    // No layout manages the memo, so resizeEvent has to repeat this.
    Memo1->setGeometry(rect());
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo1->setWordWrapMode(QTextOption::WordWrap);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setTabChangesFocus(true); // Tab moves on, as in every memo of the program
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QFont font(QStringLiteral("Liberation Mono"));
    font.setStyleHint(QFont::TypeWriter);
    font.setPixelSize(16);
    Memo1->setFont(font);
    QPalette palette = Memo1->palette();
    palette.setColor(QPalette::Base, QColor(0xFF, 0xFB, 0xF0));
    palette.setColor(QPalette::Text, palette.color(QPalette::WindowText));
    Memo1->setPalette(palette);

    Memo1->setPlainText(InstructionText());
}

QString TFrame2::InstructionText()
{
    // The catalog's source is the whole Polish text, its lines joined.
    QByteArray text;
    for (std::size_t i = 0; i < kInstructionLines.size(); ++i) {
        // Newlines go only between lines, so "a", "b" gives "a\nb" with none at the end; the
        // joined text must match the catalog's source exactly to be translated.
        if (i > 0)
            text += '\n';
        text.append(kInstructionLines[i].data(), static_cast<qsizetype>(kInstructionLines[i].size()));
    }
    return Tr(text.constData());
}

void TFrame2::changeEvent(QEvent *event)
{
    QFrame::changeEvent(event);
    // setPlainText also clears the undo history.
    if (event->type() == QEvent::LanguageChange)
        Memo1->setPlainText(InstructionText());
}

void TFrame2::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    // rect() already has the new size here.
    Memo1->setGeometry(rect());
}

} // namespace fazorys
