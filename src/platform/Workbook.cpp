/*
 * Chooses a reader for a workbook file, hands out its sheets on request, and holds the grid,
 * limits and refusal messages the readers work with. Workbook::open picks the reader from the
 * leading bytes; sheet() turns a name into an index, and sheetAt() reads that sheet through the
 * WorkbookSource, keeping the result or the failure in state that copies share. WorkbookBudget
 * counts what a reader takes and throws WorkbookError once a count passes its limit. Limits are
 * worked out when asked for, so those set for tests must be in place before a budget is made.
 */
#include "platform/Workbook.h"

#include "platform/VbFormat.h"

#include <QFile>

#include <algorithm>
#include <type_traits>
#include <vector>

namespace faunora {

namespace {

bool looksLikeZip(const QString& path)
{
    // A file that cannot be opened, or that has fewer than four bytes, counts as no zip, so open()
    // hands it to the .xls reader.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) && f.read(4) == QByteArray("PK\x03\x04", 4);
}

QString quoted(const QString& s) { return QLatin1Char('"') + s + QLatin1Char('"'); }

} // namespace

namespace {

bool holdsEmptyCells(const QMap<int, WorkbookSheet::Row>& rows)
{
    // The const iterators leave the shared map undetached. A row without cells counts as well as
    // an invalid cell, since both have to go.
    return std::any_of(rows.cbegin(), rows.cend(), [](const WorkbookSheet::Row& row) {
        return row.isEmpty() || std::any_of(row.cbegin(), row.cend(), [](const QVariant& v) { return !v.isValid(); });
    });
}

} // namespace

WorkbookSheet::WorkbookSheet(QString name, QMap<int, Row> rows) : m_name(std::move(name)), m_rows(std::move(rows))
{
    // Looked at first without writing: sheets that share one part's cells keep sharing them.
    if (holdsEmptyCells(m_rows)) {
        // Invalid cells go first, then a row left bare, with erase() giving the next position
        // because the erased iterator is dead. Afterwards no row is empty, which readColumnNames()
        // and columnCount() need before they call lastKey().
        for (auto row = m_rows.begin(); row != m_rows.end();) {
            for (auto cell = row->begin(); cell != row->end();)
                cell = cell->isValid() ? std::next(cell) : row->erase(cell);
            row = row->isEmpty() ? m_rows.erase(row) : std::next(row);
        }
    }
    readColumnNames();
}

WorkbookSheet::WorkbookSheet(QString name, const QList<QVariantList>& grid) : m_name(std::move(name))
{
    for (int r = 0; r < grid.size(); ++r)
        for (int c = 0; c < grid[r].size(); ++c)
            if (grid[r][c].isValid())
                m_rows[r][c] = grid[r][c];
    readColumnNames();
}

void WorkbookSheet::readColumnNames()
{
    m_columns.clear();
    const auto header = m_rows.constFind(0);
    // Gaps in the header keep their index as empty names: cells at columns 0 and 3 give a width of
    // 4, with "" at 1 and 2. Without a header row there are no names.
    const int width = header == m_rows.cend() ? 0 : header->lastKey() + 1;
    for (int c = 0; c < width; ++c)
        m_columns << text(-1, c).trimmed();
}

int WorkbookSheet::columnCount() const
{
    int widest = 0;
    for (const Row& row : m_rows)
        widest = qMax(widest, row.lastKey() + 1);
    return widest;
}

void WorkbookSheet::setCell(int gridRow, int column, const QVariant& value)
{
    if (value.isValid()) {
        m_rows[gridRow][column] = value;
    } else if (auto row = m_rows.find(gridRow); row != m_rows.end()) {
        // Removing the last cell removes its row too, which keeps the rule that a stored row has
        // at least one cell. Emptying a cell of an absent row changes nothing.
        row->remove(column);
        if (row->isEmpty())
            m_rows.erase(row);
    }
    // The names are a copy taken from row 0, so column() would go on finding the old ones without
    // this.
    if (gridRow == 0)
        readColumnNames();
}

namespace {
constexpr qint64 kCellLimit = 1000000;
constexpr qint64 kTextLimit = 64 * 1000 * 1000;
// Empty means the built-in limit applies; the functions below look here at every call.
std::optional<qint64> g_testCellLimit, g_testTextLimit;
} // namespace

qint64 workbookCellLimit() { return g_testCellLimit.value_or(kCellLimit); }
void setWorkbookCellLimitForTests(std::optional<qint64> limit) { g_testCellLimit = limit; }
qint64 workbookTextLimit() { return g_testTextLimit.value_or(kTextLimit); }
void setWorkbookTextLimitForTests(std::optional<qint64> limit) { g_testTextLimit = limit; }

QString tooManyCellsMessage(const QString& sheet, const QString& path)
{
    // The three values go in with one arg() call, so a "%2" inside a sheet or file name is left as
    // it stands and not replaced by the next value.
    return QStringLiteral("A planilha %1 de %2 tem mais de %3 células: divida-a em planilhas menores.")
        .arg(quoted(sheet), path, FormatNumberBR(double(workbookCellLimit()), 0));
}

// With the built-in cell limit this is 4,000,000 texts.
qint64 workbookSharedStringLimit() { return 4 * workbookCellLimit(); }

QString tooManySharedStringsMessage(const QString& path)
{
    return QStringLiteral("A planilha %1 é grande demais: as suas abas juntas têm mais de %2 textos diferentes. "
                          "Divida-a em arquivos menores.")
        .arg(path, FormatNumberBR(double(workbookSharedStringLimit()), 0));
}

namespace {
constexpr qint64 kEntryLimit = 100000;
// With the built-in limit: 4 * 1,000,000 + 65,536 = 4,065,536 records. The fixed share keeps a
// small test limit from refusing a plain file over its first part.
constexpr qint64 kRecordsPerCell = 4, kFirstPartRecords = 65536;
// Kept in MiB because the message prints this number, while xlsFileByteLimit() shifts it to bytes:
// 128 << 20 = 134,217,728.
constexpr qint64 kMaxXlsMiB = 128;
} // namespace

// A few records for each cell a workbook may keep, and those of a first part however plain.
qint64 xlsRecordLimit() { return kRecordsPerCell * workbookCellLimit() + kFirstPartRecords; }
// A workbook within the budget (a million cells and 64 million characters of text in 8-bit
// characters, as Portuguese text is kept) takes some 85 MB.
qint64 xlsFileByteLimit() { return kMaxXlsMiB << 20; }

QString workbookTooLargeMessage(const QString& path, WorkbookLimit limit)
{
    const auto number = [](qint64 n) { return FormatNumberBR(double(n), 0); };
    const auto tooLarge = [&path](const QString& over) {
        return QStringLiteral("A planilha %1 é grande demais: %2. Divida-a em arquivos menores.").arg(path, over);
    };
    // What no spreadsheet program writes, however large the workbook: splitting it cures nothing.
    const auto unreadable = [&path](const QString& wrong) {
        return QStringLiteral("A planilha %1 não pode ser lida: %2.").arg(path, wrong);
    };
    // Worked out afresh, so the figures shown follow the limits in force when the message is made.
    const XmlLimits xml = workbookXmlLimits();
    const auto guard = [&](XmlBound bound) { return unreadable(QStringLiteral("o seu XML tem ") + xmlBoundPassed(bound, xml)); };
    // There is no default case, so a compiler can warn when a new WorkbookLimit lacks its message;
    // the empty string at the end is for a value outside the enum.
    switch (limit) {
    case WorkbookLimit::Cells:
        return tooLarge(QStringLiteral("todas as suas abas juntas passam de %1 células").arg(number(workbookCellLimit())));
    case WorkbookLimit::Text:
        return tooLarge(QStringLiteral("todas as suas abas juntas passam de %1 caracteres de texto").arg(number(workbookTextLimit())));
    case WorkbookLimit::DirectoryEntries:
        return unreadable(QStringLiteral("lista mais de %1 abas, estilos de célula e formatos de número").arg(number(kEntryLimit)));
    case WorkbookLimit::Records: return tooLarge(QStringLiteral("o arquivo passa de %1 registros").arg(number(xlsRecordLimit())));
    case WorkbookLimit::FileBytes: return tooLarge(QStringLiteral("o arquivo passa de %1 MB").arg(kMaxXlsMiB));
    case WorkbookLimit::XmlBytes: return tooLarge(QStringLiteral("o seu XML passa de %1 bytes").arg(number(xml.bytes)));
    case WorkbookLimit::XmlElements: return tooLarge(QStringLiteral("o seu XML passa de %1 elementos").arg(number(xml.elements)));
    case WorkbookLimit::XmlAttributes: return tooLarge(QStringLiteral("o seu XML passa de %1 atributos").arg(number(xml.attributes)));
    case WorkbookLimit::XmlDepth: return guard(XmlBound::Depth);
    case WorkbookLimit::XmlAttributesPerElement: return guard(XmlBound::AttributesPerElement);
    case WorkbookLimit::XmlNamespacesInScope: return guard(XmlBound::NamespacesInScope);
    case WorkbookLimit::XmlTokenBytes: return guard(XmlBound::TokenBytes);
    }
    return {};
}

XmlLimits workbookXmlLimits()
{
    // Each cell within the limit needs a few elements and attributes and some tens of bytes, each
    // character of text at most three bytes; the directory (styles, relations) has a share of its own.
    constexpr qint64 kDirectoryShare = 100000;
    // Bounds not set below, such as depth and attributes per element, keep the values XmlLimits
    // starts with.
    XmlLimits limits;
    // The directory share does not scale: a test limit of 10 cells still allows 80 + 100,000
    // elements, enough for the styles and relations read before any sheet.
    limits.elements = 8 * workbookCellLimit() + kDirectoryShare;
    limits.attributes = 8 * workbookCellLimit() + kDirectoryShare;
    limits.characters = workbookTextLimit();
    // With the built-in limits: 64,000,000 for cells, 192,000,000 for text and 1,000,000 for the
    // directory.
    limits.bytes = 64 * workbookCellLimit() + 3 * workbookTextLimit() + 10 * kDirectoryShare;
    return limits;
}

// The XML and text bounds are fixed here, whereas cell() and sharedString() look up their limits
// at each call.
WorkbookBudget::WorkbookBudget(QString path) : m_path(std::move(path)), m_xml(workbookXmlLimits()) {}

void WorkbookBudget::refuse(WorkbookLimit limit) const { throw WorkbookError(workbookTooLargeMessage(m_path, limit)); }

void WorkbookBudget::refuse(XmlBound bound) const
{
    // Every refuse() below is [[noreturn]], so the cases need no break and cannot fall into one
    // another.
    switch (bound) {
    case XmlBound::Characters: refuse(WorkbookLimit::Text);
    case XmlBound::Bytes: refuse(WorkbookLimit::XmlBytes);
    case XmlBound::Elements: refuse(WorkbookLimit::XmlElements);
    case XmlBound::Attributes: refuse(WorkbookLimit::XmlAttributes);
    case XmlBound::Depth: refuse(WorkbookLimit::XmlDepth);
    case XmlBound::AttributesPerElement: refuse(WorkbookLimit::XmlAttributesPerElement);
    case XmlBound::NamespacesInScope: refuse(WorkbookLimit::XmlNamespacesInScope);
    case XmlBound::TokenBytes: refuse(WorkbookLimit::XmlTokenBytes);
    case XmlBound::None: break;
    }
    // Reached when the guard is said to have refused but names no bound. Being no WorkbookError,
    // it passes through the catch in sheetAt() and is not kept as the workbook's failure.
    throw std::logic_error("a guard's refusal without its bound");
}

void WorkbookBudget::cell(const QString& sheet, qint64 sheetCells)
{
    // Tested before the total, so one oversized sheet gets the message that names it. Two sheets
    // of 600,000 cells pass here, and the second is refused below at its 400,001st cell.
    if (sheetCells > workbookCellLimit())
        throw WorkbookError(tooManyCellsMessage(sheet, m_path));
    if (++m_cells > workbookCellLimit())
        refuse(WorkbookLimit::Cells);
}

void WorkbookBudget::sharedString()
{
    // One table for every sheet: counted on its own, not with the cells of the sheets read.
    if (++m_strings > workbookSharedStringLimit())
        throw WorkbookError(tooManySharedStringsMessage(m_path));
}

void SharedStrings::append(QStringView text)
{
    // After "ab", "" and "cde" the block is "abcde" and the ends are 2, 2, 5; an empty text
    // repeats the end before it.
    m_characters += text;
    m_ends.push_back(m_characters.size());
}

QString SharedStrings::at(qsizetype index) const
{
    auto made = m_made.constFind(index);
    if (made == m_made.cend()) {
        // A text starts where the one before it ends: in that example index 2 starts at 2 and has
        // 5 - 2 = 3 characters. An index outside the table would read past m_ends.
        const qsizetype start = index == 0 ? 0 : m_ends[size_t(index - 1)];
        made = m_made.insert(index, m_characters.mid(start, m_ends[size_t(index)] - start));
    }
    return *made;
}

void WorkbookBudget::entry(const QString& text)
{
    // Far beyond any workbook: a spreadsheet program keeps at most 64,000 cell styles and a few
    // hundred number formats, and no workbook has that many sheets. Not scaled with the cell limit:
    // under a small one the few dozen entries of a plain file never refuse it before its sheet's own
    // count of cells does.
    if (++m_entries > kEntryLimit)
        refuse(WorkbookLimit::DirectoryEntries);
    // The parameter hides the method of the same name, hence this->.
    this->text(text.size());
}

void WorkbookBudget::text(qsizetype length)
{
    // The XML budget holds the one count of characters, so text reported here and text met by the
    // guard add up; passed() tells which bound to report.
    if (!m_xml.characters(length))
        refuse(m_xml.passed());
}

int WorkbookSheet::column(const QString& name) const
{
    // Header names were trimmed when read, so both sides compare without outer spaces. Of two
    // columns with the same name, the leftmost is found.
    const QString wanted = name.trimmed();
    for (int c = 0; c < m_columns.size(); ++c)
        if (m_columns.at(c).compare(wanted, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

// first() is reached with exactly one index in the list, since a missing name throws before that.
int WorkbookSheet::requireColumn(const QString& name) const { return requireColumns({name}).first(); }

QList<int> WorkbookSheet::requireColumns(const QStringList& names) const
{
    QList<int> found;
    QStringList missing;
    for (const QString& n : names) {
        // Indexes keep the order of the names asked for. A -1 may enter the list but is not
        // returned, because a missing name ends in one of the throws below.
        found << column(n);
        if (found.last() < 0)
            missing << quoted(n.trimmed());
    }
    if (missing.size() == 1)
        throw WorkbookError(QStringLiteral("A coluna %1 não foi encontrada na planilha %2.").arg(missing.first(), quoted(m_name)));
    if (!missing.isEmpty())
        throw WorkbookError(QStringLiteral("As colunas %1 não foram encontradas na planilha %2.")
                                .arg(missing.join(QStringLiteral(", ")), quoted(m_name)));
    return found;
}

QVariant WorkbookSheet::value(int row, int column) const
{
    // Data row 0 is grid row 1, and row -1 is the header, which is how readColumnNames() reads it
    // through text().
    const auto r = m_rows.constFind(row + 1);
    return r == m_rows.cend() ? QVariant() : r->value(column);
}

QString WorkbookSheet::text(int row, int column) const
{
    const QVariant v = value(row, column);
    // Dates, times and other types without a case of their own go to Format(); an empty cell gives
    // an empty text.
    switch (v.typeId()) {
    case QMetaType::UnknownType:
        return {};
    case QMetaType::Double:
        return CStr(v.toDouble());
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QString:
        return v.toString();
    default:
        return Format(v);
    }
}

namespace {

QString unreadableMessage(const QString& path) { return QStringLiteral("Não foi possível ler a planilha %1.").arg(path); }

// Sheets made in code, before anything asks for them.
class SheetsRead : public WorkbookSource {
public:
    explicit SheetsRead(QList<WorkbookSheet> sheets) : m_sheets(std::move(sheets)) {}
    QStringList sheetNames() const override
    {
        QStringList names;
        for (const WorkbookSheet& s : m_sheets)
            names << s.name();
        return names;
    }
    // Gives a copy, leaving the list intact; the index must lie within sheetNames().
    std::optional<WorkbookSheet> readSheet(int index) override { return m_sheets.at(index); }

private:
    QList<WorkbookSheet> m_sheets;
};

} // namespace

// The sheets of one open workbook, shared by its copies: each read once, on its first request. A
// reading that failed (damage, or past the budget) fails every later request the same way.
struct Workbook::Sheets {
    std::unique_ptr<WorkbookSource> source;
    QStringList names;
    // One slot for each name, null until read. The sheets live behind pointers, so the references
    // sheet() returns point at objects that stay put.
    std::vector<std::unique_ptr<WorkbookSheet>> read;
    // The message of the first failed reading; once set, it is not cleared.
    std::optional<QString> failure;
};

Workbook::Workbook(QString path, std::unique_ptr<WorkbookSource> source)
    : m_path(std::move(path)), m_sheets(std::make_shared<Sheets>())
{
    // The source must not be null, and its names are taken before it is moved into the shared
    // state.
    m_sheets->names = source->sheetNames();
    m_sheets->read.resize(size_t(m_sheets->names.size()));
    m_sheets->source = std::move(source);
}

Workbook::Workbook(QString path, QList<WorkbookSheet> sheets)
    : Workbook(std::move(path), std::make_unique<SheetsRead>(std::move(sheets)))
{
}

bool readEverySheet(std::unique_ptr<WorkbookSource> source, QList<WorkbookSheet>* sheets)
{
    if (!source)
        return false;
    // Sheets gather here first, so the caller's list stays untouched when one is damaged or a
    // reading throws.
    QList<WorkbookSheet> read;
    const qsizetype count = source->sheetNames().size(); // a list the source makes at each call
    for (int i = 0; i < count; ++i) {
        std::optional<WorkbookSheet> sheet = source->readSheet(i);
        if (!sheet)
            return false;
        read << std::move(*sheet);
    }
    *sheets = std::move(read);
    return true;
}

Workbook Workbook::open(const QString& path)
{
    std::unique_ptr<WorkbookSource> source;
    // A missing file leaves the source null and ends in the same message as one no reader accepts.
    // A zip that the .xlsx reader rejects is not tried as .xls.
    if (QFile::exists(path))
        source = looksLikeZip(path) ? openXlsxWorkbook(path) : openXlsWorkbook(path);
    if (!source)
        throw WorkbookError(unreadableMessage(path));
    return Workbook(path, std::move(source));
}

QStringList Workbook::sheetNames() const { return m_sheets->names; }

bool Workbook::hasSheet(const QString& name) const
{
    // Compares in any case but without trimming, unlike column(): " Dados" does not match "Dados".
    return sheetNames().contains(name, Qt::CaseInsensitive);
}

const WorkbookSheet& Workbook::sheetAt(int index) const
{
    Sheets& s = *m_sheets;
    // Asked before looking at the slot, so sheets read earlier are refused too. References handed
    // out before the failure still hold, as no slot is cleared.
    if (s.failure)
        throw WorkbookError(*s.failure);
    if (!s.read[size_t(index)]) {
        try {
            std::optional<WorkbookSheet> sheet = s.source->readSheet(index);
            // Thrown inside the try so that damage is recorded just like a refusal by the budget.
            if (!sheet)
                throw WorkbookError(unreadableMessage(m_path));
            s.read[size_t(index)] = std::make_unique<WorkbookSheet>(std::move(*sheet));
        } catch (const WorkbookError& e) {
            // Other exceptions, such as a failed allocation, are not recorded: the slot stays null
            // and the next request reads the sheet again.
            s.failure = e.text();
            throw;
        }
    }
    return *s.read[size_t(index)];
}

const WorkbookSheet& Workbook::sheet(const QString& name) const
{
    for (int i = 0; i < m_sheets->names.size(); ++i)
        if (m_sheets->names.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return sheetAt(i);
    throw WorkbookError(QStringLiteral("A planilha %1 não foi encontrada em %2.").arg(quoted(name), m_path));
}

QList<WorkbookSheet> Workbook::sheets() const
{
    QList<WorkbookSheet> all;
    // The first sheet that fails throws out of the loop, so the caller gets the complete list or
    // none.
    for (int i = 0; i < m_sheets->names.size(); ++i)
        all << sheetAt(i);
    return all;
}

namespace {

// A character of a text as its code, whatever the view holds (QChar, QLatin1Char, a UTF-8 byte).
template <typename Unit>
char16_t codeOf(Unit u)
{
    if constexpr (std::is_same_v<Unit, QChar> || std::is_same_v<Unit, QLatin1Char>)
        return char16_t(u.unicode());
    else
        return char16_t(static_cast<unsigned char>(u));
}

// A cell reference from the characters of a text or the bytes of an XML value alike.
template <typename Text>
bool cellReference(Text reference, int* row, int* column)
{
    qint64 c = 0, r = 0;
    qsizetype i = 0;
    const qsizetype n = reference.size();
    for (; i < n; ++i) {
        const char16_t u = codeOf(reference[i]);
        const char16_t upper = u >= u'a' && u <= u'z' ? char16_t(u - u'a' + u'A') : u;
        if (upper < u'A' || upper > u'Z')
            break;
        // Letters count in base 26 with A as 1: "AB" gives 1, then 1 * 26 + 2 = 28, so column 27
        // from 0. The largest accepted is "XFD", 16384; stopping inside the loop also keeps a long
        // run of letters from overflowing.
        c = c * 26 + (upper - u'A' + 1);
        if (c > 16384)
            return false;
    }
    const qsizetype letters = i;
    for (; i < n && codeOf(reference[i]) >= u'0' && codeOf(reference[i]) <= u'9'; ++i) {
        // "12" gives 1, then 12, so row 11 from 0. The bound is tested at each digit for the same
        // reason as above.
        r = r * 10 + (codeOf(reference[i]) - u'0');
        if (r > 1048576)
            return false;
    }
    // Refuses "12" (no letters), "AB" (no digits), "A1:B2" (something left over) and "A0" (rows
    // count from 1). On any refusal the caller's row and column keep their values.
    if (letters == 0 || i == letters || i != n || r == 0)
        return false;
    *row = int(r - 1);
    *column = int(c - 1);
    return true;
}

} // namespace

bool parseCellReference(QAnyStringView reference, int* row, int* column)
{
    // visit() passes the view in its own encoding, so the template reads the characters directly
    // without first converting them to a QString.
    return reference.visit([&](auto text) { return cellReference(text, row, column); });
}

} // namespace faunora
