/*
 * Keeps a widget-sized image that callers draw on, and a separate kept picture for clear() to go
 * back to. The accessors call syncSize() first, which makes a new image when the widget's size has
 * changed and redraws only the kept picture, so other drawing is lost.
 */
#include "imaging/PictureBox.h"

#include <QPainter>
#include <QResizeEvent>

namespace faunora {

PictureBox::PictureBox(QWidget* parent) : QWidget(parent)
{
    syncSize();
}

void PictureBox::setBackColor(const QColor& colour)
{
    m_backColor = colour;
    if (m_picture.isNull())
        clear();
}

void PictureBox::keepAsPicture()
{
    syncSize();
    m_picture = m_image.copy();
}

void PictureBox::clear()
{
    syncSize();
    if (!m_picture.isNull() && m_picture.size() == m_image.size()) {
        m_image = m_picture.copy();
    } else {
        m_image.fill(m_backColor);
    }
    update();
}

void PictureBox::removePicture()
{
    m_picture = QImage();
    clear();
}

void PictureBox::syncSize() const
{
    // At least 1 x 1, because an empty QImage is null and cannot be painted on.
    const QSize s(std::max(width(), 1), std::max(height(), 1));
    if (m_image.size() == s)
        return;
    m_image = QImage(s, QImage::Format_RGB32);
    m_image.fill(m_backColor);
    if (!m_picture.isNull()) {
        QPainter p(&m_image);
        p.drawImage(0, 0, m_picture);
    }
}

void PictureBox::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    syncSize();
}

void PictureBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawImage(0, 0, image());
}

} // namespace faunora
