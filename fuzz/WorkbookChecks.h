#pragma once
// What must hold of the sheets a workbook reader gives for any input, .xls or .xlsx: no sheet holds
// more cells than the limit; every column a sheet names is found by its name; every number is finite
// and every date a day of the calendar; every cell has a text. A refusal is one of the reader's own
// messages, a refused file gives no sheet, and once a sheet is refused every later request is refused
// the same way.
#include "platform/Workbook.h"

#include <QDateTime>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>

inline void checkWorkbookSheets(const QList<faunora::WorkbookSheet>& sheets)
{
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

// The refusal of a file named `path` of the given sheets: unreadable, too large as a whole or in its
// shared strings, or a sheet of too many cells.
inline void checkWorkbookRefusal(const QString& text, const QString& path, const QStringList& sheets = {})
{
    if (text == faunora::workbookTooLargeMessage(path) || text == faunora::tooManySharedStringsMessage(path)
        || text == QStringLiteral("Não foi possível ler a planilha %1.").arg(path))
        return;
    for (const QString& sheet : sheets)
        if (text == faunora::tooManyCellsMessage(sheet, path))
            return;
    abort();
}

// Reads a workbook as a store does: `open` reads the directory (nullptr when the file is not of its
// kind), then each sheet is asked for, the last first (a sheet read on request does not depend on those
// before it), then all of them. Every sheet read holds together; the sheets of the whole workbook,
// none when a sheet is refused.
inline QList<faunora::WorkbookSheet> readWorkbookAsAStoreDoes(const QString& path,
                                                              const std::function<std::unique_ptr<faunora::WorkbookSource>()>& open)
{
    using namespace faunora;
    std::unique_ptr<WorkbookSource> source;
    try {
        source = open();
    } catch (const WorkbookError& e) {
        checkWorkbookRefusal(e.text(), path);
        return {};
    }
    if (!source)
        return {};
    const Workbook book(path, std::move(source));
    const QStringList names = book.sheetNames();
    QString refused;
    for (qsizetype i = names.size() - 1; i >= 0 && refused.isEmpty(); --i) {
        try {
            checkWorkbookSheets({book.sheet(names.at(i))});
        } catch (const WorkbookError& e) {
            checkWorkbookRefusal(e.text(), path, names);
            refused = e.text();
        }
    }
    try {
        const QList<WorkbookSheet> sheets = book.sheets();
        if (!refused.isEmpty() || sheets.size() != names.size())
            abort();
        checkWorkbookSheets(sheets);
        return sheets;
    } catch (const WorkbookError& e) {
        if (e.text() != refused) // every sheet was read, or the first refusal again
            abort();
        return {};
    }
}
