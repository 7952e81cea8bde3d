#pragma once
// Splits a written PNG into its chunks for the writer tests, checking each chunk's CRC and that the
// chunks fill the file exactly.
#include <QByteArray>
#include <QList>
#include <cstdint>
#include <gtest/gtest.h>
#include <vector>
#include <zlib.h>

namespace faunora::testing {

struct Chunk {
    QByteArray type;
    QByteArray data;
};

inline std::vector<Chunk> Chunks(const QByteArray& png)
{
    std::vector<Chunk> out;
    int pos = 8;
    while (pos + 12 <= png.size()) {
        int len = int(uint8_t(png[pos]) << 24 | uint8_t(png[pos + 1]) << 16 | uint8_t(png[pos + 2]) << 8 |
                      uint8_t(png[pos + 3]));
        out.push_back({png.mid(pos + 4, 4), png.mid(pos + 8, len)});
        uint32_t crc = uint32_t(crc32(0, reinterpret_cast<const Bytef*>(png.constData() + pos + 4), uInt(len + 4)));
        uint32_t stored = uint32_t(uint8_t(png[pos + 8 + len]) << 24 | uint8_t(png[pos + 9 + len]) << 16 |
                                   uint8_t(png[pos + 10 + len]) << 8 | uint8_t(png[pos + 11 + len]));
        EXPECT_EQ(crc, stored) << out.back().type.constData();
        pos += 12 + len;
    }
    EXPECT_EQ(pos, png.size());
    return out;
}

inline QList<QByteArray> Types(const std::vector<Chunk>& chunks)
{
    QList<QByteArray> t;
    for (const auto& c : chunks)
        t << c.type;
    return t;
}

} // namespace faunora::testing
