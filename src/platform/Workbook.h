#pragma once
// Reading workbooks: .xls (through FreeXL) and .xlsx (a zip of XML parts) into sheets of typed
// cells. A sheet is found by name, its first row names the columns (any case), and a missing
// workbook, sheet or column raises WorkbookError with a message naming it, before any caller writes.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <stdexcept>

namespace faunora {

class WorkbookError : public std::runtime_error {
public:
    explicit WorkbookError(const QString& text) : std::runtime_error(text.toStdString()) {}
    QString text() const { return QString::fromStdString(what()); }
};

// One sheet as a grid: row 0 is the header row, data rows follow. A cell is an invalid QVariant
// when empty, a double for a number, a QString for a text, a bool for TRUE/FALSE, and a QDate,
// QDateTime or QTime for a number the workbook formats as a date or time.
class WorkbookSheet {
public:
    WorkbookSheet() = default;
    WorkbookSheet(QString name, QList<QVariantList> grid);

    QString name() const { return m_name; }
    // The header row's texts, trimmed.
    QStringList columnNames() const { return m_columns; }
    // Data rows (the header row not counted), up to the last one that holds any cell.
    int rowCount() const { return int(m_grid.size()) - (m_grid.isEmpty() ? 0 : 1); }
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

    // Every row, header included, as read (for copying a sheet cell by cell).
    const QList<QVariantList>& grid() const { return m_grid; }

private:
    QString m_name;
    QList<QVariantList> m_grid;
    QStringList m_columns;
};

class Workbook {
public:
    // Reads the whole workbook; the kind follows the content (a zip is .xlsx, anything else is tried
    // as .xls). Raises WorkbookError "Não foi possível ler a planilha <file>." when unreadable.
    static Workbook open(const QString& path);

    QString path() const { return m_path; }
    QStringList sheetNames() const;
    bool hasSheet(const QString& name) const;
    // The sheet so named (any case); WorkbookError "A planilha "X" não foi encontrada em <file>."
    const WorkbookSheet& sheet(const QString& name) const;
    const QList<WorkbookSheet>& sheets() const { return m_sheets; }

    Workbook(QString path, QList<WorkbookSheet> sheets) : m_path(std::move(path)), m_sheets(std::move(sheets)) {}

private:
    QString m_path;
    QList<WorkbookSheet> m_sheets;
};

// The readers behind Workbook::open; each returns false when the file is not of its kind or damaged.
bool readXlsxSheets(const QString& path, QList<WorkbookSheet>* sheets);
bool readXlsSheets(const QString& path, QList<WorkbookSheet>* sheets);

// "B12" -> row 11, column 1 (both from 0); false when it is no cell reference.
bool parseCellReference(const QString& reference, int* row, int* column);

} // namespace faunora
