/*
 * Each window builds its own canvas from the layout's design; the stored fill function later
 * writes into it.
 */
#include "labels/LabelLayouts.h"

namespace faunora {

LayoutLabelWindow::LayoutLabelWindow(QWidget* parent, const LabelLayout& layout)
    : LabelWindow(parent, QString::fromLatin1(layout.window), layout.design(), layout.rule), m_fill(layout.fill)
{
}

void LayoutLabelWindow::fillFromSlots() { m_fill(face()); }

} // namespace faunora
