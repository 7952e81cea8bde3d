// The .xls side of the workbook reader: the workbook stream of the compound document and its first
// part (sheets, shared strings, cell formats, date system, code page) when the file opens, then a
// sheet's cells when it is asked for. BIFF8 and BIFF5; any damage makes the whole file unreadable,
// never a part of it.
#include "platform/Workbook.h"

#include "platform/BiffRecords.h"
#include "platform/CompoundFile.h"
#include "platform/XlsNumberFormats.h"

#include <QBuffer>
#include <QFile>
#include <QHash>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>

namespace faunora {

namespace {

constexpr quint16 kBof = 0x0809;
constexpr quint16 kEof = 0x000A;
constexpr quint16 kBoundSheet = 0x0085;
constexpr quint16 kSharedStrings = 0x00FC;
constexpr quint16 kCellFormat = 0x00E0;
constexpr quint16 kNumberFormat = 0x041E;
constexpr quint16 kDateMode = 0x0022;
constexpr quint16 kCodePage = 0x0042;
constexpr quint16 kFilePass = 0x002F;
constexpr quint16 kNumber = 0x0203;
constexpr quint16 kRk = 0x027E;
constexpr quint16 kMulRk = 0x00BD;
constexpr quint16 kLabel = 0x0204;
constexpr quint16 kLabelShared = 0x00FD;
constexpr quint16 kRichLabel = 0x00D6;
constexpr quint16 kBoolErr = 0x0205;
constexpr quint16 kFormula = 0x0006;
constexpr quint16 kString = 0x0207;
constexpr quint16 kBlank = 0x0201;
constexpr quint16 kMultipleBlanks = 0x00BE;

constexpr quint16 kBiff8 = 0x0600;
constexpr quint16 kBiff5 = 0x0500;
constexpr quint16 kGlobalsPart = 0x0005;
constexpr quint16 kUtf16CodePage = 1200;
constexpr quint16 kFirstWorkbookFormat = 164;

struct SheetEntry {
    QString name;
    qint64 offset = 0;
    qint64 end = 0; // where the next part begins (or the stream ends): the sheet's records stop before it
};

// The workbook's first part: what the sheets' cells refer to.
struct Globals {
    bool biff8 = true;
    bool dates1904 = false;
    BiffBytes bytes = BiffBytes::Windows1252;
    QList<SheetEntry> sheets;
    SharedStrings strings;
    QList<quint16> cellFormatIds;
    QHash<quint16, CellDateKind> formatKinds; // each number format's, classified once as it is read
    QList<CellDateKind> cellDates;            // the date kind of each cell format
    qint64 end = 0;                           // where the first part ends in the stream

    QString text(BiffReader& r, int countBytes) const
    {
        return biff8 ? r.unicodeText(countBytes) : r.byteText(countBytes, bytes);
    }
    qint64 maxRecordData() const { return biff8 ? kBiff8RecordData : kBiff5RecordData; }
};

void require(bool condition)
{
    if (!condition)
        throw BiffDamage();
}

// What an .xls costs beyond what every workbook reader charges the file's budget (cells, texts, and
// the entries of the first part: sheets listed, cell formats, number formats): the records met
// (xlsRecordLimit), over the first part and the sheets read. Each is charged as it is reached,
// before anything is built from it.
class XlsBudget {
public:
    explicit XlsBudget(const QString& path) : m_workbook(path) {}

    WorkbookBudget& workbook() { return m_workbook; }
    void record()
    {
        if (++m_records > xlsRecordLimit())
            m_workbook.refuse(WorkbookLimit::Records);
    }
    // The records of the stream from `at`, each charged as it is met.
    BiffRecords records(QByteArrayView stream, qint64 at, qint64 maxData)
    {
        return BiffRecords(stream, at, maxData, [this] { record(); });
    }

private:
    WorkbookBudget m_workbook;
    qint64 m_records = 0;
};

// The BOF record that opens a part; its BIFF version.
quint16 openPart(BiffRecords& records, quint16* partType = nullptr)
{
    const BiffRecord bof = records.next();
    require(bof.type == kBof);
    BiffReader r(bof);
    const quint16 version = r.u16();
    const quint16 type = r.u16();
    if (partType)
        *partType = type;
    return version;
}

void readSharedStrings(const BiffRecord& record, BiffRecords& records, Globals* g, WorkbookBudget& budget)
{
    BiffReader r(record, &records);
    r.u32(); // uses in the workbook
    const quint32 unique = r.u32();
    // The declared count only bounds the loop: each text read is backed by the file's bytes.
    for (quint32 i = 0; i < unique && !r.atEnd(); ++i) {
        const QString text = r.unicodeText(2);
        budget.sharedString();
        budget.text(text.size());
        g->strings.append(text);
    }
}

void readGlobalRecord(const BiffRecord& record, BiffRecords& records, Globals* g, WorkbookBudget& budget)
{
    BiffReader r(record);
    switch (record.type) {
    case kBoundSheet: {
        SheetEntry sheet;
        sheet.offset = r.u32();
        r.skip(2); // visibility and kind: every sheet is listed and read alike
        sheet.name = g->text(r, 1);
        budget.entry(sheet.name);
        g->sheets << sheet;
        break;
    }
    case kSharedStrings:
        require(g->biff8);
        readSharedStrings(record, records, g, budget);
        break;
    case kCellFormat:
        r.u16(); // font
        budget.entry();
        g->cellFormatIds << r.u16();
        break;
    case kNumberFormat: {
        const quint16 id = r.u16();
        const QString code = g->biff8 ? r.unicodeText(2) : r.byteText(1, g->bytes);
        budget.entry(code);
        g->formatKinds.insert(id, formatCodeDateKind(code));
        break;
    }
    case kDateMode:
        g->dates1904 = r.u16() != 0;
        break;
    case kCodePage:
        if (!g->biff8)
            g->bytes = r.u16() == kUtf16CodePage ? BiffBytes::Latin1 : BiffBytes::Windows1252;
        break;
    case kFilePass:
        throw BiffDamage(); // a workbook saved with a password: its records cannot be read
    default:
        break;
    }
}

// Each cell format's date kind. A format number past those kept for built-in formats names one the
// workbook must spell out.
void readCellDates(Globals* g)
{
    for (const quint16 id : std::as_const(g->cellFormatIds)) {
        if (isBuiltInFormat(id)) {
            g->cellDates << builtInFormatDateKind(id);
            continue;
        }
        const auto kind = g->formatKinds.constFind(id);
        require(kind != g->formatKinds.cend() || id < kFirstWorkbookFormat);
        g->cellDates << (kind != g->formatKinds.cend() ? *kind : CellDateKind::None);
    }
}

Globals readGlobals(QByteArrayView stream, XlsBudget& budget)
{
    BiffRecords records = budget.records(stream, 0, kBiff8RecordData);
    Globals g;
    quint16 part = 0;
    const quint16 version = openPart(records, &part);
    require(part == kGlobalsPart && (version == kBiff8 || version == kBiff5));
    g.biff8 = version == kBiff8;
    records.setMaxData(g.maxRecordData());
    g.bytes = g.biff8 ? BiffBytes::Latin1 : BiffBytes::Windows1252;
    for (BiffRecord r = records.next(); r.type != kEof; r = records.next())
        readGlobalRecord(r, records, &g, budget.workbook());
    g.end = records.position();
    readCellDates(&g);
    return g;
}

// The cells of one sheet as they are read, counted against the workbook's budget.
class SheetCells {
public:
    SheetCells(const Globals& globals, const SheetEntry& sheet, WorkbookBudget& budget)
        : m_globals(globals), m_sheet(sheet), m_budget(budget)
    {
    }

    // The cell the next value goes to, and its format.
    void place(int row, int column, quint16 format)
    {
        require(format < m_globals.cellDates.size());
        m_row = row;
        m_column = column;
        m_format = format;
    }
    // The same from the row, column and cell format that open every cell record.
    void place(BiffReader& r)
    {
        const int row = r.u16();
        const int column = r.u16();
        place(row, column, r.u16());
    }
    int row() const { return m_row; }
    int column() const { return m_column; }
    quint16 format() const { return m_format; }

    void putNumber(double n)
    {
        require(std::isfinite(n));
        put(numberCellValue(n, m_globals.cellDates.at(m_format), m_globals.dates1904));
    }
    void put(const QVariant& value)
    {
        const auto row = m_cells.constFind(m_row);
        if (row == m_cells.cend() || !row->contains(m_column))
            m_budget.cell(m_sheet.name, ++m_count);
        m_cells[m_row].insert(m_column, value);
    }
    // A text of the cell's own (not one of the shared strings).
    void putText(const QString& text)
    {
        m_budget.text(text.size());
        put(text);
    }

    QMap<int, WorkbookSheet::Row> take() { return std::move(m_cells); }

private:
    const Globals& m_globals;
    const SheetEntry& m_sheet;
    WorkbookBudget& m_budget;
    QMap<int, WorkbookSheet::Row> m_cells;
    qint64 m_count = 0;
    int m_row = 0, m_column = 0;
    quint16 m_format = 0;
};

double rkNumber(quint32 rk)
{
    double n = 0;
    if (rk & 0x02) {
        n = double(qint32(rk) >> 2);
    } else {
        const quint64 bits = quint64(rk & 0xFFFFFFFC) << 32;
        std::memcpy(&n, &bits, sizeof n);
    }
    return rk & 0x01 ? n / 100 : n;
}

QString errorText(quint8 code)
{
    switch (code) {
    case 0x00: return QStringLiteral("#NULL!");
    case 0x07: return QStringLiteral("#DIV/0!");
    case 0x0F: return QStringLiteral("#VALUE!");
    case 0x17: return QStringLiteral("#REF!");
    case 0x1D: return QStringLiteral("#NAME?");
    case 0x24: return QStringLiteral("#NUM!");
    case 0x2A: return QStringLiteral("#N/A");
    case 0x2B: return QStringLiteral("#GETTING_DATA");
    default: throw BiffDamage();
    }
}

void readMultipleNumbers(BiffReader& r, SheetCells& cells)
{
    const int row = r.u16();
    const int first = r.u16();
    // Six bytes a cell, then the last column: the span is what the record holds.
    const qint64 count = (r.left() - 2) / 6;
    require(count >= 1 && r.left() == count * 6 + 2);
    for (qint64 i = 0; i < count; ++i) {
        cells.place(row, int(first + i), r.u16());
        cells.putNumber(rkNumber(r.u32()));
    }
    require(r.u16() == first + count - 1);
}

// A formula's stored result; true when its text follows in a STRING record.
bool readFormulaResult(BiffReader& r, SheetCells& cells)
{
    const quint32 low = r.u32();
    const quint32 high = r.u32();
    if (high >> 16 != 0xFFFF) {
        const quint64 bits = quint64(high) << 32 | low;
        double n = 0;
        std::memcpy(&n, &bits, sizeof n);
        cells.putNumber(n);
        return false;
    }
    const quint8 value = quint8(low >> 16);
    switch (low & 0xFF) {
    case 0:
        return true;
    case 1:
        cells.put(value != 0);
        return false;
    case 2:
        cells.put(errorText(value));
        return false;
    case 3:
        cells.put(QString());
        return false;
    default:
        throw BiffDamage();
    }
}

struct PendingText {
    int row = 0, column = 0;
    quint16 format = 0;
};

// One record of a sheet. A formula whose result is a text leaves its cell waiting for the STRING
// record after it; any other cell record in between ends the wait.
void readCellRecord(const BiffRecord& record, BiffRecords& records, const Globals& g, SheetCells& cells,
                    std::optional<PendingText>* pending)
{
    BiffReader r(record);
    switch (record.type) {
    case kNumber:
        cells.place(r);
        cells.putNumber(r.f64());
        break;
    case kRk:
        cells.place(r);
        cells.putNumber(rkNumber(r.u32()));
        break;
    case kMulRk:
        readMultipleNumbers(r, cells);
        break;
    case kLabel:
    case kRichLabel:
        cells.place(r);
        cells.putText(g.text(r, 2));
        break;
    case kLabelShared: {
        cells.place(r);
        const quint32 index = r.u32();
        require(index < quint32(g.strings.size()));
        cells.put(g.strings.at(index));
        break;
    }
    case kBoolErr: {
        cells.place(r);
        const quint8 value = r.u8();
        cells.put(r.u8() ? QVariant(errorText(value)) : QVariant(value != 0));
        break;
    }
    case kFormula:
        cells.place(r);
        if (readFormulaResult(r, cells))
            *pending = PendingText{cells.row(), cells.column(), cells.format()};
        return;
    case kString:
        if (*pending) {
            BiffReader text(record, &records);
            cells.place((*pending)->row, (*pending)->column, (*pending)->format);
            cells.putText(g.text(text, 2));
        }
        break;
    case kBlank:
    case kMultipleBlanks:
        break;
    default:
        return; // not a cell: a formula's text may still follow
    }
    pending->reset();
}

// The sheet's records from its BOF to its EOF, all before the next part; a part nested in it (a
// chart) is passed over.
QMap<int, WorkbookSheet::Row> readSheetCells(QByteArrayView stream, const Globals& g, const SheetEntry& sheet,
                                             XlsBudget& budget)
{
    BiffRecords records = budget.records(stream.first(sheet.end), sheet.offset, g.maxRecordData());
    openPart(records);
    SheetCells cells(g, sheet, budget.workbook());
    std::optional<PendingText> pending;
    int nested = 0;
    for (BiffRecord record = records.next(); nested > 0 || record.type != kEof; record = records.next()) {
        if (record.type == kBof || record.type == kEof)
            nested += record.type == kBof ? 1 : -1;
        else if (nested == 0)
            readCellRecord(record, records, g, cells, &pending);
    }
    return cells.take();
}

// An .xls workbook: its stream, and its first part read when the file opens; a sheet's cells are read
// from the stream when asked for, charging the one budget of the file.
class XlsWorkbook : public WorkbookSource {
public:
    XlsWorkbook(QByteArray stream, const QString& path)
        : m_stream(std::move(stream)), m_budget(path), m_globals(readGlobals(m_stream, m_budget))
    {
        placeParts();
    }

    QStringList sheetNames() const override
    {
        QStringList names;
        for (const SheetEntry& sheet : m_globals.sheets)
            names << sheet.name;
        return names;
    }

    std::optional<WorkbookSheet> readSheet(int index) override
    {
        try {
            const SheetEntry& sheet = m_globals.sheets.at(index);
            return WorkbookSheet(sheet.name, readSheetCells(m_stream, m_globals, sheet, m_budget));
        } catch (const BiffDamage&) {
            return std::nullopt;
        }
    }

private:
    // Each sheet's part lies after the first part and ends before the next sheet's begins: parts that
    // overlap are damage, and no record belongs to two sheets.
    void placeParts()
    {
        QList<SheetEntry*> byOffset;
        for (SheetEntry& sheet : m_globals.sheets)
            byOffset << &sheet;
        std::stable_sort(byOffset.begin(), byOffset.end(),
                         [](const SheetEntry* a, const SheetEntry* b) { return a->offset < b->offset; });
        require(byOffset.isEmpty() || byOffset.first()->offset >= m_globals.end);
        for (qsizetype i = 0; i < byOffset.size(); ++i) {
            byOffset[i]->end = i + 1 < byOffset.size() ? byOffset[i + 1]->offset : m_stream.size();
            require(byOffset[i]->offset < byOffset[i]->end);
        }
    }

    QByteArray m_stream;
    XlsBudget m_budget;
    Globals m_globals;
};

// The workbook stream of the compound document (named "Book" in BIFF5 files), read from the file where
// its sectors lie, and its first part; nullptr when the file is no workbook or is damaged there.
std::unique_ptr<WorkbookSource> openXlsFile(QIODevice& file, const QString& path)
{
    std::optional<QByteArray> stream = compoundFileStream(file, {QStringLiteral("Workbook"), QStringLiteral("Book")});
    if (!stream)
        return nullptr;
    try {
        return std::make_unique<XlsWorkbook>(std::move(*stream), path);
    } catch (const BiffDamage&) {
        return nullptr;
    }
}

} // namespace

std::unique_ptr<WorkbookSource> openXlsWorkbook(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    // A file larger than a workbook within the budget need be is not read.
    if (file.size() > xlsFileByteLimit())
        throw WorkbookError(workbookTooLargeMessage(path, WorkbookLimit::FileBytes));
    return openXlsFile(file, path);
}

std::unique_ptr<WorkbookSource> openXlsWorkbookData(const QByteArray& data, const QString& path)
{
    QBuffer file;
    file.setData(data);
    file.open(QIODevice::ReadOnly);
    return openXlsFile(file, path);
}

bool readXlsData(const QByteArray& data, const QString& path, QList<WorkbookSheet>* sheets)
{
    return readEverySheet(openXlsWorkbookData(data, path), sheets);
}

} // namespace faunora
