// The .xlsx reader (zip directory and members, the workbook's parts, cells) on arbitrary data: it
// reads the sheets or refuses the file, and what it reads holds together down to every cell's text.
// fuzz-qt: Core
// fuzz-sources: platform/ZipArchive.cpp platform/XlsxReader.cpp platform/XlsNumberFormats.cpp platform/XmlDepth.cpp platform/Workbook.cpp platform/VbFormat.cpp
#include "WorkbookChecks.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace faunora;
    QList<WorkbookSheet> sheets;
    try {
        const bool read = readXlsxData(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)),
                                       QStringLiteral("fuzz.xlsx"), &sheets);
        checkWorkbookSheets(read, sheets);
    } catch (const WorkbookError&) {
        // a sheet past the cell limit
    }
    return 0;
}
