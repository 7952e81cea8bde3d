#pragma once
// Reading workbooks: .xls (BIFF8 and BIFF5 records in a compound document) and .xlsx (a zip of XML
// parts) into sheets of typed cells, both by our own bounds-checked readers. A sheet is found by name,
// its first row names the columns (any case), and a missing workbook, sheet or column raises
// WorkbookError with a message naming it, before any caller writes.
#include <QAnyStringView>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "platform/XmlDepth.h"

#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace faunora {

class WorkbookError : public std::runtime_error {
public:
    explicit WorkbookError(const QString& text) : std::runtime_error(text.toStdString()) {}
    QString text() const { return QString::fromStdString(what()); }
};

// One sheet as a grid: row 0 is the header row, data rows follow. A cell is an invalid QVariant
// when empty, a double for a number, a QString for a text, a bool for TRUE/FALSE, a QString with the
// error's text for an error value ("#DIV/0!", "#N/A", "#VALUE!", "#REF!", "#NAME?", "#NUM!",
// "#NULL!"), and a QDate, QDateTime or QTime for a number the workbook formats as a date, a date and
// time, or a time (in either date system, from 1900 or from 1904). A number formatted as an elapsed
// time ("[h]:mm", "[mm]:ss") stays a number of days. A formula cell holds the result the spreadsheet
// program stored, typed the same way (a formula formatted as a date is a date). Both kinds of file
// give the same values. Only the cells present are kept, so a value far to the right or far down costs
// no memory for the empty cells before it.
class WorkbookSheet {
public:
    using Row = QMap<int, QVariant>; // column -> value of the cells present

    WorkbookSheet() = default;
    // From the cells present by row (row 0 the header row); empty values are left out.
    WorkbookSheet(QString name, QMap<int, Row> rows);
    // From whole rows (small sheets made in code).
    WorkbookSheet(QString name, const QList<QVariantList>& grid);

    QString name() const { return m_name; }
    // The header row's texts, trimmed.
    QStringList columnNames() const { return m_columns; }
    // Data rows (the header row not counted), up to the last one that holds any cell.
    int rowCount() const { return m_rows.isEmpty() ? 0 : qMax(0, m_rows.lastKey()); }
    // Columns up to the rightmost cell of any row.
    int columnCount() const;

    // Index of the column so named (trimmed, any case), or -1.
    int column(const QString& name) const;
    // The same, raising WorkbookError "A coluna "X" não foi encontrada na planilha "Y"." when absent.
    int requireColumn(const QString& name) const;
    // requireColumn for each name: every missing one is named in a single message.
    QList<int> requireColumns(const QStringList& names) const;

    // Data row `row` (0 = the row after the header); an invalid QVariant outside the grid.
    QVariant value(int row, int column) const;
    QVariant value(int row, const QString& columnName) const { return value(row, requireColumn(columnName)); }
    // The cell as Visual Basic's CStr writes it in pt-BR: numbers with a decimal comma and no
    // exponent for whole numbers, dates "dd/mm/yyyy", booleans "True"/"False", empty "".
    QString text(int row, int column) const;
    QString text(int row, const QString& columnName) const { return text(row, requireColumn(columnName)); }

    // The cells present by row, header row included (for copying a sheet cell by cell).
    const QMap<int, Row>& rows() const { return m_rows; }
    // Puts a value in the grid (row 0 is the header row); an invalid value empties the cell.
    void setCell(int gridRow, int column, const QVariant& value);

private:
    void readColumnNames();

    QString m_name;
    QMap<int, Row> m_rows;
    QStringList m_columns;
};

// A sheet with more cells than the limit (1,000,000) is refused whole, with `tooManyCellsMessage`;
// tests may set a smaller limit (nullopt restores it).
qint64 workbookCellLimit();
void setWorkbookCellLimitForTests(std::optional<qint64> limit);
QString tooManyCellsMessage(const QString& sheet, const QString& path);
// The texts the sheets of a workbook share (its table of shared strings, one for all the sheets, read
// or not) may number four times the cell limit: a sheet read within the limit beside others of many
// texts still reads; past it, `tooManySharedStringsMessage`.
qint64 workbookSharedStringLimit();
QString tooManySharedStringsMessage(const QString& path);
// The characters of text a whole workbook may hold (64 million); tests may set a smaller limit.
qint64 workbookTextLimit();
void setWorkbookTextLimitForTests(std::optional<qint64> limit);

// What a whole workbook is refused for, each told in its own message.
enum class WorkbookLimit {
    Cells,            // the cell limit, over all its sheets read
    Text,             // the text limit
    DirectoryEntries, // sheets, cell styles and number formats listed (100,000)
    Records,          // .xls records met (4 for each cell of the limit, and 65,536)
    FileBytes,        // an .xls file's size (128 MiB)
    XmlBytes,         // .xlsx: the bounds of workbookXmlLimits() ...
    XmlElements,
    XmlAttributes,
    XmlDepth,         // ... and those of the XML guard (platform/XmlDepth.h)
    XmlAttributesPerElement,
    XmlNamespacesInScope,
    XmlTokenBytes,
};
inline constexpr int kWorkbookLimits = int(WorkbookLimit::XmlTokenBytes) + 1;
// The .xls reader's own bounds: the records met over the first part and the sheets read, and the
// file's size.
qint64 xlsRecordLimit();
qint64 xlsFileByteLimit();
// The refusal naming what is over: "A planilha <file> é grande demais: todas as suas abas juntas
// passam de 1.000.000 células. Divida-a em arquivos menores." where splitting the workbook cures it;
// "A planilha <file> não pode ser lida: ..." for what no spreadsheet program writes (100,000 entries,
// and the guard's bounds: "o seu XML tem um elemento de mais de 64 atributos").
QString workbookTooLargeMessage(const QString& path, WorkbookLimit limit);
// What the XML of one .xlsx may cost its reader as a whole, over every part it reads, from the two
// limits above: the elements and the attributes met (8 for each cell of the limit, and 100,000 for the
// directory: 8,100,000 each), the characters of text (the text limit) and the bytes inflated (64 a
// cell, 3 a character of text, and 1,000,000 for the directory: 257 MB).
XmlLimits workbookXmlLimits();

// What the readers give of one workbook as a whole: a small file that names one thing many times or
// expands it must not take the machine's memory. Each reader counts what it reads and keeps as it
// reads, against this one budget of the file, and stops with WorkbookError at the first thing past a
// bound, before memory grows further. Sheets read on request charge the budget of their file.
class WorkbookBudget {
public:
    explicit WorkbookBudget(QString path);
    // One more cell kept; `sheetCells` counts it with the others of its sheet.
    void cell(const QString& sheet, qint64 sheetCells);
    // One more shared string kept (its characters counted by text()), on the shared strings' own limit.
    void sharedString();
    // One more entry of the workbook's directory kept (a sheet, a cell style, a number format), at
    // most 100,000 of them; `text` is the entry's own text, counted by text().
    void entry(const QString& text = {});
    // Characters of text read: of a shared string or a cell's own text (.xls), of a name the reader
    // keeps from an attribute (.xlsx), counted as they are read.
    void text(qsizetype length);
    // The budget of the XML an .xlsx reads through the guard: its bytes, elements and attributes,
    // and every character of its text, counted with those of text() against the one text limit.
    XmlBudget& xml() { return m_xml; }
    // Raises WorkbookError with workbookTooLargeMessage for `limit`.
    [[noreturn]] void refuse(WorkbookLimit limit) const;
    // The same for a part the XML guard refused as nested too deep or too large (`bound`).
    [[noreturn]] void refuse(XmlBound bound) const;

private:
    QString m_path;
    qint64 m_cells = 0, m_strings = 0, m_entries = 0;
    XmlBudget m_xml;
};

// The texts the sheets of a workbook share, kept in one block: a table of a million short texts costs
// its characters and a few bytes each, not an allocation each. Each text is made once, when the first
// cell of a sheet read takes it, and shared by the cells that take it after.
class SharedStrings {
public:
    void append(QStringView text);
    qsizetype size() const { return qsizetype(m_ends.size()); }
    // The text `index` (0 <= index < size()).
    QString at(qsizetype index) const;

private:
    QString m_characters;
    std::vector<qsizetype> m_ends; // where each text ends in m_characters
    mutable QHash<qsizetype, QString> m_made;
};

// What reads one kind of workbook file for Workbook: the file's directory when it opens (sheet names
// and what the sheets share), then the cells of a sheet when a caller first asks for it, charging the
// file's one WorkbookBudget (which the source keeps).
class WorkbookSource {
public:
    virtual ~WorkbookSource() = default;
    // The sheet names in the workbook's order.
    virtual QStringList sheetNames() const = 0;
    // The cells of sheet `index` of sheetNames(); nullopt when the sheet is damaged (the file is then
    // unreadable); WorkbookError past the budget.
    virtual std::optional<WorkbookSheet> readSheet(int index) = 0;
};

class Workbook {
public:
    // Opens the workbook and reads its directory (sheet names, shared strings, cell styles); a sheet's
    // cells are read when it is first asked for. The kind follows the content (a zip is .xlsx,
    // anything else is tried as .xls). Raises WorkbookError "Não foi possível ler a planilha <file>."
    // when unreadable: not a workbook, or damaged in its directory or in a sheet read (then no sheet of
    // it is given from then on, not even the sound ones).
    static Workbook open(const QString& path);

    // Sheets already read (made in code).
    Workbook(QString path, QList<WorkbookSheet> sheets);
    // Sheets that `source` reads when they are asked for.
    Workbook(QString path, std::unique_ptr<WorkbookSource> source);

    QString path() const { return m_path; }
    QStringList sheetNames() const;
    bool hasSheet(const QString& name) const;
    // The sheet so named (any case), its cells read on the first request and kept for later ones
    // (copies of a Workbook share them); WorkbookError "A planilha "X" não foi encontrada em <file>.",
    // or the reading's own error: past the budget, or the file unreadable.
    const WorkbookSheet& sheet(const QString& name) const;
    // Every sheet, each read as sheet() reads it: the whole workbook charges its budget.
    QList<WorkbookSheet> sheets() const;

private:
    struct Sheets;
    const WorkbookSheet& sheetAt(int index) const;

    QString m_path;
    std::shared_ptr<Sheets> m_sheets;
};

// The readers behind Workbook::open, one for each kind: each reads the file's directory and gives
// nullptr when the file is not of its kind or is damaged; the sheets are read when asked for.
std::unique_ptr<WorkbookSource> openXlsxWorkbook(const QString& path);
// The .xlsx reader over the file's bytes; `path` names it in messages.
std::unique_ptr<WorkbookSource> openXlsxWorkbookData(QByteArray data, const QString& path);
std::unique_ptr<WorkbookSource> openXlsWorkbook(const QString& path);
// The .xls reader over the file's bytes; `path` names it in messages.
std::unique_ptr<WorkbookSource> openXlsWorkbookData(const QByteArray& data, const QString& path);

// Every sheet of the workbook `source` reads (nullptr: none); false, and no sheet given, when any
// is damaged. WorkbookError past the budget.
bool readEverySheet(std::unique_ptr<WorkbookSource> source, QList<WorkbookSheet>* sheets);

// Every sheet at once of a file's bytes, through the readers above; false when the bytes are not of
// the reader's kind or damaged, and then no sheet is given. WorkbookError past the budget. `path`
// names the file in messages.
bool readXlsxData(const QByteArray& data, const QString& path, QList<WorkbookSheet>* sheets);
bool readXlsData(const QByteArray& data, const QString& path, QList<WorkbookSheet>* sheets);

// A text of an .xlsx as a reader takes it: "_x000D_" and the like (characters XML cannot hold as
// they stand) become the character they code, left to right.
QString unescapeXlsx(const QString& s);

// "B12" -> row 11, column 1 (both from 0); false when it is no cell reference. Over a text, or the
// UTF-8 bytes of an attribute as a part holds them.
bool parseCellReference(QAnyStringView reference, int* row, int* column);

} // namespace faunora
