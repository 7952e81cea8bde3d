#pragma once
// Figures of many order lines read with one statement per thousand lines instead of one per line
// (queryInChunks, platform/ChunkedStatements.h).
#include "platform/ChunkedStatements.h"

#include <QStringList>
#include <QVariantList>

namespace faunora {

// Texts as values to bind.
QVariantList textValues(const QStringList& texts);

} // namespace faunora
