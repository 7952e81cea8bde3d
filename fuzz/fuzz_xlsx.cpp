// The .xlsx reader (zip directory and members, the workbook's parts, cells) on arbitrary data: it
// reads the sheets or refuses the file, and every sheet it reads answers for its cells.
// fuzz-qt: Core
// fuzz-sources: platform/ZipArchive.cpp platform/XlsxReader.cpp platform/XlsNumberFormats.cpp platform/XmlDepth.cpp platform/Workbook.cpp platform/VbFormat.cpp
#include "platform/Workbook.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace faunora;
    QList<WorkbookSheet> sheets;
    try {
        readXlsxData(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), QStringLiteral("fuzz.xlsx"),
                     &sheets);
    } catch (const WorkbookError&) {
        return 0; // a sheet past the cell limit
    }
    for (const WorkbookSheet& sheet : sheets) {
        for (const QString& name : sheet.columnNames())
            if (sheet.column(name) < 0)
                abort(); // a column the sheet names must be found by its name
        for (int r = 0; r < qMin(sheet.rowCount(), 50); ++r)
            for (int c = 0; c < qMin(sheet.columnCount(), 50); ++c)
                sheet.text(r, c);
    }
    return 0;
}
