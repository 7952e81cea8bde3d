// The .xls side of the workbook reader, through FreeXL: every sheet is read whole into a grid. FreeXL
// gives formula cells no value, so their stored results are read from the file's records and put in.
#include "platform/Workbook.h"

#include "platform/SharedLibrary.h"
#include "platform/XlsFormulaResults.h"

#include <QDateTime>
#include <QFile>

#include <freexl.h>

namespace faunora {

namespace {

// FreeXL is loaded at the first .xls read: only some imports read that format.
struct FreeXl {
    decltype(&::freexl_open) open = nullptr;
    decltype(&::freexl_close) close = nullptr;
    decltype(&::freexl_get_info) get_info = nullptr;
    decltype(&::freexl_get_worksheet_name) get_worksheet_name = nullptr;
    decltype(&::freexl_select_active_worksheet) select_active_worksheet = nullptr;
    decltype(&::freexl_worksheet_dimensions) worksheet_dimensions = nullptr;
    decltype(&::freexl_get_cell_value) get_cell_value = nullptr;
};

FreeXl loadFreeXl()
{
    try {
        const SharedLibrary library("libfreexl.so.1");
        FreeXl xl;
        library.resolve("freexl_open", xl.open);
        library.resolve("freexl_close", xl.close);
        library.resolve("freexl_get_info", xl.get_info);
        library.resolve("freexl_get_worksheet_name", xl.get_worksheet_name);
        library.resolve("freexl_select_active_worksheet", xl.select_active_worksheet);
        library.resolve("freexl_worksheet_dimensions", xl.worksheet_dimensions);
        library.resolve("freexl_get_cell_value", xl.get_cell_value);
        return xl;
    } catch (const std::exception&) {
        return {}; // without it no .xls file opens: the reader reports the file unreadable
    }
}

const FreeXl& freeXl()
{
    static const FreeXl loaded = loadFreeXl();
    return loaded;
}

class XlsHandle {
public:
    explicit XlsHandle(const QString& path)
    {
        m_ok = freeXl().open && freeXl().open(path.toLocal8Bit().constData(), &m_handle) == FREEXL_OK;
    }
    ~XlsHandle()
    {
        if (m_handle)
            freeXl().close(m_handle);
    }
    XlsHandle(const XlsHandle&) = delete;
    XlsHandle& operator=(const XlsHandle&) = delete;
    bool ok() const { return m_ok; }
    const void* get() const { return m_handle; }

private:
    const void* m_handle = nullptr;
    bool m_ok = false;
};

QVariant cellValue(const FreeXL_CellValue& cell)
{
    const QString text = cell.type >= FREEXL_CELL_TEXT ? QString::fromUtf8(cell.value.text_value) : QString();
    switch (cell.type) {
    case FREEXL_CELL_INT:
        return double(cell.value.int_value);
    case FREEXL_CELL_DOUBLE:
        return cell.value.double_value;
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
        return text;
    case FREEXL_CELL_DATE:
        return QDate::fromString(text, Qt::ISODate);
    case FREEXL_CELL_DATETIME:
        return QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case FREEXL_CELL_TIME:
        return QTime::fromString(text, QStringLiteral("HH:mm:ss"));
    default:
        return {};
    }
}

// The stored results of the formula cells, where the general reader left the cell empty.
void putFormulaResults(const QHash<XlsCell, QVariant>& results, unsigned int rows, unsigned short columns,
                       QMap<int, WorkbookSheet::Row>& cells)
{
    for (auto it = results.cbegin(); it != results.cend(); ++it) {
        const XlsCell& cell = it.key();
        if (unsigned(cell.row) >= rows || unsigned(cell.column) >= columns)
            continue; // outside the sheet's dimensions: not a cell the sheet shows
        WorkbookSheet::Row& row = cells[cell.row];
        if (!row.contains(cell.column))
            row.insert(cell.column, it.value());
    }
}

bool readSheet(const void* handle, unsigned short index, const XlsFormulaResults& formulas, const QString& path,
               QList<WorkbookSheet>* sheets)
{
    const char* name = nullptr;
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (freeXl().get_worksheet_name(handle, index, &name) != FREEXL_OK
        || freeXl().select_active_worksheet(handle, index) != FREEXL_OK
        || freeXl().worksheet_dimensions(handle, &rows, &columns) != FREEXL_OK)
        return false;
    const QString sheetName = QString::fromUtf8(name ? name : "");
    QMap<int, WorkbookSheet::Row> cells;
    qint64 count = 0;
    for (unsigned int r = 0; r < rows; ++r)
        for (unsigned short c = 0; c < columns; ++c) {
            FreeXL_CellValue cell;
            if (freeXl().get_cell_value(handle, r, c, &cell) != FREEXL_OK)
                return false;
            const QVariant value = cellValue(cell);
            if (!value.isValid())
                continue;
            cells[int(r)][c] = value;
            if (++count > workbookCellLimit())
                throw WorkbookError(tooManyCellsMessage(sheetName, path));
        }
    putFormulaResults(formulas.value(sheetName), rows, columns, cells);
    sheets->append(WorkbookSheet(sheetName, std::move(cells)));
    return true;
}

} // namespace

bool readXlsSheets(const QString& path, QList<WorkbookSheet>* sheets)
{
    const XlsHandle xls(path);
    unsigned int count = 0;
    if (!xls.ok() || freeXl().get_info(xls.get(), FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK)
        return false;
    QFile file(path);
    const XlsFormulaResults formulas =
        file.open(QIODevice::ReadOnly) ? readXlsFormulaResults(file.readAll()) : XlsFormulaResults();
    for (unsigned int i = 0; i < count && i <= 0xFFFF; ++i)
        if (!readSheet(xls.get(), static_cast<unsigned short>(i), formulas, path, sheets))
            return false;
    return true;
}

} // namespace faunora
