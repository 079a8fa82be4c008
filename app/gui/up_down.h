#pragma once

#include <QWidget>

class QToolButton;

namespace fazorys {

// A pair of up and down arrows holding a position in a range, without
// wrap-around. Clicked is emitted after the position has moved, and not at
// all when a step would leave the range.
class UpDown : public QWidget
{
    Q_OBJECT

public:
    explicit UpDown(QWidget *parent = nullptr);

    int position() const { return m_position; }
    void setPosition(int position);
    void setRange(int minimum, int maximum);

    void stepUp();
    void stepDown();

signals:
    void clicked(bool up);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void step(int delta);

    QToolButton *m_up;
    QToolButton *m_down;
    int m_minimum = -9;
    int m_maximum = 9;
    int m_position = 0;
};

} // namespace fazorys
