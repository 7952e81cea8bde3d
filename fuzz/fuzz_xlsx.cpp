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
    faunora::setWorkbookCellLimitForTests(2000);
    faunora::setWorkbookTextLimitForTests(100000);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace faunora;
    const QString path = QStringLiteral("fuzz.xlsx");
    std::unique_ptr<WorkbookSource> source;
    try {
        source = openXlsxWorkbookData(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), path);
    } catch (const WorkbookError& e) {
        checkWorkbookRefusal(e.text(), path);
        return 0;
    }
    if (!source)
        return 0;
    const Workbook book(path, std::move(source));
    const QStringList names = book.sheetNames();
    const auto refusal = [&](const WorkbookError& e) {
        checkWorkbookRefusal(e.text(), path, names);
        return e.text();
    };
    QString refused;
    // The last sheet first: a sheet read on request does not depend on those before it.
    for (qsizetype i = names.size() - 1; i >= 0 && refused.isEmpty(); --i) {
        try {
            checkWorkbookSheets(true, {book.sheet(names.at(i))});
        } catch (const WorkbookError& e) {
            refused = refusal(e);
        }
    }
    try {
        const QList<WorkbookSheet> sheets = book.sheets();
        if (!refused.isEmpty() || sheets.size() != names.size())
            abort();
        checkWorkbookSheets(true, sheets);
    } catch (const WorkbookError& e) {
        if (e.text() != refused) // every sheet was read, or the first refusal again
            abort();
    }
    return 0;
}
