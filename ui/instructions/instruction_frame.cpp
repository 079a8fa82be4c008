/*
 * Fills a frame with a single text memo, whose content is joined from kInstructionLines once at
 * construction, and keeps the memo stretched over the whole frame.
 */
#include "ui/instructions/instruction_frame.h"

#include "ui/instructions/instruction_text.h"

#include <QPlainTextEdit>

namespace fazorys {

TFrame2::TFrame2(QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("Frame2"));
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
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

    QStringList lines;
    // The size goes along with the pointer because a string_view need not end in a null byte.
    for (const std::string_view line : kInstructionLines)
        lines << QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
    Memo1->setPlainText(lines.join(QLatin1Char('\n')));
}

void TFrame2::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    // No layout manages Memo1, so without this line it would keep the size that rect() had in the
    // constructor.
    Memo1->setGeometry(rect());
}

} // namespace fazorys
