// The .xls reader over its whole path on arbitrary data: the compound document's sector tables,
// directory and streams, the workbook's records, shared strings, formats and cells, down to every
// cell's value and text. It reads the sheets or refuses the file, and what it reads holds together
// and stays within the budget, whose limits the target sets small so that its refusals are reached:
// no more sheets or cells than the cell limit, no text longer than the text limit; a refusal for size
// is the budget's message.
// fuzz-qt: Core
// fuzz-sources: platform/CompoundFile.cpp platform/BiffRecords.cpp platform/XlsReader.cpp platform/XlsNumberFormats.cpp platform/Workbook.cpp platform/VbFormat.cpp platform/Text1252.cpp
#include "WorkbookChecks.h"

#include <cstdint>
#include <cstdlib>

namespace {

constexpr qint64 kCells = 2000;
constexpr qint64 kCharacters = 20000;

void checkWithinBudget(const QList<faunora::WorkbookSheet>& sheets)
{
    qint64 cells = 0;
    for (const faunora::WorkbookSheet& sheet : sheets)
        for (const faunora::WorkbookSheet::Row& row : sheet.rows()) {
            cells += row.size();
            for (const QVariant& value : row)
                if (value.typeId() == QMetaType::QString && value.toString().size() > kCharacters)
                    abort();
        }
    if (sheets.size() > kCells || cells > kCells)
        abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    faunora::setWorkbookCellLimitForTests(kCells);
    faunora::setWorkbookTextLimitForTests(kCharacters);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace faunora;
    const QString path = QStringLiteral("fuzz.xls");
    QList<WorkbookSheet> sheets;
    try {
        const bool read = readXlsData(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), path, &sheets);
        checkWorkbookSheets(read, sheets);
        checkWithinBudget(sheets);
    } catch (const WorkbookError& e) {
        // past the budget: the workbook, or one sheet for its cells
        if (e.text() != workbookTooLargeMessage(path) && !e.text().startsWith(QStringLiteral("A planilha \"")))
            abort();
    }
    return 0;
}
