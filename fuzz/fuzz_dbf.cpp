// The dBASE reader on arbitrary data: the first two bytes give the length of the table (its top bit
// picks the FoxPro memo form), the rest is the memo file. Every record read has one value per field.
// fuzz-qt: Core
// fuzz-sources: platform/DbfTable.cpp platform/DbfMemo.cpp platform/Text1252.cpp
#include "platform/DbfMemo.h"
#include "platform/DbfTable.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace faunora;
    if (size < 2)
        return 0;
    const quint16 head = quint16(data[0] | data[1] << 8);
    const qsizetype tableSize = qMin<qsizetype>(head & 0x7FFF, qsizetype(size) - 2);
    const QByteArray table(reinterpret_cast<const char*>(data) + 2, tableSize);
    const QByteArray memo(reinterpret_cast<const char*>(data) + 2 + tableSize, qsizetype(size) - 2 - tableSize);
    DbfTable t;
    QString error;
    const bool read = t.readData(table, QStringLiteral("fuzz.dbf"), [&](DbfMemoFile* memos, QString* why) {
        if (memos->load(memo, head & 0x8000))
            return true;
        *why = QStringLiteral("memo");
        return false;
    }, &error);
    if (read)
        for (const QVariantList& record : t.records())
            if (record.size() != t.fields().size())
                abort();
    return 0;
}
