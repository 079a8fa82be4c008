#pragma once

#include <QFrame>

class QPlainTextEdit;

namespace fazorys {

// The instruction panel: one editable memo holding the description of the
// command language. Its text is never read, saved or restored.
class TFrame2 : public QFrame
{
    Q_OBJECT

public:
    explicit TFrame2(QWidget *parent = nullptr);

    QPlainTextEdit *Memo1 = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;
};

} // namespace fazorys
