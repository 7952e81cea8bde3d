#pragma once
// A picture box that keeps what was drawn into it: a widget holding one opaque image (its persistent
// picture), with a device context over that image for the image library to draw on.
#include "imaging/DeviceContext.h"

#include <QColor>
#include <QImage>
#include <QWidget>

namespace faunora {

class PictureBox : public QWidget {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);

    // The device context to draw on; valid for the life of the box (the image follows the box's size).
    DeviceContext* hDC()
    {
        syncSize();
        return &m_dc;
    }
    const QImage& image() const
    {
        syncSize();
        return m_image;
    }
    // The persistent picture: what the box shows as its background when cleared.
    const QImage& picture() const { return m_picture; }

    QColor backColor() const { return m_backColor; }
    void setBackColor(const QColor& colour);
    // Inner size in pixels.
    int innerWidth() const { return image().width(); }
    int innerHeight() const { return image().height(); }

    // Keeps what is drawn now as the persistent picture.
    void keepAsPicture();
    // Back to the persistent picture (or the background colour without one).
    void clear();
    // Drops the persistent picture: the box shows its plain background colour from now on.
    void removePicture();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The image follows the widget's size, also while the box is not shown (no resize events then).
    void syncSize() const;

    mutable QImage m_image;
    QImage m_picture;
    DeviceContext m_dc{&m_image};
    QColor m_backColor{Qt::white};
};

} // namespace faunora
