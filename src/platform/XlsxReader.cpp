// The .xlsx side of the workbook reader: the zip's workbook part lists the sheets, its relations
// file says where each sheet's part is, shared strings and cell styles give texts and date cells.
#include "platform/Workbook.h"

#include "platform/VbFormat.h"
#include "platform/ZipArchive.h"

#include <QDateTime>
#include <QHash>
#include <QRegularExpression>
#include <QXmlStreamReader>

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

QStringList sharedStrings(const QByteArray& xml)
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
                current += r.readElementText();
        } else if (r.isEndElement()) {
            if (r.name() == u"rPh")
                --phonetic;
            else if (r.name() == u"si")
                texts << unescapeXlsx(current);
        }
    }
    return texts;
}

enum class DateKind { None, Date, DateTime, Time };

DateKind dateKindOfCode(QString code)
{
    static const QRegularExpression literals(QStringLiteral(R"("[^"]*"|\\.|\[[^\]]*\]|_.|\*.)"));
    code = code.section(QLatin1Char(';'), 0, 0).remove(literals).toLower();
    const bool date = code.contains(QLatin1Char('d')) || code.contains(QLatin1Char('y'));
    const bool time = code.contains(QLatin1Char('h')) || code.contains(QLatin1Char('s'));
    if (date)
        return time ? DateKind::DateTime : DateKind::Date;
    if (time)
        return DateKind::Time;
    return code.contains(QLatin1Char('m')) ? DateKind::Date : DateKind::None;
}

DateKind dateKindOfBuiltIn(int id)
{
    if ((id >= 14 && id <= 17) || (id >= 27 && id <= 31) || (id >= 34 && id <= 36) || (id >= 50 && id <= 58))
        return DateKind::Date;
    if (id == 22)
        return DateKind::DateTime;
    if ((id >= 18 && id <= 21) || (id >= 32 && id <= 33) || (id >= 45 && id <= 47))
        return DateKind::Time;
    return DateKind::None;
}

// The date kind of each cell style (index of cellXfs).
QList<DateKind> cellStyleDates(const QByteArray& xml)
{
    QHash<int, DateKind> custom;
    QList<DateKind> styles;
    QXmlStreamReader r(xml);
    bool inCellXfs = false;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == u"numFmt")
            custom[attribute(r, u"numFmtId").toInt()] = dateKindOfCode(attribute(r, u"formatCode"));
        else if (r.isStartElement() && r.name() == u"cellXfs")
            inCellXfs = true;
        else if (r.isEndElement() && r.name() == u"cellXfs")
            inCellXfs = false;
        else if (inCellXfs && r.isStartElement() && r.name() == u"xf") {
            const int id = attribute(r, u"numFmtId").toInt();
            styles << custom.value(id, dateKindOfBuiltIn(id));
        }
    }
    return styles;
}

QVariant numberCell(double n, DateKind kind)
{
    switch (kind) {
    case DateKind::Date:
        return serialToDate(n).date();
    case DateKind::DateTime:
        return serialToDate(n);
    case DateKind::Time:
        return serialToDate(n).time();
    case DateKind::None:
        break;
    }
    return n;
}

struct Parts {
    QStringList strings;
    QList<DateKind> styles;
};

QVariant cellValue(const QString& type, const QString& text, int style, const Parts& parts)
{
    if (type == u"s") {
        bool ok = false;
        const int i = text.toInt(&ok);
        return ok && i >= 0 && i < parts.strings.size() ? QVariant(parts.strings.at(i)) : QVariant();
    }
    if (type == u"str" || type == u"inlineStr" || type == u"e")
        return unescapeXlsx(text);
    if (type == u"b")
        return text.trimmed() == u"1";
    if (text.isEmpty())
        return {};
    bool ok = false;
    const double n = text.toDouble(&ok);
    if (!ok)
        return text;
    return numberCell(n, style >= 0 && style < parts.styles.size() ? parts.styles.at(style) : DateKind::None);
}

enum class SheetRead { Read, Damaged, TooManyCells };

// The cells present; a sheet past the cell limit stops being read there.
SheetRead readSheet(const QByteArray& xml, const Parts& parts, QMap<int, WorkbookSheet::Row>* cells)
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
                text += r.readElementText();
            }
        } else if (r.isEndElement() && r.name() == u"c") {
            const QVariant value = cellValue(type, text, style, parts);
            if (row >= 0 && row < 1048576 && column >= 0 && column < 16384 && value.isValid()) {
                (*cells)[row][column] = value;
                if (++count > workbookCellLimit())
                    return SheetRead::TooManyCells;
            }
            inCell = false;
        }
    }
    return r.hasError() ? SheetRead::Damaged : SheetRead::Read;
}

// Sheet names in workbook order with the zip member of each.
QList<QPair<QString, QString>> sheetParts(const ZipArchive& zip)
{
    QHash<QString, QString> targets;
    QXmlStreamReader rels(zip.member(QStringLiteral("xl/_rels/workbook.xml.rels")));
    while (!rels.atEnd())
        if (rels.readNext() == QXmlStreamReader::StartElement && rels.name() == u"Relationship") {
            QString target = attribute(rels, u"Target");
            target = target.startsWith(QLatin1Char('/')) ? target.mid(1) : QStringLiteral("xl/") + target;
            targets[attribute(rels, u"Id")] = target;
        }
    QList<QPair<QString, QString>> list;
    QXmlStreamReader w(zip.member(QStringLiteral("xl/workbook.xml")));
    while (!w.atEnd())
        if (w.readNext() == QXmlStreamReader::StartElement && w.name() == u"sheet")
            list.append({attribute(w, u"name"), targets.value(attribute(w, u"id"))});
    return list;
}

bool readXlsxZip(const ZipArchive& zip, const QString& path, QList<WorkbookSheet>* sheets)
{
    if (!zip.isOpen() || !zip.contains(QStringLiteral("xl/workbook.xml")))
        return false;
    Parts parts;
    parts.strings = sharedStrings(zip.member(QStringLiteral("xl/sharedStrings.xml")));
    parts.styles = cellStyleDates(zip.member(QStringLiteral("xl/styles.xml")));
    for (const auto& [name, member] : sheetParts(zip)) {
        bool ok = false;
        const QByteArray xml = zip.member(member, &ok);
        if (!ok)
            return false;
        QMap<int, WorkbookSheet::Row> cells;
        const SheetRead read = readSheet(xml, parts, &cells);
        if (read == SheetRead::TooManyCells)
            throw WorkbookError(tooManyCellsMessage(name, path));
        if (read == SheetRead::Damaged)
            return false;
        sheets->append(WorkbookSheet(name, std::move(cells)));
    }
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
