#pragma once
#include <QStringList>

namespace faunora {

// Registers the demo hand-over of each label window named: the slots a print of the shelf-label list
// fills for a demo product whose promotion picks that window.
void registerLabelDemoHandOvers(const QStringList& windows);

} // namespace faunora
