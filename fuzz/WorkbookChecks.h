#pragma once
// What must hold of the sheets a workbook reader gives for any input, .xls or .xlsx: a refused file
// gives no sheet; every column a sheet names is found by its name; every number is finite and every
// date a day of the calendar; every cell has a text.
#include "platform/Workbook.h"

#include <QDateTime>

#include <cmath>
#include <cstdlib>

inline void checkWorkbookSheets(bool read, const QList<faunora::WorkbookSheet>& sheets)
{
    if (!read && !sheets.isEmpty())
        abort();
    for (const faunora::WorkbookSheet& sheet : sheets) {
        for (const QString& name : sheet.columnNames())
            if (sheet.column(name) < 0)
                abort();
        for (auto row = sheet.rows().cbegin(); row != sheet.rows().cend(); ++row)
            for (auto cell = row->cbegin(); cell != row->cend(); ++cell) {
                const QVariant& value = cell.value();
                if (value.typeId() == QMetaType::Double && !std::isfinite(value.toDouble()))
                    abort();
                if ((value.typeId() == QMetaType::QDate && !value.toDate().isValid())
                    || (value.typeId() == QMetaType::QDateTime && !value.toDateTime().isValid()))
                    abort();
                sheet.text(row.key() - 1, cell.key());
            }
    }
}
