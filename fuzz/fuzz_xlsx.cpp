// The .xlsx reader (zip directory and members, the workbook's parts, cells) on arbitrary data, through
// the interface a store uses: the directory read when the file opens, each sheet read when asked for,
// all within one budget (scaled down here, so that its bounds are met often). It reads the sheets or
// refuses the file with one of the reader's messages, and what it reads holds together down to every
// cell's text; once a sheet is refused, every later request is refused the same way.
// fuzz-qt: Core
// fuzz-sources: platform/ZipArchive.cpp platform/XlsxReader.cpp platform/XlsNumberFormats.cpp platform/XmlDepth.cpp platform/Workbook.cpp platform/VbFormat.cpp
#include "WorkbookChecks.h"

#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setFuzzWorkbookLimits(kXlsxFuzzLimits);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace faunora;
    const QString path = QStringLiteral("fuzz.xlsx");
    readWorkbookAsAStoreDoes(path, [&] {
        return openXlsxWorkbookData(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), path);
    });
    return 0;
}
