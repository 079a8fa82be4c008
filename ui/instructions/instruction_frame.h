#pragma once

#include <QFrame>

class QPlainTextEdit;

namespace fazorys {

// The instruction panel: one editable memo holding the description of the
// command language, in the language in force (the catalog translates the
// text as a whole). Its text is never read, saved or restored: a change of
// language puts the text in again, in place of any edits.
class TFrame2 : public QFrame
{
    Q_OBJECT

public:
    explicit TFrame2(QWidget *parent = nullptr);

    QPlainTextEdit *Memo1 = nullptr;

    // The text the memo shows in the language in force.
    static QString InstructionText();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
};

} // namespace fazorys
