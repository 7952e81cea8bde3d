#pragma once
// How printing screens find their printer: by a Like pattern on the installed printers' names
// (the name chosen in the printer chooser, or patterns such as "*L3_GONDOLAS*").
#include <QString>
#include <QStringList>

namespace faunora {

// The first installed printer, in the system's order, whose upper-cased name matches the
// upper-cased pattern ("*", "?", "#" and "[...]" keep their meaning); empty when none does.
QString printerLike(const QString& pattern);

// Makes that printer the program's current printer; false (current printer unchanged) when none matches.
bool selectPrinterLike(const QString& pattern);

// The printers the chooser offers as the store's own: the second character of the name equals the
// store letter (the first character of the command line), case counting.
QStringList storePrinters(const QStringList& printers, const QString& command);

} // namespace faunora
