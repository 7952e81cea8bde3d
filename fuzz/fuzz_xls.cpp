// The .xls reader over its whole path on arbitrary data: the compound document's sector tables,
// directory and streams, the workbook's records, shared strings, formats and cells, down to every
// cell's value and text. It reads the sheets or refuses the file, and what it reads holds together.
// fuzz-qt: Core
// fuzz-sources: platform/CompoundFile.cpp platform/BiffRecords.cpp platform/XlsReader.cpp platform/XlsNumberFormats.cpp platform/Workbook.cpp platform/VbFormat.cpp platform/Text1252.cpp
#include "platform/Workbook.h"

#include <QDateTime>

#include <cmath>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace faunora;
    QList<WorkbookSheet> sheets;
    try {
        if (!readXlsData(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), QStringLiteral("fuzz.xls"),
                         &sheets) && !sheets.isEmpty())
            abort(); // a refused file gives no sheet
    } catch (const WorkbookError&) {
        return 0; // a sheet past the cell limit
    }
    for (const WorkbookSheet& sheet : sheets) {
        for (const QString& name : sheet.columnNames())
            if (sheet.column(name) < 0)
                abort(); // a column the sheet names must be found by its name
        for (auto row = sheet.rows().cbegin(); row != sheet.rows().cend(); ++row)
            for (auto cell = row->cbegin(); cell != row->cend(); ++cell) {
                const QVariant& value = cell.value();
                if (value.typeId() == QMetaType::Double && !std::isfinite(value.toDouble()))
                    abort(); // every number a reader gives is finite
                if ((value.typeId() == QMetaType::QDate && !value.toDate().isValid())
                    || (value.typeId() == QMetaType::QDateTime && !value.toDateTime().isValid()))
                    abort(); // a date cell holds a day of the calendar
                sheet.text(row.key() - 1, cell.key());
            }
    }
    return 0;
}
