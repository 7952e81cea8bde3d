/*
 * Runs pdftotext, pdftoppm and zbarimg as child processes and turns their output into pages,
 * pictures and codes a test can compare. Layout checks go from readPdfPages, which parses the
 * tool's XML, through pageLayoutFaults to pdfLayoutFaults; barcodes are read by rendering each
 * page, cutting it into strips and decoding those. Nothing is kept between calls, and pictures lie
 * in temporary folders that go when the call ends. Exit codes are not looked at, so a missing tool
 * shows as no pages, a null picture or no codes.
 */
#include "support/PdfPages.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>

namespace faunora::test {

namespace {

// Waits up to a minute, then kills the tool; what it wrote to standard output by then is returned
// either way.
QByteArray runTool(const QString& program, const QStringList& arguments)
{
    QProcess p;
    p.start(program, arguments);
    if (!p.waitForFinished(60000))
        p.kill();
    return p.readAllStandardOutput();
}

QRectF boxOf(const QXmlStreamAttributes& a)
{
    const auto at = [&](const char* name) { return a.value(QLatin1String(name)).toDouble(); };
    return QRectF(QPointF(at("xMin"), at("yMin")), QPointF(at("xMax"), at("yMax")));
}

QString describe(const PdfLine& line)
{
    const QRectF& b = line.box;
    return QStringLiteral("\"%1\" (%2,%3 to %4,%5)")
        .arg(line.text)
        .arg(b.left(), 0, 'f', 1)
        .arg(b.top(), 0, 'f', 1)
        .arg(b.right(), 0, 'f', 1)
        .arg(b.bottom(), 0, 'f', 1);
}

} // namespace

QList<PdfLine> PdfPage::rows() const
{
    QList<PdfLine> sorted = lines;
    std::sort(sorted.begin(), sorted.end(), [](const PdfLine& a, const PdfLine& b) {
        return a.box.center().y() < b.box.center().y() - 1 ||
               (std::abs(a.box.center().y() - b.box.center().y()) <= 1 && a.box.left() < b.box.left());
    });
    QList<PdfLine> rows;
    for (const PdfLine& line : sorted) {
        // The centre compared is that of the joined box, which moves as lines join: boxes from 95
        // to 105 and 95.8 to 105.8 become 95 to 105.8, centre 100.4, so a line centred at 102
        // starts a new row.
        if (!rows.isEmpty() && std::abs(rows.last().box.center().y() - line.box.center().y()) <= 1) {
            rows.last().text += u' ' + line.text;
            rows.last().box |= line.box;
        } else {
            rows << line;
        }
    }
    return rows;
}

QString PdfPage::text() const
{
    QStringList all;
    for (const PdfLine& row : rows())
        all << row.text;
    return all.join(u'\n');
}

std::optional<PdfLine> PdfPage::find(const QString& part) const
{
    // Searching joined rows lets `part` run across lines side by side, with one blank where they
    // meet.
    for (const PdfLine& row : rows())
        if (row.text.contains(part))
            return row;
    return std::nullopt;
}

QList<PdfPage> readPdfPages(const QString& file)
{
    QXmlStreamReader xml(runTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox-layout"), file, QStringLiteral("-")}));
    QList<PdfPage> pages;
    // Filled across several turns of the loop: a line's start resets it, its words add to it, and
    // its end hands it to the last page.
    PdfLine line;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        const QStringView name = xml.name();
        if (token == QXmlStreamReader::StartElement) {
            if (name == QLatin1String("page"))
                pages << PdfPage{QSizeF(xml.attributes().value(QLatin1String("width")).toDouble(),
                                        xml.attributes().value(QLatin1String("height")).toDouble()),
                                 {}};
            else if (name == QLatin1String("line"))
                line = PdfLine{QString(), boxOf(xml.attributes()), {}};
            else if (name == QLatin1String("word")) {
                // Taken before the text, because readElementText moves the reader on to the word's
                // end tag, where these attributes are gone.
                const QRectF box = boxOf(xml.attributes());
                const QString text = xml.readElementText();
                line.text += (line.text.isEmpty() ? QString() : QStringLiteral(" ")) + text;
                line.words << PdfWord{text, box};
            }
        } else if (token == QXmlStreamReader::EndElement && name == QLatin1String("line") && !pages.isEmpty()) {
            pages.last().lines << line;
        }
    }
    return pages;
}

QString pdfText(const QString& file)
{
    // Line and page breaks become single blanks too, so a phrase is found even where it wraps.
    return QString::fromUtf8(runTool(QStringLiteral("pdftotext"), {file, QStringLiteral("-")})).simplified();
}

QRectF letterBox(const QRectF& lineBox, double slackPt)
{
    // A box from 0 to 10 in height counts from 2 to 8; the sides lose only the slack.
    const double trim = lineBox.height() / 5;
    return lineBox.adjusted(slackPt, trim, -slackPt, -trim);
}

QStringList pageLayoutFaults(const PdfPage& page, double slackPt)
{
    QStringList faults;
    // The page grows by the slack while the line's box shrinks by it, so at 0.5 a line may stick
    // out 1 point to the left or right.
    const QRectF inside = QRectF(QPointF(0, 0), page.size).adjusted(-slackPt, -slackPt, slackPt, slackPt);
    for (const PdfLine& line : page.lines)
        if (!inside.contains(letterBox(line.box, slackPt)))
            faults << QStringLiteral("outside the page: ") + describe(line);
    // Words are compared rather than line boxes, since a line of words far apart has a box that
    // also covers the gap, where another line may rightly stand. Edges that only touch do not
    // count.
    const auto meet = [slackPt](const PdfLine& a, const PdfLine& b) {
        for (const PdfWord& x : a.words)
            for (const PdfWord& y : b.words)
                if (letterBox(x.box, slackPt).intersects(letterBox(y.box, slackPt)))
                    return true;
        return false;
    };
    for (qsizetype i = 0; i < page.lines.size(); ++i)
        for (qsizetype j = i + 1; j < page.lines.size(); ++j) {
            if (meet(page.lines[i], page.lines[j]))
                faults << QStringLiteral("overlapping: ") + describe(page.lines[i]) + QStringLiteral(" and ") +
                              describe(page.lines[j]);
        }
    return faults;
}

QStringList pdfLayoutFaults(const QString& file)
{
    const QList<PdfPage> pages = readPdfPages(file);
    // Without this an unreadable file would give an empty list, which reads as a page layout with
    // no faults.
    if (pages.isEmpty())
        return {QStringLiteral("no page could be read from ") + file};
    QStringList faults;
    for (qsizetype p = 0; p < pages.size(); ++p)
        for (const QString& fault : pageLayoutFaults(pages[p]))
            faults << QStringLiteral("page %1: ").arg(p + 1) + fault;
    return faults;
}

QImage pdfPagePicture(const QString& file, int dpi, int page)
{
    QTemporaryDir pictures;
    const QString number = QString::number(page);
    // With -singlefile the tool adds no page number to the name, so the picture is page.png
    // whichever page was asked for.
    runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"), number,
                                         QStringLiteral("-l"), number, QStringLiteral("-png"),
                                         QStringLiteral("-singlefile"), file, pictures.filePath("page")});
    return QImage(pictures.filePath("page.png"));
}

QStringList decodeBarcodes(const QString& file, int dpi, int piecesAcross)
{
    QTemporaryDir pictures;
    const QString png = pictures.filePath(QStringLiteral("piece.png"));
    const qsizetype pages = readPdfPages(file).size();
    QStringList codes;
    for (int page = 1; page <= pages; ++page) {
        const QImage picture = pdfPagePicture(file, dpi, page);
        // Whole pixels only: 1000 across in 3 pieces gives strips of 333, and the last column is
        // left out. A code that crosses a cut is whole in neither strip.
        const int width = picture.width() / piecesAcross;
        for (int piece = 0; piece < piecesAcross; ++piece) {
            picture.copy(piece * width, 0, width, picture.height()).save(png);
            QStringList found = QString::fromUtf8(runTool(QStringLiteral("zbarimg"), {QStringLiteral("-q"), png}))
                                    .split(u'\n', Qt::SkipEmptyParts);
            std::sort(found.begin(), found.end()); // the decoder's order within a piece is its own
            codes << found;
        }
    }
    return codes;
}

} // namespace faunora::test
