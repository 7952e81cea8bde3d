#include "core/screens/PrinterSelection.h"

#include "platform/Like.h"
#include "platform/Printing.h"

namespace faunora {

QString printerLike(const QString& pattern)
{
    const QString upperPattern = pattern.toUpper();
    for (const QString& printer : installedPrinters())
        if (Like(printer.toUpper(), upperPattern))
            return printer;
    return QString();
}

bool selectPrinterLike(const QString& pattern)
{
    const QString printer = printerLike(pattern);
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
    for (const QString& printer : printers)
        if (printer.size() > 1 && printer.at(1) == letter)
            own << printer;
    return own;
}

} // namespace faunora
