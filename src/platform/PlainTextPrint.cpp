/*
 * Prints text in a fixed-width font, cutting long lines by character count, not between words.
 * TABs are expanded before the cut, so that each character takes one column. The height left
 * decides when a new page starts.
 */
#include "platform/PlainTextPrint.h"

#include "platform/FontFaces.h"
#include "platform/Printing.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QRegularExpression>
#include <QStringList>

namespace faunora {

namespace {

constexpr int kTabStop = 8;

// The line with its TABs turned into blanks up to the next stop.
QString expandTabs(const QString& line)
{
    QString out;
    for (const QChar c : line) {
        // Adds 1 to 8 blanks: after 3 characters 8 - 3 = 5, after 8 a full 8.
        if (c == u'\t')
            out += QString(kTabStop - out.size() % kTabStop, u' ');
        else
            out += c;
    }
    return out;
}

// The printed lines of one text line: pieces of at most `columns` characters.
QStringList wrapped(const QString& line, int columns)
{
    // The loop below gives no piece for an empty line, so its blank line would be lost.
    if (line.isEmpty())
        return {QString()};
    QStringList pieces;
    for (qsizetype at = 0; at < line.size(); at += columns)
        pieces << line.mid(at, columns);
    return pieces;
}

} // namespace

void printPlainText(PrintJob& job, const QString& text, double pointSize)
{
    QPainter& painter = job.painter();
    painter.setFont(windowsFont(QStringLiteral("Courier New"), pointSize));
    const QFontMetricsF metrics(painter.font(), painter.device());
    const QRectF page = painter.viewport();
    // At least 1, as a step of 0 would keep the loop in wrapped from ending.
    const int columns = std::max(1, int(page.width() / metrics.horizontalAdvance(u'M')));
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    double y = 0;
    for (const QString& line : text.split(lineEnd)) {
        for (const QString& piece : wrapped(expandTabs(line), columns)) {
            if (y + metrics.height() > page.height()) {
                job.newPage();
                y = 0;
            }
            painter.drawText(QPointF(0, y + metrics.ascent()), piece);
            y += metrics.lineSpacing();
        }
    }
}

} // namespace faunora
