#pragma once
// A label window: a window laid out at the size of one label. The caller fills the hand-over slots
// and shows it modally; when it shows it writes its texts from the slots, finds its printer, prints
// its own face as one page and closes itself. Each label design is a subclass with its element table
// and the rules that fill it.
#include "labels/LabelCanvas.h"
#include "labels/LabelPrinter.h"

#include <QDialog>

class QPainter;

namespace faunora {

class LabelWindow : public QDialog {
    Q_OBJECT
public:
    LabelWindow(QWidget* parent, const QString& name, LabelCanvas design,
                LabelPrinterRule rule = LabelPrinterRule::Standard);

    const LabelCanvas& canvas() const { return m_canvas; }

    // Writes the texts from the hand-over slots on the design as drawn (tests call it to read a label
    // without printing); filling again starts from the design, so no rule moves an element twice.
    void fill();
    // The whole work of the window, once: texts, printer, one page, close.
    void activate();

protected:
    LabelCanvas& face() { return m_canvas; }
    virtual void fillFromSlots() = 0;
    // The printer steps and the page; the standard label adds its fall-back printers.
    virtual void printOnce();
    // Runs the work once the window shows (the delivery label waits for its timer instead).
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // Prints the face on the current printer with no search and no paper setting, the window hidden
    // meanwhile. Kept from the design; nothing calls it.
    void printHelper();

private:
    LabelCanvas m_design;
    LabelCanvas m_canvas;
    LabelPrinterRule m_rule;
    bool m_activated = false;
};

// The Code 39 drawer the shelf-label windows carry (nothing calls it): `bc_string` upper-cased between
// start and stop marks, bars from (XINICIAL, YINICIAL) down AlturaBarra pixels of the target, the
// narrow element LarguraBarra pixels (rounded half to even, at least 1); the text is then printed at
// (25, YINICIAL + 36) in "Courier New" 12.
void DrawCODIGO(const QString& bc_string, short YINICIAL, short XINICIAL, short AlturaBarra, double LarguraBarra,
                QPainter& obj);

} // namespace faunora
