// The .xlsx side of the workbook reader: the zip's workbook part lists the sheets and the date
// system, its relations file says where each sheet's part is, shared strings and cell styles give
// texts and date cells. Each part is read as it is inflated, through the XML guard, charging the
// file's one budget before anything is kept; a sheet's part is read when the sheet is asked for.
#include "platform/Workbook.h"

#include "platform/XlsNumberFormats.h"
#include "platform/XmlDepth.h"
#include "platform/ZipArchive.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>

#include <cmath>
#include <functional>
#include <optional>

namespace faunora {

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

namespace {

QString attribute(const QXmlStreamReader& r, QStringView name)
{
    for (const QXmlStreamAttribute& a : r.attributes())
        if (a.name() == name)
            return a.value().toString();
    return {};
}

bool starts(const QXmlStreamReader& r, QStringView name) { return r.isStartElement() && r.name() == name; }
bool ends(const QXmlStreamReader& r, QStringView name) { return r.isEndElement() && r.name() == name; }

// Reads one part through the guard, giving each token to `take` (false: the part is damaged). True
// when the part was read to its end and found sound, or is absent and not `required`; WorkbookError
// naming what is over past the budget or the guard's bounds.
bool readPart(const ZipArchive& zip, const QString& name, bool required, WorkbookBudget& budget,
              const std::function<bool(const QXmlStreamReader&)>& take)
{
    if (!zip.contains(name))
        return !required;
    const std::unique_ptr<ZipArchive::Reader> member = zip.read(name);
    if (!member)
        return false;
    GuardedXmlReader xml([&member](QByteArray* piece) { return member->next(piece); }, XmlNamespaces::On, budget.xml());
    while (xml.next())
        if (!take(xml.token()))
            return false;
    if (xml.verdict().verdict == XmlGuard::TooLarge || xml.verdict().verdict == XmlGuard::TooDeep)
        budget.refuse(xml.verdict().bound);
    return xml.verdict().sound();
}

// The text of a string item (a shared string, a cell's inline string): the text of its runs, without
// the reading aids (rPh). A text holding an element is damage.
class StringText {
public:
    // One token met inside the item; false at damage.
    bool take(const QXmlStreamReader& r)
    {
        if (r.isStartElement()) {
            if (m_inText)
                return false;
            m_phonetic += r.name() == u"rPh";
            m_inText = r.name() == u"t";
        } else if (r.isEndElement()) {
            m_phonetic -= r.name() == u"rPh";
            m_inText = false;
        } else if (r.isCharacters() && m_inText && m_phonetic == 0) {
            m_text += r.text();
        }
        return true;
    }
    const QString& text() const { return m_text; }

private:
    QString m_text;
    int m_phonetic = 0;
    bool m_inText = false;
};

struct Parts {
    SharedStrings strings;
    QList<CellDateKind> styles;
    bool dates1904 = false;
};

struct SheetPart {
    QString name, relation, member;
};

bool readSharedStrings(const ZipArchive& zip, WorkbookBudget& budget, SharedStrings* texts)
{
    std::optional<StringText> item;
    return readPart(zip, QStringLiteral("xl/sharedStrings.xml"), false, budget, [&](const QXmlStreamReader& r) {
        if (starts(r, u"si")) {
            if (item)
                return false;
            item.emplace();
        } else if (item && ends(r, u"si")) {
            budget.sharedString();
            texts->append(unescapeXlsx(item->text()));
            item.reset();
        } else if (item) {
            return item->take(r);
        }
        return true;
    });
}

// The date kind of each cell style (index of cellXfs).
bool readCellStyles(const ZipArchive& zip, WorkbookBudget& budget, QList<CellDateKind>* styles)
{
    QHash<int, CellDateKind> custom;
    bool inCellXfs = false;
    return readPart(zip, QStringLiteral("xl/styles.xml"), false, budget, [&](const QXmlStreamReader& r) {
        if (starts(r, u"numFmt")) {
            budget.entry();
            custom[attribute(r, u"numFmtId").toInt()] = formatCodeDateKind(attribute(r, u"formatCode"));
        } else if (starts(r, u"cellXfs") || ends(r, u"cellXfs")) {
            inCellXfs = r.isStartElement();
        } else if (inCellXfs && starts(r, u"xf")) {
            budget.entry();
            const int id = attribute(r, u"numFmtId").toInt();
            *styles << (isBuiltInFormat(id) ? builtInFormatDateKind(id) : custom.value(id, CellDateKind::None));
        }
        return true;
    });
}

// Sheet names in workbook order with the relation of each, and the workbook's date system.
bool readWorkbookPart(const ZipArchive& zip, WorkbookBudget& budget, QList<SheetPart>* sheets, bool* dates1904)
{
    return readPart(zip, QStringLiteral("xl/workbook.xml"), true, budget, [&](const QXmlStreamReader& r) {
        if (starts(r, u"sheet")) {
            const QString name = attribute(r, u"name");
            budget.entry(name);
            sheets->append({name, attribute(r, u"id"), {}});
        } else if (starts(r, u"workbookPr")) {
            const QString flag = attribute(r, u"date1904").trimmed();
            *dates1904 = flag == u"1" || flag.compare(u"true", Qt::CaseInsensitive) == 0;
        }
        return true;
    });
}

// The zip member of each sheet, from the relations the sheets name (the others are read and let go).
bool readSheetMembers(const ZipArchive& zip, WorkbookBudget& budget, QList<SheetPart>* sheets)
{
    QSet<QString> named;
    for (const SheetPart& s : std::as_const(*sheets))
        named << s.relation;
    QHash<QString, QString> targets;
    const bool sound = readPart(zip, QStringLiteral("xl/_rels/workbook.xml.rels"), false, budget, [&](const QXmlStreamReader& r) {
        if (!starts(r, u"Relationship"))
            return true;
        const QString id = attribute(r, u"Id");
        if (named.contains(id) && !targets.contains(id)) {
            QString target = attribute(r, u"Target");
            target = target.startsWith(QLatin1Char('/')) ? target.mid(1) : QStringLiteral("xl/") + target;
            budget.text(target.size());
            targets[id] = target;
        }
        return true;
    });
    for (SheetPart& s : *sheets)
        s.member = targets.value(s.relation);
    return sound;
}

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

// The cells of one sheet's part as its tokens come, each counted against the budget before it is
// kept. Every text read (a value, an inline string) was charged by the guard as it was read.
class PartCells {
public:
    PartCells(const Parts& parts, const QString& sheet, WorkbookBudget& budget)
        : m_parts(parts), m_sheet(sheet), m_budget(budget)
    {
    }

    // One token of the part; false at damage.
    bool take(const QXmlStreamReader& r)
    {
        if (m_inValue) { // a value holds text only
            if (r.isStartElement())
                return false;
            if (r.isCharacters())
                m_text += r.text();
            m_inValue = !r.isEndElement();
            return true;
        }
        if (m_inline) {
            if (!ends(r, u"is"))
                return m_inline->take(r);
            m_text += m_inline->text();
            m_inline.reset();
            return true;
        }
        if (starts(r, u"row")) {
            const int given = attribute(r, u"r").toInt();
            m_row = given > 0 ? given - 1 : m_row + 1;
            m_column = -1;
        } else if (starts(r, u"c")) {
            startCell(r);
        } else if (m_inCell && (starts(r, u"v") || starts(r, u"t"))) {
            m_inValue = true;
        } else if (m_inCell && starts(r, u"is")) {
            m_inline.emplace();
        } else if (ends(r, u"c")) {
            m_inCell = false;
            return endCell();
        }
        return true;
    }
    QMap<int, WorkbookSheet::Row> take() { return std::move(m_cells); }

private:
    void startCell(const QXmlStreamReader& r)
    {
        int row = 0, column = 0;
        if (parseCellReference(attribute(r, u"r"), &row, &column)) {
            m_row = row;
            m_column = column;
        } else {
            ++m_column;
        }
        m_type = attribute(r, u"t");
        const QString s = attribute(r, u"s");
        m_style = s.isEmpty() ? -1 : s.toInt();
        m_text.clear();
        m_inCell = true;
    }
    // A cell outside a sheet's grid is read and let go, its value not even made.
    bool endCell()
    {
        if (m_row < 0 || m_row >= 1048576 || m_column < 0 || m_column >= 16384)
            return true;
        const std::optional<QVariant> value = cellValue(m_type, m_text, m_style, m_parts);
        if (!value)
            return false;
        if (value->isValid()) {
            m_budget.cell(m_sheet, ++m_count);
            m_cells[m_row][m_column] = *value;
        }
        return true;
    }

    const Parts& m_parts;
    const QString& m_sheet;
    WorkbookBudget& m_budget;
    QMap<int, WorkbookSheet::Row> m_cells;
    qint64 m_count = 0;
    int m_row = -1, m_column = -1, m_style = -1;
    QString m_type, m_text;
    bool m_inCell = false, m_inValue = false;
    std::optional<StringText> m_inline;
};

// An .xlsx opened: its directory read, its sheets read when asked for. Sheets that name one part
// share its cells, read once.
class XlsxWorkbook : public WorkbookSource {
public:
    XlsxWorkbook(ZipArchive zip, const QString& path) : m_zip(std::move(zip)), m_budget(path) {}

    // False when a part of the directory is damaged.
    bool readDirectory()
    {
        return readWorkbookPart(m_zip, m_budget, &m_sheets, &m_parts.dates1904)
               && readSheetMembers(m_zip, m_budget, &m_sheets) && readSharedStrings(m_zip, m_budget, &m_parts.strings)
               && readCellStyles(m_zip, m_budget, &m_parts.styles);
    }

    QStringList sheetNames() const override
    {
        QStringList names;
        for (const SheetPart& s : m_sheets)
            names << s.name;
        return names;
    }

    std::optional<WorkbookSheet> readSheet(int index) override
    {
        const SheetPart& sheet = m_sheets.at(index);
        auto cells = m_readParts.constFind(sheet.member);
        if (cells == m_readParts.cend()) {
            PartCells read(m_parts, sheet.name, m_budget);
            if (sheet.member.isEmpty()
                || !readPart(m_zip, sheet.member, true, m_budget, [&read](const QXmlStreamReader& r) { return read.take(r); }))
                return std::nullopt;
            cells = m_readParts.insert(sheet.member, read.take());
        }
        return WorkbookSheet(sheet.name, *cells);
    }

private:
    ZipArchive m_zip;
    WorkbookBudget m_budget;
    Parts m_parts;
    QList<SheetPart> m_sheets;
    QHash<QString, QMap<int, WorkbookSheet::Row>> m_readParts;
};

std::unique_ptr<WorkbookSource> openXlsx(ZipArchive zip, const QString& path)
{
    if (!zip.isOpen() || !zip.contains(QStringLiteral("xl/workbook.xml")))
        return nullptr;
    auto workbook = std::make_unique<XlsxWorkbook>(std::move(zip), path);
    if (!workbook->readDirectory())
        return nullptr;
    return workbook;
}

} // namespace

std::unique_ptr<WorkbookSource> openXlsxWorkbook(const QString& path) { return openXlsx(ZipArchive(path), path); }

std::unique_ptr<WorkbookSource> openXlsxWorkbookData(QByteArray data, const QString& path)
{
    return openXlsx(ZipArchive::fromBytes(std::move(data)), path);
}

bool readXlsxData(const QByteArray& data, const QString& path, QList<WorkbookSheet>* sheets)
{
    return readEverySheet(openXlsxWorkbookData(data, path), sheets);
}

} // namespace faunora
