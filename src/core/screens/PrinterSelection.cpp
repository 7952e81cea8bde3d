/*
 * Finds installed printers by name or pattern, makes one current, and picks out a store's own by
 * the second character of their names.
 */
#include "core/screens/PrinterSelection.h"

#include "platform/Like.h"
#include "platform/Printing.h"

namespace faunora {

QString printerLike(const QString& pattern, LikeCompare compare)
{
    const bool upper = compare == LikeCompare::Text;
    const QStringList printers = installedPrinters();
    // All exact names are tried before any pattern, so an earlier pattern match cannot win over
    // the printer named in full.
    for (const QString& printer : printers)
        if (printer.compare(pattern, upper ? Qt::CaseInsensitive : Qt::CaseSensitive) == 0)
            return printer;
    const QString wanted = upper ? pattern.toUpper() : pattern;
    for (const QString& printer : printers)
        if (Like(upper ? printer.toUpper() : printer, wanted))
            return printer;
    return QString();
}

bool selectPrinterLike(const QString& pattern, LikeCompare compare)
{
    const QString printer = printerLike(pattern, compare);
    if (printer.isEmpty())
        return false;
    setCurrentPrinterName(printer);
    return true;
}

QStringList storePrinters(const QStringList& printers, const QString& command)
{
    QStringList own;
    if (command.isEmpty())
        return own;
    const QChar letter = command.at(0);
    // Command "3" keeps "L3_GONDOLAS" but not "3L"; the size check skips names with no second
    // character.
    for (const QString& printer : printers)
        if (printer.size() > 1 && printer.at(1) == letter)
            own << printer;
    return own;
}

} // namespace faunora
