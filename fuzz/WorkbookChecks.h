#pragma once
// What must hold of the sheets a workbook reader gives for any input, .xls or .xlsx: a refused file
// gives no sheet; no sheet holds more cells than the limit; every column a sheet names is found by
// its name; every number is finite and every date a day of the calendar; every cell has a text. A
// refusal is one of the reader's own messages.
#include "platform/Workbook.h"

#include <QDateTime>

#include <cmath>
#include <cstdlib>

inline void checkWorkbookSheets(bool read, const QList<faunora::WorkbookSheet>& sheets)
{
    if (!read && !sheets.isEmpty())
        abort();
    for (const faunora::WorkbookSheet& sheet : sheets) {
        qint64 cells = 0;
        for (const faunora::WorkbookSheet::Row& row : sheet.rows())
            cells += row.size();
        if (cells > faunora::workbookCellLimit())
            abort();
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

// The refusal of a file named `path` of the given sheets: unreadable, too large as a whole, or a
// sheet of too many cells.
inline void checkWorkbookRefusal(const QString& text, const QString& path, const QStringList& sheets = {})
{
    if (text == faunora::workbookTooLargeMessage(path) || text == QStringLiteral("Não foi possível ler a planilha %1.").arg(path))
        return;
    for (const QString& sheet : sheets)
        if (text == faunora::tooManyCellsMessage(sheet, path))
            return;
    abort();
}
