#pragma once
// What must hold of the sheets a workbook reader gives for any input, .xls or .xlsx: no sheet holds
// more cells than the limit; every column a sheet names is found by its name; every number is finite
// and every date a day of the calendar; every cell has a text; a sheet asked for by name is the first
// of that name. A refusal is one of the reader's own messages, a refused file gives no sheet, and once
// a sheet is refused every later request is refused the same way.
#include "platform/Workbook.h"

#include <QDateTime>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>

// The limits the two workbook targets set, small so that the budget's refusals are reached often.
struct FuzzWorkbookLimits {
    qint64 cells, characters;
};
inline constexpr FuzzWorkbookLimits kXlsFuzzLimits{2000, 20000};
inline constexpr FuzzWorkbookLimits kXlsxFuzzLimits{2000, 100000};

inline void setFuzzWorkbookLimits(const FuzzWorkbookLimits& limits)
{
    faunora::setWorkbookCellLimitForTests(limits.cells);
    faunora::setWorkbookTextLimitForTests(limits.characters);
}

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

// Whether `text` is the refusal of a file named `path` of the given sheets: unreadable, past one of
// the limits of a whole workbook or of its shared strings, or a sheet of too many cells.
inline bool isWorkbookRefusal(const QString& text, const QString& path, const QStringList& sheets = {})
{
    if (text == faunora::tooManySharedStringsMessage(path) || text == QStringLiteral("Não foi possível ler a planilha %1.").arg(path))
        return true;
    for (int limit = 0; limit < faunora::kWorkbookLimits; ++limit)
        if (text == faunora::workbookTooLargeMessage(path, faunora::WorkbookLimit(limit)))
            return true;
    for (const QString& sheet : sheets)
        if (text == faunora::tooManyCellsMessage(sheet, path))
            return true;
    return false;
}

inline void checkWorkbookRefusal(const QString& text, const QString& path, const QStringList& sheets = {})
{
    if (!isWorkbookRefusal(text, path, sheets))
        abort();
}

// The sheet the reader's look-up by name gives: the first of that name, in any case. A file may list
// two sheets of one name (a spreadsheet program saves no such file, but the bytes may say so); the
// later one is reached only when every sheet is asked for.
inline qsizetype sheetFoundByName(const QStringList& names, const QString& name)
{
    for (qsizetype i = 0; i < names.size(); ++i)
        if (names.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    abort(); // a name the reader lists is found
}

// Reads a workbook as a store does: `open` reads the directory (nullptr when the file is not of its
// kind), then each sheet is asked for by name, the last first (a sheet read on request does not depend
// on those before it), then all of them. Every sheet read holds together; the sheets of the whole
// workbook, none when a sheet is refused. Asking for all may be refused though every request by name
// was read, only when a sheet shares its name with an earlier one: that one no request by name reads.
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
    QList<bool> readByName(names.size(), false);
    for (qsizetype i = names.size() - 1; i >= 0 && refused.isEmpty(); --i) {
        const qsizetype found = sheetFoundByName(names, names.at(i));
        try {
            const WorkbookSheet& sheet = book.sheet(names.at(i));
            if (sheet.name() != names.at(found))
                abort();
            checkWorkbookSheets({sheet});
            readByName[found] = true;
        } catch (const WorkbookError& e) {
            checkWorkbookRefusal(e.text(), path, names);
            refused = e.text();
        }
    }
    QString refusal;
    try {
        const QList<WorkbookSheet> sheets = book.sheets();
        if (!refused.isEmpty() || sheets.size() != names.size())
            abort();
        checkWorkbookSheets(sheets);
        return sheets;
    } catch (const WorkbookError& e) {
        refusal = e.text();
    }
    if (refused.isEmpty() && readByName.contains(false))
        checkWorkbookRefusal(refusal, path, names); // a sheet no request by name reached
    else if (refusal != refused) // every sheet was read, or the first refusal again
        abort();
    // Once refused, every later request is refused the same way.
    try {
        book.sheet(names.first());
    } catch (const WorkbookError& e) {
        if (e.text() == refusal)
            return {};
    }
    abort();
}
