/*
 * Asks for a printer through the chooser screen, which answers in the shared Parametro array, and
 * draws a window on the current printer's page.
 */
#include "clinic/ClinicPrinting.h"

#include "core/ProcessContext.h"
#include "platform/Printing.h"
#include "platform/ScreenRegistry.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <QWidget>

namespace faunora {

bool chooseClinicPrinter(QWidget* parent)
{
    // Cleared first, so an "OK" left by an earlier choice isn't taken for this one's answer.
    Parametro[19] = QString();
    openScreenModal(QStringLiteral("Impressora"), parent);
    return Parametro[19].toString() == QLatin1String("OK");
}

int chosenCopies() { return qMax(1, Parametro[18].toInt()); }

QString printClinicWindow(QWidget* window, const QString& documentName, int copies)
{
    PrintJobOptions options;
    options.copies = copies;
    options.documentName = documentName;
    PrintJob job(currentPrinterName(), options);
    QPainter& painter = job.painter();
    const QRect page = painter.viewport();
    // The smaller ratio serves both directions and keeps the proportions: a 1000 by 500 window on
    // a 4000 by 3000 page is scaled by 4, not 6. The qMax guards against dividing by zero.
    const double scale = qMin(double(page.width()) / qMax(1, window->width()), double(page.height()) / qMax(1, window->height()));
    painter.save();
    painter.scale(scale, scale);
    // With DrawChildren alone, the window's own background is not painted.
    window->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    painter.restore();
    return job.finish();
}

} // namespace faunora
