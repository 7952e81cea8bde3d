#pragma once
// Printed pages read back as a person reads them: the text of a PDF file with where each line lies
// (pdftotext -bbox-layout, in points from the page's top-left corner), checks that every line lies
// inside its page and off the other lines, and the barcodes of a page decoded from a picture of it
// at a printer's resolution (pdftoppm and zbarimg).
#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <optional>
#include <string>

namespace faunora::test {

struct PdfWord {
    QString text;
    QRectF box;
};

struct PdfLine {
    QString text; // its words, one blank between them
    QRectF box;
    QList<PdfWord> words; // the reader joins words far apart on one baseline into one line
};

struct PdfPage {
    QSizeF size; // points
    QList<PdfLine> lines; // as the reader splits them (text far apart on one row makes several)

    // The rows of the page as a person reads them: lines side by side on one baseline joined from left
    // to right, with the box around them; top to bottom.
    QList<PdfLine> rows() const;
    QString text() const;                      // the rows, one per line of text
    std::optional<PdfLine> find(const QString& part) const; // the first row that holds `part`
};

// Every page of a PDF file; empty when the file cannot be read.
QList<PdfPage> readPdfPages(const QString& file);

// The text of a PDF file, its blanks run together.
QString pdfText(const QString& file);

// What a person would notice on the page: a word (partly) outside the page or two words of different
// lines that overlap, one message per fault (naming the lines). `slackPt` forgives the rounding of the boxes.
QStringList pageLayoutFaults(const PdfPage& page, double slackPt = 0.5);

// The part of a line's box its letters fill: the box is the face's whole height, accents and
// descenders included, so its top and bottom fifth do not count when lines meet.
QRectF letterBox(const QRectF& lineBox, double slackPt = 0.5);

// Every line of every page of the file, checked as above; the faults carry their page number.
QStringList pdfLayoutFaults(const QString& file);

// Every line of the file's pages inside its page and off the others (the faults are named when not).
#define EXPECT_PDF_LAYOUT_CLEAN(file) \
    EXPECT_EQ(::faunora::test::pdfLayoutFaults(file).join(u'\n').toStdString(), std::string())

// A picture of one page (from 1) of the file at `dpi`; null when it cannot be made.
QImage pdfPagePicture(const QString& file, int dpi, int page = 1);

// The barcodes on each page of the file rendered at `dpi`, as the decoder reads them ("EAN-13:..." or
// "CODE-39:..."), page after page. The decoder names a code once however often a picture shows it:
// `piecesAcross` cuts each page into that many upright strips, read one by one (labels side by side).
QStringList decodeBarcodes(const QString& file, int dpi = 203, int piecesAcross = 1);

} // namespace faunora::test
