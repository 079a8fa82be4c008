#pragma once

#include <QImage>
#include <QWidget>

namespace fazorys {

// The device pixel ratio a control is drawn at: its own, held in [1, 4].
double DevicePixelRatioOf(const QWidget &widget);

// An image control: shows its picture at its top-left corner, one image
// pixel per device pixel (the image's pixel ratio is the control's), and
// reports every change of its size. It takes the focus, so that the Menu key
// and Shift+F10 open its context menu as a right click does.
class DiagramView : public QWidget
{
    Q_OBJECT

public:
    explicit DiagramView(QWidget *parent = nullptr);

    // `image` drawn at `pixelRatio` device pixels per pixel of the control.
    void setImage(const QImage &image, double pixelRatio = 1);
    const QImage &image() const { return m_image; }

signals:
    void resized();
    // The control now lies on a screen of another pixel ratio than its
    // picture was drawn at (moved to another screen, or the screen's scale
    // changed): the picture should be drawn again.
    void pixelRatioChanged();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QImage m_image;
    bool m_ratioChangeSignalled = false;
};

} // namespace fazorys
