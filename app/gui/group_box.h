#pragma once

#include <QWidget>

namespace fazorys {

// A group box as the designed window draws it: the frame's top line runs
// through the middle of the caption, and the children are placed from the
// box's own top-left corner, caption included.
class GroupBox : public QWidget
{
    Q_OBJECT

public:
    GroupBox(const QString &title, QWidget *parent = nullptr);

    QString title() const { return m_title; }
    void setTitle(const QString &title);

    // The least width that shows the whole caption inside the frame.
    int neededWidth() const;

    // The frame's rectangle, whose top line passes through the caption.
    QRect frameRect() const;
    // Where the caption is written.
    QRect titleRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_title;
};

} // namespace fazorys
