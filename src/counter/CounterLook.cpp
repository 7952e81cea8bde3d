/*
 * Paints push buttons, line edits and table grid lines through one shared QProxyStyle. The three
 * lookAs functions give a control the style from counterLook(); Qt then calls the overrides for
 * its size, its inner rectangle and its drawing, and whatever they do not handle goes on to the
 * base style. A button's face is chosen by object name at each paint, so the name must be set
 * before the button is shown. Borders and paddings are shared constants, because the size and the
 * inner rectangle have to agree.
 */
#include "counter/CounterLook.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleOption>
#include <QTableWidget>

namespace faunora {

namespace {

const QColor kButtonFace(0xe6, 0xec, 0xf5);
const QColor kButtonFaceHovered(0xd3, 0xde, 0xf0);
const QColor kServiceFace(0xff, 0xf3, 0xc4);
const QColor kExitFace(0xf4, 0xc7, 0xc3);
const QColor kButtonBorder(0x8e, 0xa3, 0xc2);
const QColor kSearchBorder(0x45, 0x7b, 0x9d);
const QColor kGridLine(0xc9, 0xd1, 0xdc);
// Outer corner radius; the arcs below are derived from it and the border width.
constexpr qreal kRadius = 4;
constexpr int kButtonBorderWidth = 1;
constexpr int kSearchBorderWidth = 2;
// Between a button's border and its caption.
constexpr int kButtonPaddingX = 10;
constexpr int kButtonPaddingY = 4;

// The named service and exit buttons keep their colour under the mouse. A null widget has an empty
// name and gets an ordinary face.
QColor buttonFace(const QWidget* button, bool hovered)
{
    const QString name = button ? button->objectName() : QString();
    if (name == QLatin1String("CMD_RECEBER") || name == QLatin1String("CMD_FECHA_CAIXA"))
        return kServiceFace;
    if (name == QLatin1String("CMD_SAIR"))
        return kExitFace;
    return hovered ? kButtonFaceHovered : kButtonFace;
}

// The inside of a rounded border of the given width, traced along the border's middle.
QPainterPath roundedInside(const QRectF& rect, qreal border)
{
    const qreal r = kRadius;
    // Diameter of the arc that runs along the border's middle: 7 for a border of 1, 6 for a border
    // of 2.
    const qreal d = 2 * r - border;
    QPainterPath path;
    qreal y = rect.top() + border / 2;
    path.moveTo(rect.left() + r, y);
    path.lineTo(rect.right() - r, y);
    qreal x = rect.right() - border / 2;
    // arcTo takes the circle's bounding box and degrees counted anticlockwise from three o'clock,
    // so a sweep of -90 keeps the path clockwise. For a rectangle from 0 to 100 and a border of 1,
    // x is 99.5 and the box runs from 92.5 to 99.5.
    path.arcTo(x - 2 * r + border, y, d, d, 90, -90);
    path.lineTo(x, rect.bottom() - r);
    y = rect.bottom() - border / 2;
    path.arcTo(x - 2 * r + border, y - 2 * r + border, d, d, 0, -90);
    path.lineTo(rect.left() + r, y);
    x = rect.left() + border / 2;
    path.arcTo(x, rect.bottom() - 2 * r + border / 2, d, d, 270, -90);
    path.lineTo(x, rect.top() + r);
    path.arcTo(x, rect.top() + border / 2, d, d, 180, -90);
    path.closeSubpath();
    return path;
}

// A solid rounded border: each corner as two eighth arcs, in the order that gives the corners the
// same shading as the controls had under their style sheets.
void drawRoundedBorder(QPainter* p, const QRect& area, qreal width, const QColor& colour)
{
    // As a QRectF, right() is left plus width, one more than QRect::right() gives; the strips and
    // corners below count on that.
    const QRectF r(area);
    const qreal r2 = 2 * kRadius;
    // The box is inset by half the pen so that the stroke stays inside the area: with a width of 1
    // it starts at 0.5 and the line covers 0 to 1.
    auto corner = [&](qreal x, qreal y) { return QRectF(x + width / 2, y + width / 2, r2 - width, r2 - width); };
    const QRectF topLeft = corner(r.left(), r.top()), topRight = corner(r.right() - r2, r.top());
    const QRectF bottomRight = corner(r.right() - r2, r.bottom() - r2), bottomLeft = corner(r.left(), r.bottom() - r2);
    p->setPen(QPen(colour, width, Qt::SolidLine, Qt::SquareCap));
    p->setBrush(Qt::NoBrush);
    const struct {
        const QRectF& box;
        int start;
        int span;
    } arcs[] = {{topLeft, 135, 45},     {topLeft, 135, -45},    {topRight, 45, -45},   {topRight, 45, 45},
                {bottomRight, 270, 45}, {bottomRight, 315, 45}, {bottomLeft, 270, -45}, {bottomLeft, 180, 45}};
    // drawArc counts in sixteenths of a degree: a span of 45 is passed as 720.
    for (const auto& arc : arcs)
        p->drawArc(arc.box, arc.start * 16, arc.span * 16);
    // Length of the straight sides between the corners. A button 100 wide has strips of 92, from 4
    // to 96, meeting the arcs at both ends.
    const qreal along = r.width() - r2, down = r.height() - r2;
    p->fillRect(QRectF(r.left() + kRadius, r.top(), along, width), colour);
    p->fillRect(QRectF(r.left() + kRadius, r.bottom() - width, along, width), colour);
    p->fillRect(QRectF(r.left(), r.top() + kRadius, width, down), colour);
    p->fillRect(QRectF(r.right() - width, r.top() + kRadius, width, down), colour);
}

// The face goes first because its outline runs under the middle of the border, which then covers
// the edge. save() and restore() keep the antialiasing, pen and brush from leaking into what the
// caller draws next.
void drawRoundedPanel(QPainter* p, const QRect& area, const QBrush& face, qreal border, const QColor& colour)
{
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    p->fillPath(roundedInside(QRectF(area), border), face);
    drawRoundedBorder(p, area, border, colour);
    p->restore();
}

// The style behind all the counter's controls. It keeps no state of its own, so one instance can
// serve every button, box and grid.
class CounterLookStyle : public QProxyStyle {
public:
    // Face, caption (a caption bigger than its button is cut at the border), then the focus frame.
    void drawButton(const QStyleOptionButton& button, QPainter* p, const QWidget* widget) const
    {
        // Going through proxy() leads back to drawControl below, whose bevel branch paints the
        // rounded face.
        proxy()->drawControl(CE_PushButtonBevel, &button, p, widget);
        QStyleOptionButton caption = button;
        caption.rect = subElementRect(SE_PushButtonContents, &button, widget);
        p->save();
        const int b = kButtonBorderWidth;
        // Intersecting keeps the clip the painter already had. An 80 by 30 button leaves 78 by 28
        // for the caption, so long text cannot run over the border.
        p->setClipRect(button.rect.adjusted(b, b, -b, -b), Qt::IntersectClip);
        proxy()->drawControl(CE_PushButtonLabel, &caption, p, widget);
        p->restore();
        if (button.state & State_HasFocus) {
            QStyleOptionFocusRect focus;
            // Copies just the fields common to all style options into the focus option; its
            // rectangle is replaced on the next line.
            focus.QStyleOption::operator=(button);
            focus.rect = subElementRect(SE_PushButtonFocusRect, &button, widget);
            proxy()->drawPrimitive(PE_FrameFocusRect, &focus, p, widget);
        }
    }

    void polish(QWidget* widget) override
    {
        QProxyStyle::polish(widget);
        if (qobject_cast<QPushButton*>(widget))
            widget->setAttribute(Qt::WA_Hover); // the lighter face follows the mouse
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* p,
                     const QWidget* widget) const override
    {
        if (element == CE_PushButtonBevel) {
            drawRoundedPanel(p, option->rect, buttonFace(widget, option->state & State_MouseOver),
                             kButtonBorderWidth, kButtonBorder);
            return;
        }
        // An option that is not a button option falls through to the base style.
        if (element == CE_PushButton) {
            if (const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option)) {
                drawButton(*button, p, widget);
                return;
            }
        }
        QProxyStyle::drawControl(element, option, p, widget);
    }

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* p,
                       const QWidget* widget) const override
    {
        // Base colour and border are drawn together here, so the base style's own frame is not
        // painted for the box.
        if (element == PE_PanelLineEdit) {
            drawRoundedPanel(p, option->rect, option->palette.base(), kSearchBorderWidth, kSearchBorder);
            return;
        }
        QProxyStyle::drawPrimitive(element, option, p, widget);
    }

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override
    {
        // Padding and border count on both sides: a caption of 60 by 16 asks for a button of 82 by
        // 26.
        if (type == CT_PushButton)
            return size + 2 * QSize(kButtonPaddingX + kButtonBorderWidth, kButtonPaddingY + kButtonBorderWidth);
        if (type == CT_LineEdit)
            return size + 2 * QSize(kSearchBorderWidth, kSearchBorderWidth);
        return QProxyStyle::sizeFromContents(type, option, size, widget);
    }

    // The reverse of sizeFromContents: 11 and 5 come off each side, so 82 by 26 gives back 60 by
    // 16. Change the two together, or captions and typed text lose room.
    QRect subElementRect(SubElement element, const QStyleOption* option, const QWidget* widget) const override
    {
        if (element == SE_PushButtonContents) {
            const int x = kButtonPaddingX + kButtonBorderWidth, y = kButtonPaddingY + kButtonBorderWidth;
            return option->rect.adjusted(x, y, -x, -y);
        }
        if (element == SE_LineEditContents)
            return option->rect.adjusted(kSearchBorderWidth, kSearchBorderWidth, -kSearchBorderWidth,
                                         -kSearchBorderWidth);
        return QProxyStyle::subElementRect(element, option, widget);
    }

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        // The hint travels as an int holding the colour's ARGB bits, which the table view turns
        // back into a colour.
        if (hint == SH_Table_GridLineColor)
            return int(kGridLine.rgba());
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace

// Needs the QApplication, which becomes the owner. The QPointer goes null when the style is
// destroyed, so a later call builds a new one instead of returning a dangling pointer.
// QWidget::setStyle does not take ownership, so destroying a control leaves the style alive for
// the others.
QStyle* counterLook()
{
    static QPointer<CounterLookStyle> style;
    if (!style) {
        style = new CounterLookStyle;
        style->setParent(qApp); // one for the run
    }
    return style;
}

void lookAsCounterButton(QPushButton* button)
{
    button->setStyle(counterLook());
    QFont f = button->font();
    f.setBold(true);
    button->setFont(f);
}

void lookAsSearchBox(QLineEdit* box)
{
    box->setStyle(counterLook());
}

// The order matters: the grid's palette is read and given to the scroll bars and headers before
// the grid itself turns white.
void lookAsCounterGrid(QTableWidget* grid)
{
    grid->setStyle(counterLook());
    QPalette window = grid->palette();
    // Marks every role as set explicitly. Without this the parts would take the roles left open
    // from their parent, the grid, and turn white with it.
    window.setResolveMask(QPalette::ResolveMask(~0ULL));
    for (QWidget* part : std::initializer_list<QWidget*>{grid->verticalScrollBar(), grid->horizontalScrollBar(),
                                                       grid->horizontalHeader(), grid->verticalHeader()})
        part->setPalette(window);
    QPalette white = window;
    const QColor colour(Qt::white);
    for (QPalette::ColorRole role : {QPalette::Base, QPalette::Window, QPalette::Light, QPalette::Midlight})
        white.setColor(role, colour);
    // darker(150) divides the brightness by 1.5 and darker(300) by 3, so white gives greys of 170
    // and 85 for the grid's shaded edges.
    white.setColor(QPalette::Dark, colour.darker(150));
    white.setColor(QPalette::Shadow, colour.darker(300));
    grid->setPalette(white);
}

} // namespace faunora
