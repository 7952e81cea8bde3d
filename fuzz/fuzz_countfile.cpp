// The collector count file on arbitrary data, in its three layouts: lines read as a stream within the
// bounds of a text list (a list past them gives no lines and a message), split and decoded, fields
// and quantities read; it gives pairs or a message, a pair always has a code and its quantity is a
// number of units (finite, not negative, at most the largest).
// fuzz-qt: Core
// fuzz-sources: core/routines/CountFile.cpp platform/Text1252.cpp platform/VbFormat.cpp
#include "core/routines/CountFile.h"
#include "platform/Text1252.h"

#include <QBuffer>

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

// The lines as a text list is read: within its bounds, or none with the message naming the file.
QStringList listLines(const uint8_t* data, size_t size)
{
    using namespace faunora;
    QBuffer device;
    device.setData(reinterpret_cast<const char*>(data), qsizetype(size));
    device.open(QIODevice::ReadOnly);
    bool ok = false;
    QString tooLarge;
    const QStringList lines = readTextLines(device, QStringLiteral("fuzz.txt"), &ok, &tooLarge);
    qint64 characters = 0;
    for (const QString& line : lines)
        characters += line.size();
    if (ok != tooLarge.isEmpty() || (!ok && !lines.isEmpty()) || lines.size() > kTextListLines
        || characters > kTextListCharacters || (ok && lines != textLines1252(device.data())))
        abort();
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace faunora;
    const QStringList lines = listLines(data, size);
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
