// The collector count file on arbitrary data, in its three layouts: lines split and decoded, fields
// and quantities read; it gives pairs or a message, and a pair always has a code.
// fuzz-qt: Core
// fuzz-sources: core/routines/CountFile.cpp platform/Text1252.cpp
#include "core/routines/CountFile.h"
#include "platform/Text1252.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace faunora;
    const QStringList lines = textLines1252(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    for (const CountFileLayout layout : {CountFileLayout::Code, CountFileLayout::CodeQuantity, CountFileLayout::QuantityCode}) {
        const CountFileResult result = readCountLines(lines, QStringLiteral("fuzz.txt"), layout);
        for (const CountPair& pair : result.pairs)
            if (pair.code.isEmpty())
                abort();
        if (!result.ok && result.error.isEmpty())
            abort();
    }
    return 0;
}
