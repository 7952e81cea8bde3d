// The .xls reader over its whole path on arbitrary data: the compound document's sector tables,
// directory and streams, the workbook's records, shared strings, formats and cells, down to every
// cell's value and text. It reads the sheets or refuses the file, and what it reads holds together.
// fuzz-qt: Core
// fuzz-sources: platform/CompoundFile.cpp platform/BiffRecords.cpp platform/XlsReader.cpp platform/XlsNumberFormats.cpp platform/Workbook.cpp platform/VbFormat.cpp platform/Text1252.cpp
#include "WorkbookChecks.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace faunora;
    QList<WorkbookSheet> sheets;
    try {
        const bool read = readXlsData(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)),
                                      QStringLiteral("fuzz.xls"), &sheets);
        checkWorkbookSheets(read, sheets);
    } catch (const WorkbookError&) {
        // a sheet past the cell limit
    }
    return 0;
}
