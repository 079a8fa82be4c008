#pragma once

#include <QWidget>

class QLineEdit;

namespace fazorys {

class UpDown;

// A whole-number box with up and down buttons. Its value is its text read as
// a whole number, or the lower limit when the text is no whole number. Typed
// values pass as typed, also outside the limits; the buttons and arrow keys
// keep within them; leaving the box brings a number back within them.
class SpinEdit : public QWidget
{
    Q_OBJECT

public:
    explicit SpinEdit(QWidget *parent = nullptr);

    int value() const;
    void setValue(int value);
    QString text() const;
    void setText(const QString &text);

    // The decimal separator the box lets through when typed.
    void setDecimalSeparator(const QString &separator) { m_separator = separator; }

    QLineEdit *lineEdit() const { return m_edit; }

signals:
    // Any change of the text, typed or made by the buttons.
    void changed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void step(int delta);
    void clampOnLeave();
    bool acceptsKey(const class QKeyEvent *key) const;

    QLineEdit *m_edit;
    UpDown *m_buttons;
    int m_minimum = 1;
    int m_maximum = 100;
    QString m_separator = QStringLiteral(".");
};

} // namespace fazorys
