/*
 * Keeps a label as a list of elements measured in twips and draws it at the resolution of the
 * target device. The design tables build the elements with the factory functions, a window then
 * changes them by name through LabelCanvas, and renderLabel() walks the list, converting each box
 * with DeviceScale. List order is drawing order, so a panel must stand before the elements it
 * holds or its fill would cover them. Texts are shrunk and clipped at drawing time, and the stored
 * element keeps its design font.
 */
#include "labels/LabelCanvas.h"

#include "platform/FontFaces.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <stdexcept>

namespace faunora {

namespace {

constexpr double kTwipsPerInch = 1440.0;
constexpr double kMmPerInch = 25.4;
// 1440 / 15 gives the 96 dots per inch on which line widths are designed.
constexpr int kTwipsPerScreenPixel = 15;

// Twips to device pixels.
class DeviceScale {
public:
    // At 300 dpi the factor is 300 / 1440, so 720 twips become 150 pixels.
    DeviceScale(double dpi, const QPointF& origin) : m_factor(dpi / kTwipsPerInch), m_origin(origin) {}
    QRectF rect(const QRect& twips) const
    {
        return QRectF(point(twips.topLeft()), QSizeF(twips.width() * m_factor, twips.height() * m_factor));
    }
    QPointF point(const QPoint& twips) const { return m_origin + QPointF(twips) * m_factor; }
    double length(double twips) const { return twips * m_factor; }

private:
    double m_factor;
    QPointF m_origin;
};

// The text's font on this device: a text wider than the box (a long figure, a wider stand-in face)
// makes the letters smaller until it fits, so nothing runs past the box into its neighbours. A box of
// one line fits the whole text; a taller one wraps, and fits its widest word.
QFont fittedFont(const LabelElement& e, const QRectF& box, QPaintDevice* device)
{
    QFont font = windowsFont(QString::fromLatin1(e.font.face), e.font.points, e.font.bold);
    const QFontMetricsF metrics(font, device);
    // A box lower than two lines has no room to wrap, so the whole text must fit its width.
    const bool oneLine = box.height() < 2 * metrics.lineSpacing();
    double widest = 0;
    for (const QString& part : oneLine ? QStringList{e.text} : e.text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        widest = std::max(widest, metrics.horizontalAdvance(part));
    // A 10-point text 250 wide in a box of 200 gets 10 * 200 / 250 * 0.98 = 7.84 points; the 2%
    // leaves a margin for rounding. The size stops at half the design's, here 5 points, and the
    // clip in drawText() cuts what is still too wide.
    if (widest > box.width() && box.width() > 0)
        font.setPointSizeF(std::max(e.font.points * box.width() / widest * 0.98, e.font.points / 2));
    return font;
}

void drawText(QPainter& painter, const LabelElement& e, const QRectF& box)
{
    // Comes before the test for empty text, so an opaque box is painted even with nothing written
    // in it.
    if (e.background.isValid())
        painter.fillRect(box, e.background);
    if (e.text.isEmpty())
        return;
    painter.save();
    painter.setClipRect(box);
    const QFont font = fittedFont(e, box, painter.device());
    painter.setFont(font);
    painter.setPen(e.colour);
    // The first baseline where the design's face puts it, below the top of the box.
    const QFontMetricsF metrics(font, painter.device());
    const double pixelSize = font.pointSizeF() * painter.device()->logicalDpiY() / 72.0;
    // Qt puts the baseline metrics.ascent() below the top of the box. If the design's face wants
    // it at 10 pixels and the font in use gives 12, drop is -2 and the text moves up.
    const double drop = windowsFaceAscent(QString::fromLatin1(e.font.face)) * pixelSize - metrics.ascent();
    painter.drawText(box.translated(0, drop), int(e.align | Qt::AlignTop | Qt::TextWordWrap), e.text);
    painter.restore();
}

void drawElement(QPainter& painter, const LabelElement& e, const QRectF& box, const DeviceScale& scale,
                 const QPoint& offset)
{
    switch (e.kind) {
    case ElementKind::Text:
        drawText(painter, e, box);
        break;
    case ElementKind::Rectangle:
    case ElementKind::Panel:
        painter.fillRect(box, e.colour);
        break;
    case ElementKind::Line: {
        // A width of 2 is 30 twips, or 6.25 dots at 300 dpi.
        QPen pen(e.colour, scale.length(e.lineWidth * kTwipsPerScreenPixel), Qt::SolidLine, Qt::SquareCap);
        painter.setPen(pen);
        // The ends come from e.line and not from the box, so the panel's offset has to be added
        // here.
        painter.drawLine(scale.point(e.line.p1() + offset), scale.point(e.line.p2() + offset));
        break;
    }
    case ElementKind::Picture:
        painter.drawImage(box, QImage(e.picture));
        break;
    }
}

} // namespace

// This and the next three return a changed copy, so they can be chained behind a factory call in a
// design table.
LabelElement LabelElement::hidden() const
{
    LabelElement e = *this;
    e.visible = false;
    return e;
}

LabelElement LabelElement::whiteText() const
{
    LabelElement e = *this;
    e.colour = Qt::white;
    return e;
}

LabelElement LabelElement::onBlack() const
{
    LabelElement e = whiteText();
    e.background = Qt::black;
    return e;
}

LabelElement LabelElement::in(const QString& panelName) const
{
    LabelElement e = *this;
    e.panel = panelName;
    return e;
}

namespace {

LabelElement placed(const QString& name, ElementKind kind, const QRect& twips)
{
    LabelElement e;
    e.name = name;
    e.kind = kind;
    e.place = twips;
    return e;
}

} // namespace

LabelElement textBox(const QString& name, const QRect& twips, const QString& design, LabelFont font,
                     Qt::Alignment align)
{
    LabelElement e = placed(name, ElementKind::Text, twips);
    e.text = design;
    e.font = font;
    e.align = align;
    return e;
}

LabelElement blackRectangle(const QString& name, const QRect& twips)
{
    return placed(name, ElementKind::Rectangle, twips);
}

LabelElement blackLine(const QString& name, const QLine& twips, int width)
{
    LabelElement e = placed(name, ElementKind::Line, QRect());
    e.line = twips;
    e.lineWidth = width;
    return e;
}

LabelElement pictureBox(const QString& name, const QRect& twips, const QString& resource)
{
    LabelElement e = placed(name, ElementKind::Picture, twips);
    e.picture = resource;
    return e;
}

LabelElement whitePanel(const QString& name, const QRect& twips)
{
    LabelElement e = placed(name, ElementKind::Panel, twips);
    e.colour = Qt::white;
    return e;
}

LabelCanvas::LabelCanvas(const QSize& twips, QList<LabelElement> elements)
    : m_size(twips), m_elements(std::move(elements))
{
}

QSizeF LabelCanvas::sizeMm() const
{
    return QSizeF(m_size.width() * kMmPerInch / kTwipsPerInch, m_size.height() * kMmPerInch / kTwipsPerInch);
}

int LabelCanvas::indexOf(const QString& name) const
{
    // The first match wins: where elements share a name, the setters reach just the first of them.
    for (int i = 0; i < m_elements.size(); ++i)
        if (m_elements.at(i).name == name)
            return i;
    throw std::logic_error(("label element not in the design: " + name).toStdString());
}

bool LabelCanvas::contains(const QString& name) const
{
    return std::any_of(m_elements.begin(), m_elements.end(), [&](const LabelElement& e) { return e.name == name; });
}

const LabelElement& LabelCanvas::element(const QString& name) const { return m_elements.at(indexOf(name)); }
LabelElement& LabelCanvas::element(const QString& name) { return m_elements[indexOf(name)]; }

// The position counts from the panel's corner when the element sits in one.
void LabelCanvas::moveTo(const QString& name, int left, int top) { element(name).place.moveTopLeft(QPoint(left, top)); }
void LabelCanvas::moveRight(const QString& name, int twips) { element(name).place.translate(twips, 0); }

bool LabelCanvas::prints(const QString& name) const
{
    const LabelElement& e = element(name);
    // Climbs through nested panels. The panel named must exist in the table, and the chain must
    // not lead back to itself or the recursion would not end.
    return e.visible && (e.panel.isEmpty() || prints(e.panel));
}

QRect LabelCanvas::placeOnLabel(const QString& name) const
{
    const LabelElement& e = element(name);
    // An element at (20, 10) in a panel at (100, 50) lies at (120, 60) on the label.
    return e.panel.isEmpty() ? e.place : e.place.translated(placeOnLabel(e.panel).topLeft());
}

void renderLabel(const LabelCanvas& canvas, QPainter& painter, double dpi, const QPointF& origin)
{
    const DeviceScale scale(dpi, origin);
    painter.save();
    painter.fillRect(scale.rect(QRect(QPoint(0, 0), canvas.size())), Qt::white);
    // Element by element, not by name: many elements may share one (the modules of a barcode).
    for (const LabelElement& e : canvas.elements()) {
        // The test for an empty panel name comes first because looking up a name the table lacks
        // raises.
        if (!e.visible || (!e.panel.isEmpty() && !canvas.prints(e.panel)))
            continue;
        const QPoint offset = e.panel.isEmpty() ? QPoint() : canvas.placeOnLabel(e.panel).topLeft();
        drawElement(painter, e, scale.rect(e.place.translated(offset)), scale, offset);
    }
    painter.restore();
}

QImage renderLabelImage(const LabelCanvas& canvas, double dpi)
{
    const double factor = dpi / kTwipsPerInch;
    // A label 2880 twips wide at 203 dpi gives an image 406 pixels wide.
    QImage image(qRound(canvas.size().width() * factor), qRound(canvas.size().height() * factor),
                 QImage::Format_RGB32);
    // Must be set before the painter opens: point sizes are turned into pixels by the image's own
    // resolution. 300 dpi gives 11811 dots per metre.
    const int dotsPerMetre = qRound(dpi / kMmPerInch * 1000.0);
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    // A new QImage holds undefined pixels, and rounding can leave an edge that the label's own
    // white rectangle does not quite cover.
    image.fill(Qt::white);
    QPainter painter(&image);
    renderLabel(canvas, painter, dpi);
    return image;
}

} // namespace faunora
