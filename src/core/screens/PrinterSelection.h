#pragma once
// How printing screens find their printer: by a Like pattern on the installed printers' names
// (the name chosen in the printer chooser, or patterns such as "*L3_GONDOLAS*").
#include "platform/Like.h"

#include <QString>
#include <QStringList>

namespace faunora {

// The installed printer named exactly so (the name chosen in the chooser may hold "[", "#" or "?" and
// so not match itself as a pattern); else the first installed printer, in the system's order, whose
// name matches the pattern ("*", "?", "#" and "[...]" keep their meaning). LikeCompare::Text compares
// both upper-cased (the usual search); LikeCompare::Binary as they stand, case counting.
QString printerLike(const QString& pattern, LikeCompare compare = LikeCompare::Text);

// Makes that printer the program's current printer; false (current printer unchanged) when none matches.
bool selectPrinterLike(const QString& pattern, LikeCompare compare = LikeCompare::Text);

// The printers the chooser offers as the store's own: the second character of the name equals the
// store letter (the first character of the command line), case counting.
QStringList storePrinters(const QStringList& printers, const QString& command);

} // namespace faunora
