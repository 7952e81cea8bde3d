/*
 * Finds the printer for a label and draws labels on it as the pages of one print job.
 * prepareLabelPrinter searches first and then, when slot 20 asks for it, marks the current printer
 * as holding label paper; printLabelPages compares that mark with the current printer to choose
 * the page size. The mark is a single printer name shared by the whole program, so a search must
 * come before the marking and both before the printing.
 */
#include "labels/LabelPrinter.h"

#include "core/ProcessContext.h"
#include "core/screens/PrinterSelection.h"
#include "labels/LabelCanvas.h"
#include "platform/MsgBox.h"
#include "platform/Printing.h"

#include <QPainter>
#include <QPagedPaintDevice>
#include <QPrinterInfo>

namespace faunora {

namespace {

// The printer that was last set to label paper; a printer chosen again starts with its own paper.
QString& labelPaperPrinter()
{
    static QString printer;
    return printer;
}

QString storePattern() { return QStringLiteral("*L%1_GONDOLAS*").arg(lojaSelecionada); }

QPageSize ownPageSize(const QString& printer)
{
    if (printDirectory().isEmpty()) {
        // A name the system does not know gives an empty QPrinterInfo, whose page size is not
        // valid, and A4 takes over. With a print directory set, the printer is not asked.
        const QPageSize own = QPrinterInfo::printerInfo(printer).defaultPageSize();
        if (own.isValid())
            return own;
    }
    return QPageSize(QPageSize::A4);
}

} // namespace

bool findLabelPrinter(LabelPrinterRule rule, const QString& slot20)
{
    const bool found = rule == LabelPrinterRule::Standard
                           ? selectPrinterLike(slot20, LikeCompare::Text)
                           : selectPrinterLike(rule == LabelPrinterRule::CaseCounting ? slot20 : storePattern(),
                                               LikeCompare::Binary);
    // Cleared even when the search lands on the marked printer again, so label paper must be asked
    // for anew. A failed search keeps the mark, and the next label may still use it.
    if (found)
        labelPaperPrinter().clear();
    return found;
}

void setLabelPaper(const QString& slot20, bool found)
{
    if (found && slot20.contains(QLatin1String("GONDOL")))
        setLabelPaper();
}

void setLabelPaper() { labelPaperPrinter() = currentPrinterName(); }

bool currentPrinterHasLabelPaper()
{
    // Without the empty test, no mark and no current printer would compare as equal names and
    // count as label paper.
    return !labelPaperPrinter().isEmpty() && labelPaperPrinter() == currentPrinterName();
}

void resetLabelPaper() { labelPaperPrinter().clear(); }

bool prepareLabelPrinter(LabelPrinterRule rule, const QString& slot20)
{
    const bool found = findLabelPrinter(rule, slot20);
    // The other two rules go on with found = false: the paper is left alone and the label goes to
    // the current printer.
    if (!found && rule == LabelPrinterRule::Standard) {
        showPrinterError();
        return false;
    }
    setLabelPaper(slot20, found);
    return true;
}

void showPrinterError()
{
    MsgBox(QStringLiteral("     Não foi possivel encontrar a impressora.").toUpper() +
               QStringLiteral("\r\n\r\nVerifique se o computador que possui a impressora instalada\r\n"
                              "está conectado ao Servidor BICHO MUNDO."),
           vbOKOnly | vbExclamation, QStringLiteral("Erro de impressora"));
}

QString printLabel(const LabelCanvas& canvas) { return printLabelPages({canvas}, 1); }

QString printLabelPages(const QList<LabelCanvas>& pages, int copies)
{
    // Leaves before a job is opened; pages.first() below needs at least one label.
    if (pages.isEmpty())
        return QString();
    const QString printer = currentPrinterName();
    PrintJobOptions options;
    options.copies = copies;
    options.documentName = QStringLiteral("Etiqueta");
    options.marginsMm = QMarginsF();
    options.orientation = QPageLayout::Portrait;
    // The first label sets the page for the whole job, hence one size for all of them. ExactMatch
    // keeps Qt from replacing the label's size with a standard one close to it.
    options.pageSize = currentPrinterHasLabelPaper()
                           ? QPageSize(pages.first().sizeMm(), QPageSize::Millimeter, QStringLiteral("Etiqueta"),
                                       QPageSize::ExactMatch)
                           : ownPageSize(printer);
    PrintJob job(printer, options);
    for (int i = 0; i < pages.size(); ++i) {
        // The job already stands on its first page; a new page here for i = 0 would put a blank
        // one in front.
        if (i > 0)
            job.newPage();
        renderLabel(pages.at(i), job.painter(), job.device().logicalDpiX());
    }
    return job.finish();
}

} // namespace faunora
