// The collector count file on arbitrary data, in its three layouts: lines split and decoded, fields
// and quantities read; it gives pairs or a message, a pair always has a code and its quantity is a
// number of units (finite, not negative, at most the largest).
// fuzz-qt: Core
// fuzz-sources: core/routines/CountFile.cpp platform/Text1252.cpp
#include "core/routines/CountFile.h"
#include "platform/Text1252.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace faunora;
    const QStringList lines = textLines1252(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    for (const CountFileLayout layout : {CountFileLayout::Code, CountFileLayout::CodeQuantity, CountFileLayout::QuantityCode}) {
        const CountFileResult result = readCountLines(lines, QStringLiteral("fuzz.txt"), layout);
        for (const CountPair& pair : result.pairs)
            if (pair.code.isEmpty() || !std::isfinite(pair.quantity) || !(pair.quantity >= 0)
                || !(pair.quantity <= kMaiorQuantidadeContada))
                abort();
        if (!result.ok && (result.error.isEmpty() || !result.pairs.isEmpty()))
            abort();
        if (layout == CountFileLayout::Code && !result.ok) // every line one unit: nothing to refuse
            abort();
    }
    return 0;
}
