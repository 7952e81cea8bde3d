#pragma once
// The label windows whose whole design is data: an element table and a small rule that fills it from
// the hand-over slots, with the printer rule of the window. One window class serves them all, under
// each window's own name.
#include "labels/LabelWindow.h"

#include <QList>

namespace faunora {

struct LabelLayout {
    const char* window;
    LabelCanvas (*design)();
    void (*fill)(LabelCanvas& canvas);
    LabelPrinterRule rule = LabelPrinterRule::Standard;
};

// The store-wide promotion labels, the loyalty labels, and the divider, instalment, partner, offer and
// plain labels.
QList<LabelLayout> promotionLabelLayouts();
QList<LabelLayout> loyaltyLabelLayouts();
QList<LabelLayout> otherLabelLayouts();

class LayoutLabelWindow : public LabelWindow {
    Q_OBJECT
public:
    LayoutLabelWindow(QWidget* parent, const LabelLayout& layout);

protected:
    void fillFromSlots() override;

private:
    void (*m_fill)(LabelCanvas& canvas);
};

} // namespace faunora
