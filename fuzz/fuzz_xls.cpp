// The .xls reader over its whole path on arbitrary data: the compound document's sector tables,
// directory and streams, the workbook's records, shared strings, formats and cells, down to every
// cell's value and text, through the interface a store uses: the directory read when the file opens,
// each sheet read when asked for. It reads the sheets or refuses the file with one of the reader's
// messages, and what it reads holds together and stays within the budget, whose limits the target
// sets small so that its refusals are reached: no more cells over all sheets than the cell limit, no
// text longer than the text limit; once a sheet is refused, every later request is refused the same way.
// fuzz-qt: Core
// fuzz-sources: platform/CompoundFile.cpp platform/BiffRecords.cpp platform/XlsReader.cpp platform/XlsNumberFormats.cpp platform/Workbook.cpp platform/XmlDepth.cpp platform/VbFormat.cpp platform/Text1252.cpp
#include "WorkbookChecks.h"

#include <cstdint>
#include <cstdlib>

namespace {

void checkWithinBudget(const QList<faunora::WorkbookSheet>& sheets)
{
    qint64 cells = 0;
    for (const faunora::WorkbookSheet& sheet : sheets)
        for (const faunora::WorkbookSheet::Row& row : sheet.rows()) {
            cells += row.size();
            for (const QVariant& value : row)
                if (value.typeId() == QMetaType::QString && value.toString().size() > kXlsFuzzLimits.characters)
                    abort();
        }
    if (cells > kXlsFuzzLimits.cells)
        abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setFuzzWorkbookLimits(kXlsFuzzLimits);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace faunora;
    const QString path = QStringLiteral("fuzz.xls");
    checkWithinBudget(readWorkbookAsAStoreDoes(path, [&] {
        return openXlsWorkbookData(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), path);
    }));
    return 0;
}
