#pragma once

#include <QImage>
#include <QWidget>

namespace fazorys {

// An image control: shows its picture unscaled at its top-left corner and
// reports every change of its size. It takes the focus, so that the Menu key
// and Shift+F10 open its context menu as a right click does.
class DiagramView : public QWidget
{
    Q_OBJECT

public:
    explicit DiagramView(QWidget *parent = nullptr);

    void setImage(const QImage &image);
    const QImage &image() const { return m_image; }

signals:
    void resized();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QImage m_image;
};

} // namespace fazorys
