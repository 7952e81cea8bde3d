// The stored results of .xls formula cells on arbitrary data: the compound document's sector tables,
// directory and streams, then the workbook's records; a damaged file gives fewer results, never a crash.
// fuzz-qt: Core
// fuzz-sources: platform/CompoundFile.cpp platform/XlsFormulaResults.cpp
#include "platform/XlsFormulaResults.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const faunora::XlsFormulaResults results = faunora::readXlsFormulaResults(bytes);
    for (const auto& cells : results)
        for (const QVariant& value : cells)
            value.toString();
    return 0;
}
