// The .xls side of the workbook reader, through FreeXL: every sheet is read whole into a grid.
#include "platform/Workbook.h"

#include <QDateTime>

#include <freexl.h>

namespace faunora {

namespace {

class XlsHandle {
public:
    explicit XlsHandle(const QString& path) { m_ok = freexl_open(path.toLocal8Bit().constData(), &m_handle) == FREEXL_OK; }
    ~XlsHandle()
    {
        if (m_handle)
            freexl_close(m_handle);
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

bool readSheet(const void* handle, unsigned short index, QList<WorkbookSheet>* sheets)
{
    const char* name = nullptr;
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (freexl_get_worksheet_name(handle, index, &name) != FREEXL_OK
        || freexl_select_active_worksheet(handle, index) != FREEXL_OK
        || freexl_worksheet_dimensions(handle, &rows, &columns) != FREEXL_OK)
        return false;
    QList<QVariantList> grid;
    grid.reserve(rows);
    for (unsigned int r = 0; r < rows; ++r) {
        QVariantList row;
        row.reserve(columns);
        for (unsigned short c = 0; c < columns; ++c) {
            FreeXL_CellValue cell;
            if (freexl_get_cell_value(handle, r, c, &cell) != FREEXL_OK)
                return false;
            row << cellValue(cell);
        }
        grid << row;
    }
    sheets->append(WorkbookSheet(QString::fromUtf8(name ? name : ""), std::move(grid)));
    return true;
}

} // namespace

bool readXlsSheets(const QString& path, QList<WorkbookSheet>* sheets)
{
    const XlsHandle xls(path);
    unsigned int count = 0;
    if (!xls.ok() || freexl_get_info(xls.get(), FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK)
        return false;
    for (unsigned int i = 0; i < count && i <= 0xFFFF; ++i)
        if (!readSheet(xls.get(), static_cast<unsigned short>(i), sheets))
            return false;
    return true;
}

} // namespace faunora
