#pragma once
// How a label window finds its printer and prints itself on one page. The printer chooser hands over
// a printer name (or a pattern) in slot 20; the search makes the first printer that matches the
// current printer of the program, and a slot that names a shelf-label printer ("GONDOL") sets that
// printer to label paper. The current printer and its paper stay for the next labels.
#include <QList>
#include <QString>

namespace faunora {

class LabelCanvas;

enum class LabelPrinterRule {
    Standard,     // slot 20 against the names, both upper-cased; the printer error when none matches
    CaseCounting, // the divider: slot 20 as it stands; no message, the current printer when none matches
    StorePattern, // the partner and plain labels: "*L<lojaSelecionada>_GONDOLAS*", case counting; no
                  // message, the current printer when none matches
};

// The search of the rule over the installed printers, in the system's order. The printer found
// becomes current with its own paper; true when one matched.
bool findLabelPrinter(LabelPrinterRule rule, const QString& slot20);

// When a printer was found and slot 20 holds "GONDOL" (case counting), the current printer takes
// label paper: a page of the label's own size, portrait.
void setLabelPaper(const QString& slot20, bool found);
// The current printer takes label paper whatever slot 20 holds (the barcode strip always does).
void setLabelPaper();
bool currentPrinterHasLabelPaper();
// Tests: every printer back to its own paper.
void resetLabelPaper();

// The search of the rule and the label paper, with the printer error when the standard search finds
// nothing: true when the label is to be printed on the current printer.
bool prepareLabelPrinter(LabelPrinterRule rule, const QString& slot20);

// "Erro de impressora": no printer matched.
void showPrinterError();

// The label as one page on the current printer: on label paper the page is the label's size,
// otherwise the printer's own page with the label at its top-left corner. Returns the PDF file
// written when printing goes to files.
QString printLabel(const LabelCanvas& canvas);
// Several labels of one size as the pages of one job, each page printed `copies` times.
QString printLabelPages(const QList<LabelCanvas>& pages, int copies);

} // namespace faunora
