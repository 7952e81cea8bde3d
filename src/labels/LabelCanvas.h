#pragma once
// The face of a label window: a table of text boxes, black rectangles, lines, pictures and panels
// placed in twips from the label's top-left corner, as each label is designed. The window writes the
// texts it receives into the table; one renderer draws the table on any device (the window on the
// screen, the printer's page, an image) at that device's resolution.
#include <QColor>
#include <QLine>
#include <QList>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <QSizeF>
#include <QString>

class QImage;
class QPainter;

namespace faunora {

enum class ElementKind { Text, Rectangle, Line, Picture, Panel };

struct LabelFont {
    const char* face;
    double points;
    bool bold;
};
constexpr LabelFont arial(double points) { return {"Arial", points, false}; }
constexpr LabelFont arialBold(double points) { return {"Arial", points, true}; }

struct LabelElement {
    QString name;
    ElementKind kind = ElementKind::Text;
    QRect place;                // twips; inside a panel, from the panel's top-left corner
    QLine line;                 // twips, for a line
    int lineWidth = 1;          // screen pixels of the design (15 twips each), for a line
    QString text;               // the design text, replaced by what the window writes
    LabelFont font = arial(8.25);
    Qt::Alignment align = Qt::AlignLeft;
    QColor colour = Qt::black;  // text colour, or the fill of a rectangle or panel
    QColor background;          // an opaque text box's fill; invalid = transparent
    QString picture;            // resource of a picture, stretched to its box
    QString panel;              // the panel the element sits in
    bool visible = true;

    LabelElement hidden() const;
    LabelElement whiteText() const;
    // White text on an opaque black box (a band).
    LabelElement onBlack() const;
    LabelElement in(const QString& panelName) const;
};

LabelElement textBox(const QString& name, const QRect& twips, const QString& design, LabelFont font,
                     Qt::Alignment align = Qt::AlignLeft);
LabelElement blackRectangle(const QString& name, const QRect& twips);
LabelElement blackLine(const QString& name, const QLine& twips, int width);
LabelElement pictureBox(const QString& name, const QRect& twips, const QString& resource);
// A white box without border that holds other elements; hiding it hides them.
LabelElement whitePanel(const QString& name, const QRect& twips);

class LabelCanvas {
public:
    LabelCanvas(const QSize& twips, QList<LabelElement> elements);

    QSize size() const { return m_size; }
    // The label's size in millimetres (1440 twips to the inch).
    QSizeF sizeMm() const;
    const QList<LabelElement>& elements() const { return m_elements; }

    bool contains(const QString& name) const;
    // The element of that name; a name the design lacks is a programming error and raises.
    const LabelElement& element(const QString& name) const;
    LabelElement& element(const QString& name);

    QString text(const QString& name) const { return element(name).text; }
    void setText(const QString& name, const QString& text) { element(name).text = text; }
    void setVisible(const QString& name, bool visible) { element(name).visible = visible; }
    void moveTo(const QString& name, int left, int top);
    void moveRight(const QString& name, int twips);

    // Whether the element prints: it and the panel it sits in are visible.
    bool prints(const QString& name) const;
    // Its place on the label (a panel's offset added), in twips.
    QRect placeOnLabel(const QString& name) const;

private:
    int indexOf(const QString& name) const;

    QSize m_size;
    QList<LabelElement> m_elements;
};

// Draws the label with its top-left corner at `origin` (device pixels) on a device of `dpi` dots per
// inch. Fonts take their size from the device, so the painter must not be scaled.
void renderLabel(const LabelCanvas& canvas, QPainter& painter, double dpi, const QPointF& origin = QPointF());
// The label alone as a white image of that resolution.
QImage renderLabelImage(const LabelCanvas& canvas, double dpi);

} // namespace faunora
