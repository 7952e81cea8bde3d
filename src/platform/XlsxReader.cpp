// The .xlsx side of the workbook reader: the zip's workbook part lists the sheets and the date
// system, its relations file says where each sheet's part is, shared strings and cell styles give
// texts and date cells. A part nested deeper than any workbook's is refused before it is read.
#include "platform/Workbook.h"

#include "platform/XlsNumberFormats.h"
#include "platform/XmlDepth.h"
#include "platform/ZipArchive.h"

#include <QHash>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <cmath>
#include <optional>

namespace faunora {

namespace {

// "_x000D_" and the like: characters that XML cannot hold as they stand.
QString unescapeXlsx(const QString& s)
{
    if (!s.contains(QLatin1String("_x")))
        return s;
    static const QRegularExpression code(QStringLiteral("_x([0-9A-Fa-f]{4})_"));
    QString out;
    qsizetype last = 0;
    for (auto it = code.globalMatch(s); it.hasNext();) {
        const auto m = it.next();
        out += s.mid(last, m.capturedStart() - last);
        out += QChar(char16_t(m.captured(1).toUShort(nullptr, 16)));
        last = m.capturedEnd();
    }
    return out + s.mid(last);
}

QString attribute(const QXmlStreamReader& r, QStringView name)
{
    for (const QXmlStreamAttribute& a : r.attributes())
        if (a.name() == name)
            return a.value().toString();
    return {};
}

// A piece of text read, counted against the workbook's budget.
QString budgeted(QString text, WorkbookBudget& budget)
{
    budget.text(text.size());
    return text;
}

QStringList sharedStrings(const QByteArray& xml, WorkbookBudget& budget)
{
    QStringList texts;
    QXmlStreamReader r(xml);
    QString current;
    int phonetic = 0; // reading aids (rPh) are not part of the text
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            if (r.name() == u"si")
                current.clear();
            else if (r.name() == u"rPh")
                ++phonetic;
            else if (r.name() == u"t" && phonetic == 0)
                current += budgeted(r.readElementText(), budget);
        } else if (r.isEndElement()) {
            if (r.name() == u"rPh")
                --phonetic;
            else if (r.name() == u"si") {
                budget.sharedString();
                texts << unescapeXlsx(current);
            }
        }
    }
    return texts;
}

// The date kind of each cell style (index of cellXfs).
QList<CellDateKind> cellStyleDates(const QByteArray& xml)
{
    QHash<int, CellDateKind> custom;
    QList<CellDateKind> styles;
    QXmlStreamReader r(xml);
    bool inCellXfs = false;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == u"numFmt")
            custom[attribute(r, u"numFmtId").toInt()] = formatCodeDateKind(attribute(r, u"formatCode"));
        else if (r.isStartElement() && r.name() == u"cellXfs")
            inCellXfs = true;
        else if (r.isEndElement() && r.name() == u"cellXfs")
            inCellXfs = false;
        else if (inCellXfs && r.isStartElement() && r.name() == u"xf") {
            const int id = attribute(r, u"numFmtId").toInt();
            styles << (isBuiltInFormat(id) ? builtInFormatDateKind(id) : custom.value(id, CellDateKind::None));
        }
    }
    return styles;
}

struct Parts {
    QStringList strings;
    QList<CellDateKind> styles;
    bool dates1904 = false;
};

// The cell's value; nullopt when it is damaged (a number no spreadsheet program writes: "nan", "inf").
std::optional<QVariant> cellValue(const QString& type, const QString& text, int style, const Parts& parts)
{
    if (type == u"s") {
        bool ok = false;
        const int i = text.toInt(&ok);
        return ok && i >= 0 && i < parts.strings.size() ? QVariant(parts.strings.at(i)) : QVariant();
    }
    if (type == u"str" || type == u"inlineStr" || type == u"e")
        return unescapeXlsx(text);
    if (type == u"b")
        return QVariant(text.trimmed() == u"1");
    if (text.isEmpty())
        return QVariant();
    bool ok = false;
    const double n = text.toDouble(&ok);
    if (!ok)
        return text;
    if (!std::isfinite(n))
        return std::nullopt;
    const CellDateKind kind = style >= 0 && style < parts.styles.size() ? parts.styles.at(style) : CellDateKind::None;
    return numberCellValue(n, kind, parts.dates1904);
}

// The cells present; false when the sheet is damaged. A cell past the workbook's budget stops the
// reading there.
bool readSheet(const QByteArray& xml, const Parts& parts, const QString& sheet, WorkbookBudget& budget,
               QMap<int, WorkbookSheet::Row>* cells)
{
    qint64 count = 0;
    QXmlStreamReader r(xml);
    int row = -1, column = -1, style = -1;
    QString type, text;
    bool inCell = false;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            if (r.name() == u"row") {
                const int given = attribute(r, u"r").toInt();
                row = given > 0 ? given - 1 : row + 1;
                column = -1;
            } else if (r.name() == u"c") {
                int rr = 0, cc = 0;
                if (parseCellReference(attribute(r, u"r"), &rr, &cc)) {
                    row = rr;
                    column = cc;
                } else {
                    ++column;
                }
                type = attribute(r, u"t");
                const QString s = attribute(r, u"s");
                style = s.isEmpty() ? -1 : s.toInt();
                text.clear();
                inCell = true;
            } else if (inCell && (r.name() == u"v" || r.name() == u"t")) {
                // Only a text the cell keeps counts: an index, a number or a flag is read and let go.
                const QString piece = r.readElementText();
                const bool kept = type == u"str" || type == u"inlineStr" || type == u"e";
                text += kept ? budgeted(piece, budget) : piece;
            }
        } else if (r.isEndElement() && r.name() == u"c") {
            const std::optional<QVariant> value = cellValue(type, text, style, parts);
            if (!value)
                return false;
            if (row >= 0 && row < 1048576 && column >= 0 && column < 16384 && value->isValid()) {
                budget.cell(sheet, ++count);
                (*cells)[row][column] = *value;
            }
            inCell = false;
        }
    }
    return !r.hasError();
}

// A part of the workbook: empty when absent; nullopt (the file is then unreadable) when it does not
// pass the guard (nested past the limit, a document type, not well-formed) or, for a part the
// workbook must have, when it is missing or damaged.
std::optional<QByteArray> part(const ZipArchive& zip, const QString& name, bool required)
{
    bool ok = false;
    QByteArray xml = zip.member(name, &ok);
    if (!ok && (required || zip.contains(name)))
        return std::nullopt;
    if (ok && !guardXml(xml, XmlNamespaces::On).sound())
        return std::nullopt;
    return xml;
}

struct SheetPart {
    QString name, member;
};

// Sheet names in workbook order with the zip member of each, and the workbook's date system.
void readWorkbookPart(const QByteArray& workbook, const QByteArray& relations, QList<SheetPart>* sheets, bool* dates1904)
{
    QHash<QString, QString> targets;
    QXmlStreamReader rels(relations);
    while (!rels.atEnd())
        if (rels.readNext() == QXmlStreamReader::StartElement && rels.name() == u"Relationship") {
            QString target = attribute(rels, u"Target");
            target = target.startsWith(QLatin1Char('/')) ? target.mid(1) : QStringLiteral("xl/") + target;
            targets[attribute(rels, u"Id")] = target;
        }
    QXmlStreamReader w(workbook);
    while (!w.atEnd()) {
        if (w.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (w.name() == u"sheet") {
            sheets->append({attribute(w, u"name"), targets.value(attribute(w, u"id"))});
        } else if (w.name() == u"workbookPr") {
            const QString flag = attribute(w, u"date1904").trimmed();
            *dates1904 = flag == u"1" || flag.compare(u"true", Qt::CaseInsensitive) == 0;
        }
    }
}

bool readXlsxZip(const ZipArchive& zip, const QString& path, QList<WorkbookSheet>* sheets)
{
    if (!zip.isOpen() || !zip.contains(QStringLiteral("xl/workbook.xml")))
        return false;
    const auto workbook = part(zip, QStringLiteral("xl/workbook.xml"), true);
    const auto relations = part(zip, QStringLiteral("xl/_rels/workbook.xml.rels"), false);
    const auto strings = part(zip, QStringLiteral("xl/sharedStrings.xml"), false);
    const auto styles = part(zip, QStringLiteral("xl/styles.xml"), false);
    if (!workbook || !relations || !strings || !styles)
        return false;
    Parts parts;
    QList<SheetPart> sheetParts;
    readWorkbookPart(*workbook, *relations, &sheetParts, &parts.dates1904);
    WorkbookBudget budget(path);
    parts.strings = sharedStrings(*strings, budget);
    parts.styles = cellStyleDates(*styles);
    QList<WorkbookSheet> read; // given only whole: a damaged sheet refuses the file
    // Sheets that name one part share its cells, read once.
    QHash<QString, QMap<int, WorkbookSheet::Row>> readParts;
    for (const SheetPart& sheet : std::as_const(sheetParts)) {
        auto cells = readParts.constFind(sheet.member);
        if (cells == readParts.cend()) {
            const auto xml = part(zip, sheet.member, true);
            QMap<int, WorkbookSheet::Row> sheetCells;
            if (!xml || !readSheet(*xml, parts, sheet.name, budget, &sheetCells))
                return false;
            cells = readParts.insert(sheet.member, std::move(sheetCells));
        }
        read.append(WorkbookSheet(sheet.name, *cells));
    }
    *sheets = std::move(read);
    return true;
}

} // namespace

bool readXlsxSheets(const QString& path, QList<WorkbookSheet>* sheets)
{
    return readXlsxZip(ZipArchive(path), path, sheets);
}

bool readXlsxData(const QByteArray& data, const QString& path, QList<WorkbookSheet>* sheets)
{
    return readXlsxZip(ZipArchive::fromBytes(data), path, sheets);
}

} // namespace faunora
