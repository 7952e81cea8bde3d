/*
 * Records each drawing as a QPicture and replays the whole list over white at every paint, so a
 * later drawing covers an earlier one.
 */
#include "clinic/GuideSheet.h"

#include <QPainter>

namespace faunora {

GuideSheet::GuideSheet(QWidget* parent) : QWidget(parent) {}

void GuideSheet::draw(const std::function<void(QPainter&)>& drawing)
{
    QPicture picture;
    {
        // The inner block ends the painter, which completes the recording, before the picture is
        // stored.
        QPainter painter(&picture);
        drawing(painter);
    }
    m_drawings << picture;
    update();
}

void GuideSheet::takeBackLast()
{
    if (m_drawings.isEmpty())
        return;
    m_drawings.removeLast();
    update();
}

void GuideSheet::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    for (const QPicture& drawing : std::as_const(m_drawings))
        painter.drawPicture(0, 0, drawing);
}

} // namespace faunora
