/*
 * Joins a line edit and an UpDown into one number box whose text is its only stored value. Buttons
 * and arrow keys both go through step, which reads the text, adds, clamps and writes it back; each
 * real text change is then passed on as changed. An event filter on the line edit sees keys before
 * the edit does, turns unwanted ones away with a beep, and clamps when focus leaves.
 */
#include "app/gui/spin_edit.h"

#include "app/gui/up_down.h"
#include "text/number_text.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>

namespace fazorys {

SpinEdit::SpinEdit(QWidget *parent)
    : QWidget(parent)
    , m_edit(new QLineEdit(this))
    , m_buttons(new UpDown(this))
{
    m_edit->setObjectName(QStringLiteral("edit"));
    m_buttons->setRange(-1, 1); // the buttons only report their direction
    m_edit->installEventFilter(this);
    setFocusProxy(m_edit);
    connect(m_edit, &QLineEdit::textChanged, this, &SpinEdit::changed);
    // Back to 0 after each click, or the range would swallow the next one: a second up from 1
    // would ask for 2, and UpDown would emit nothing.
    connect(m_buttons, &UpDown::clicked, this, [this](bool up) {
        m_buttons->setPosition(0);
        step(up ? +1 : -1);
    });
}

int SpinEdit::value() const
{
    int v = m_minimum;
    return ParseWholeNumber(m_edit->text().toStdString(), v) ? v : m_minimum;
}

void SpinEdit::setValue(int value)
{
    setText(QString::number(value));
}

QString SpinEdit::text() const
{
    return m_edit->text();
}

void SpinEdit::setText(const QString &text)
{
    m_edit->setText(text);
}

void SpinEdit::step(int delta)
{
    // Widened so that a typed value near the int limit cannot overflow. With limits 1 to 100, a
    // typed 500 becomes 100 on either arrow, and a text that is no number counts as 1, so up gives
    // 2.
    const long long next = static_cast<long long>(value()) + delta;
    setValue(static_cast<int>(std::clamp<long long>(next, m_minimum, m_maximum)));
}

void SpinEdit::clampOnLeave()
{
    int v = 0;
    if (!ParseWholeNumber(m_edit->text().toStdString(), v))
        return; // a text that is no number stays, and its value is the minimum
    if (v < m_minimum)
        setValue(m_minimum);
    else if (v > m_maximum)
        setValue(m_maximum);
}

bool SpinEdit::acceptsKey(const QKeyEvent *key) const
{
    const QString text = key->text();
    // Tested before the printable check, which would let Enter through because its text is a
    // control character.
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
        return false;
    // Editing keys, moves and shortcuts carry no printable text.
    if (text.isEmpty() || !text.at(0).isPrint() || (key->modifiers() & Qt::ControlModifier))
        return true;
    // isDigit also accepts digits of other scripts, hence the ASCII test. Only single characters
    // are judged, so a text such as "1-+" can still be typed; value() copes with it.
    for (const QChar c : text) {
        if (!(c.isDigit() && c.unicode() < 128) && c != QLatin1Char('+') && c != QLatin1Char('-') &&
            !m_separator.contains(c))
            return false;
    }
    return true;
}

bool SpinEdit::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_edit) {
        if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
                step(key->key() == Qt::Key_Up ? +1 : -1);
                return true;
            }
            if (!acceptsKey(key)) {
                QApplication::beep();
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            // The event is not consumed, so the line edit still handles losing focus itself.
            clampOnLeave();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void SpinEdit::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A box narrower than 32 pixels is split in half, so the edit keeps some room: at 20 both
    // parts get 10.
    const int buttonWidth = std::min(16, width() / 2);
    m_edit->setGeometry(0, 0, width() - buttonWidth, height());
    m_buttons->setGeometry(width() - buttonWidth, 0, buttonWidth, height());
}

} // namespace fazorys
