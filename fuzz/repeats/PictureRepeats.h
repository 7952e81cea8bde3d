#pragma once
// Picture files that cost much to read from little data, for every entry point that reads a picture
// file or a picture's bytes: formats the system does not name under the name of one it does (a TIFF of
// 32-bit float samples and one of 16-bit samples, named .bmp), and PNG of 16 bits a sample at
// 8000 x 8000, RGBA interlaced and not and RGB interlaced, each from a megabyte or less. Their data is all
// zeros, deflated by hand into a stream whose every 258 bytes take two bits, so that making them
// costs nothing. A test holds each read to the picture bound in time and memory.
// Besides, progressive JPEG written scan by scan (`jpegOfScans`): the pictures of least data a scan
// script can make (every coefficient 0, a flat grey), and the files of many scans that cost a decoder
// a walk over every block each (`jpegScanFiles`), which the work rule refuses as damaged.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QtEndian>
#include <zlib.h>

#include <algorithm>

namespace faunora::repeats {

struct PictureFile {
    const char* name;
    const char* fileName; // the name it is found under
    QByteArray bytes;
    int width;
    int height;
    bool isPicture; // one of the formats the system reads
    bool opaque;    // a picture of black, not of transparent black
    bool damaged = false; // of those formats but refused as damaged: its decode costs far more than its data
};

// One scan of a JPEG: the components it holds (indexes into the frame's), its band of coefficients
// (Ss to Se) and successive approximation (Ah, Al), and whether it holds its data or none; a DC scan
// may spend 27 bits on each block instead of one, zero bytes may follow its data, and an AC first scan
// may give every block's first coefficient of its band a value (two bits a block, four with the
// end of the band after it), so that the decoder writes every block.
struct JpegScan {
    QList<int> components;
    int ss, se, ah, al;
    bool coded = true;
    bool dearDc = false;
    int padding = 0;
    bool everyBlock = false;
};

namespace picturedetail {

// Bits written from the lowest of each byte up, as DEFLATE packs them.
class Bits {
public:
    void put(quint32 value, int count)
    {
        for (int i = 0; i < count; ++i)
            bit((value >> i) & 1);
    }
    // A Huffman code goes from its highest bit down.
    void code(quint32 code, int length)
    {
        for (int i = length - 1; i >= 0; --i)
            bit((code >> i) & 1);
    }
    void zeros(qint64 count)
    {
        while (count > 0 && m_used != 0) {
            bit(0);
            --count;
        }
        m_bytes.append(qsizetype(count / 8), '\0');
        for (qint64 i = 0; i < count % 8; ++i)
            bit(0);
    }
    QByteArray take()
    {
        if (m_used)
            m_bytes.append(char(m_partial));
        return m_bytes;
    }

private:
    void bit(quint32 b)
    {
        m_partial |= b << m_used;
        if (++m_used == 8) {
            m_bytes.append(char(m_partial));
            m_partial = 0;
            m_used = 0;
        }
    }
    QByteArray m_bytes;
    quint32 m_partial = 0;
    int m_used = 0;
};

// A zlib stream of `count` zero bytes: one dynamic block whose codes are 285 (a run of 258) and
// distance 1 in one bit each, literal 0 and the end in two.
inline QByteArray zlibZeros(qint64 count)
{
    Bits out;
    out.put(1, 1);  // the last block
    out.put(2, 2);  // dynamic codes
    out.put(29, 5); // 286 literal and length codes
    out.put(0, 5);  // one distance code
    out.put(14, 4); // 18 code-length codes, in their order: 16 17 18 0 8 7 9 6 10 5 11 4 12 3 13 2 14 1
    const int lengths[18] = {0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2};
    for (int length : lengths)
        out.put(quint32(length), 3);
    // Code-length codes: 18 is "0", 1 is "10", 2 is "11".
    const auto length = [&out](int l) { out.code(l == 1 ? 0b10 : 0b11, 2); };
    const auto zeroRun = [&out](int n) { out.code(0, 1), out.put(quint32(n - 11), 7); };
    length(2);     // literal 0
    zeroRun(138);  // 1 .. 138
    zeroRun(117);  // 139 .. 255
    length(2);     // 256, the end
    zeroRun(28);   // 257 .. 284
    length(1);     // 285, a run of 258
    length(1);     // distance code 0 (distance 1)
    // Literal/length codes: 285 "0", literal 0 "10", the end "11"; the distance "0".
    out.code(0b10, 2);
    const qint64 runs = (count - 1) / 258;
    out.zeros(runs * 2);
    for (qint64 i = 0; i < (count - 1) % 258; ++i)
        out.code(0b10, 2);
    out.code(0b11, 2);
    QByteArray stream("\x78\x01", 2);
    stream += out.take();
    // Adler-32 of zeros: a stays 1, b grows by 1 a byte.
    char adler[4];
    qToBigEndian(quint32((count % 65521) << 16 | 1), adler);
    return stream.append(adler, 4);
}

inline void chunk(QByteArray& png, const char* type, const QByteArray& data)
{
    char raw[4];
    qToBigEndian(quint32(data.size()), raw);
    png.append(raw, 4);
    const QByteArray typed = QByteArray(type, 4) + data;
    png += typed;
    qToBigEndian(quint32(crc32(0, reinterpret_cast<const Bytef*>(typed.constData()), uInt(typed.size()))), raw);
    png.append(raw, 4);
}

// A PNG whose samples are all 0, at `depth` bits a sample: RGBA (colour type 6) transparent black,
// RGB (2) or grey (0) black.
inline QByteArray pngOfZeros(int width, int height, int depth, bool interlaced, int colourType = 6)
{
    const qint64 pixelBits = (colourType == 6 ? 4 : colourType == 2 ? 3 : 1) * depth;
    const auto rowBytes = [pixelBits](qint64 pixels) { return (pixels * pixelBits + 7) / 8; };
    qint64 data = 0;
    if (!interlaced) {
        data = qint64(height) * (1 + rowBytes(width));
    } else {
        const int starts[7][4] = {{0, 0, 8, 8}, {0, 4, 8, 8}, {4, 0, 8, 4}, {0, 2, 4, 4}, {2, 0, 4, 2}, {0, 1, 2, 2}, {1, 0, 2, 1}};
        for (const auto& p : starts) {
            const qint64 rows = (height - p[0] + p[2] - 1) / p[2], cols = (width - p[1] + p[3] - 1) / p[3];
            if (rows > 0 && cols > 0)
                data += rows * (1 + rowBytes(cols));
        }
    }
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    QByteArray header(13, '\0');
    qToBigEndian(quint32(width), header.data());
    qToBigEndian(quint32(height), header.data() + 4);
    header[8] = char(depth);
    header[9] = char(colourType);
    header[12] = interlaced ? 1 : 0;
    chunk(png, "IHDR", header);
    chunk(png, "IDAT", zlibZeros(data));
    chunk(png, "IEND", {});
    return png;
}

// A little-endian TIFF of one deflated strip of zero RGBA samples: `bits` a sample, `sampleFormat`
// 1 (unsigned) or 3 (floating point).
inline QByteArray tiffOfZeros(int width, int height, int bits, int sampleFormat)
{
    const QByteArray strip = zlibZeros(qint64(width) * height * 4 * bits / 8);
    const quint32 bitsAt = 8 + 2 + 12 * 12 + 4, formatsAt = bitsAt + 8, stripAt = formatsAt + 8;
    QByteArray tiff("II*\0", 4);
    char raw[4];
    const auto u16 = [&](quint32 v) { qToLittleEndian(quint16(v), raw), tiff.append(raw, 2); };
    const auto u32 = [&](quint32 v) { qToLittleEndian(v, raw), tiff.append(raw, 4); };
    u32(8);
    u16(12);
    const quint32 entries[12][4] = {
        {256, 4, 1, quint32(width)}, {257, 4, 1, quint32(height)}, {258, 3, 4, bitsAt}, {259, 3, 1, 8},
        {262, 3, 1, 2}, {273, 4, 1, stripAt}, {277, 3, 1, 4}, {278, 4, 1, quint32(height)},
        {279, 4, 1, quint32(strip.size())}, {284, 3, 1, 1}, {338, 3, 1, 2}, {339, 3, 4, formatsAt},
    };
    for (const auto& e : entries) {
        u16(e[0]);
        u16(e[1]);
        u32(e[2]);
        if (e[1] == 3 && e[2] == 1)
            u16(e[3]), u16(0);
        else
            u32(e[3]);
    }
    u32(0);
    for (int i = 0; i < 4; ++i)
        u16(quint32(bits));
    for (int i = 0; i < 4; ++i)
        u16(quint32(sampleFormat));
    return tiff + strip;
}


// Bits of a JPEG's coded data, from the highest of each byte down, each 0xFF byte followed by a
// stuffed 0, the last byte filled with ones.
class CodedBits {
public:
    void put(quint32 value, int count)
    {
        for (int i = count - 1; i >= 0; --i)
            bit((value >> i) & 1);
    }
    void zeros(qint64 count)
    {
        while (count > 0 && m_used != 0) {
            bit(0);
            --count;
        }
        m_bytes.append(qsizetype(count / 8), '\0');
        for (qint64 i = 0; i < count % 8; ++i)
            bit(0);
    }
    // `times` the same `count` bits (2 or 4, neither all ones), whole bytes at once from a byte's boundary.
    void repeat(quint32 value, int count, qint64 times)
    {
        while (times > 0 && m_used != 0) {
            put(value, count);
            --times;
        }
        const int each = 8 / count;
        quint32 byte = 0;
        for (int i = 0; i < each; ++i)
            byte = byte << count | value;
        m_bytes.append(qsizetype(times / each), char(byte));
        for (qint64 i = 0; i < times % each; ++i)
            put(value, count);
    }
    QByteArray take()
    {
        while (m_used != 0)
            bit(1);
        return m_bytes;
    }

private:
    void bit(quint32 b)
    {
        m_partial = m_partial << 1 | b;
        if (++m_used == 8) {
            m_bytes.append(char(m_partial));
            if (m_partial == 0xFF)
                m_bytes.append('\0');
            m_partial = 0;
            m_used = 0;
        }
    }
    QByteArray m_bytes;
    quint32 m_partial = 0;
    int m_used = 0;
};

inline void segment(QByteArray& jpeg, int marker, const QByteArray& body)
{
    char length[2];
    qToBigEndian(quint16(body.size() + 2), length);
    jpeg.append(char(0xFF)).append(char(marker)).append(length, 2).append(body);
}

// The Huffman tables of a picture whose coefficients are all 0: for DC a one-bit code for the
// difference 0 (and a 16-bit one, "1" and fifteen zeros, for the differences of 1,024 to 2,047); for
// AC four-bit codes for the end-of-band runs EOB0 to EOB14 (symbol r x 16 is the code r, then r bits
// more: runs of 2^r to 2^(r + 1) - 1 blocks).
inline QByteArray flatTables()
{
    QByteArray dc("\x00", 1), ac("\x10", 1);
    dc += QByteArray(16, '\0');
    dc[1] = 1;
    dc[16] = 1;
    dc.append('\0').append('\x0B');
    ac += QByteArray(16, '\0');
    ac[4] = 15;
    for (int r = 0; r < 15; ++r)
        ac.append(char(r << 4));
    return dc + ac;
}

inline void endOfBandRuns(CodedBits& out, qint64 blocks)
{
    while (blocks > 0) {
        const qint64 run = std::min<qint64>(blocks, 32767);
        int r = 0;
        while ((qint64(2) << r) <= run)
            ++r;
        out.put(quint32(r), 4);
        out.put(quint32(run - (qint64(1) << r)), r);
        blocks -= run;
    }
}

// A DC scan's data that spends 27 bits on each block: the 16-bit code of the differences of 1,024
// to 2,047, then 1,024 and -1,024 by turns, so that the blocks stay within range.
inline void dearDcData(CodedBits& out, qint64 blocks)
{
    for (qint64 i = 0; i < blocks; ++i) {
        out.put(0x8000, 16);
        out.put(i % 2 ? 0x3FF : 0x400, 11);
    }
}

// A progressive JPEG of a flat grey picture (every coefficient 0), written scan by scan as `scans`
// says with the least data each can hold: a bit a block in a DC scan, end-of-band runs in an AC one.
// `sampling` gives each component's factors (horizontal, vertical); with `tablesEachScan` the AC
// table is written again before each scan, as an encoder that fits a table to each scan does;
// `comments` empty comment segments stand before the end marker; a `restartInterval` is declared
// (MCUs between restarts) with no restart marker in the data.
inline QByteArray jpegOfScans(int width, int height, const QList<QPair<int, int>>& sampling, const QList<JpegScan>& scans,
                              bool tablesEachScan = false, int comments = 0, int restartInterval = 0)
{
    QByteArray jpeg("\xFF\xD8", 2);
    segment(jpeg, 0xDB, QByteArray(1, '\0') + QByteArray(64, '\1'));
    if (restartInterval > 0) {
        char interval[2];
        qToBigEndian(quint16(restartInterval), interval);
        segment(jpeg, 0xDD, QByteArray(interval, 2));
    }
    QByteArray frame(1, 8);
    char size[4];
    qToBigEndian(quint16(height), size);
    qToBigEndian(quint16(width), size + 2);
    frame.append(size, 4).append(char(sampling.size()));
    int maxH = 1, maxV = 1;
    for (int c = 0; c < sampling.size(); ++c) {
        frame.append(char(c + 1)).append(char(sampling[c].first << 4 | sampling[c].second)).append('\0');
        maxH = std::max(maxH, sampling[c].first);
        maxV = std::max(maxV, sampling[c].second);
    }
    segment(jpeg, 0xC2, frame);
    const QByteArray tables = flatTables();
    segment(jpeg, 0xC4, tables);
    // AC table 1, for scans that give every block a coefficient: 0x01 (a coefficient of one bit) is
    // "0", the end of the band "10".
    if (std::any_of(scans.begin(), scans.end(), [](const JpegScan& scan) { return scan.everyBlock; }))
        segment(jpeg, 0xC4, QByteArray("\x11\x01\x01", 3) + QByteArray(14, '\0') + QByteArray("\x01\x00", 2));
    const auto ceilDiv = [](qint64 a, qint64 b) { return (a + b - 1) / b; };
    for (const JpegScan& scan : scans) {
        if (tablesEachScan)
            segment(jpeg, 0xC4, tables.mid(19));
        QByteArray header(1, char(scan.components.size()));
        qint64 blocks = 0;
        for (int c : scan.components) {
            header.append(char(c + 1)).append(char(scan.everyBlock ? 0x01 : 0x00));
            const auto [h, v] = sampling[c];
            blocks += scan.components.size() == 1
                          ? ceilDiv(ceilDiv(qint64(width) * h, maxH), 8) * ceilDiv(ceilDiv(qint64(height) * v, maxV), 8)
                          : qint64(h) * v * ceilDiv(width, 8 * maxH) * ceilDiv(height, 8 * maxV);
        }
        header.append(char(scan.ss)).append(char(scan.se)).append(char(scan.ah << 4 | scan.al));
        segment(jpeg, 0xDA, header);
        CodedBits data;
        if (scan.coded && scan.ss == 0 && scan.dearDc)
            dearDcData(data, blocks);
        else if (scan.coded && scan.ss == 0)
            data.zeros(blocks);
        else if (scan.coded && scan.everyBlock)
            data.repeat(scan.se > scan.ss ? 0b0110 : 0b01, scan.se > scan.ss ? 4 : 2, blocks);
        else if (scan.coded)
            endOfBandRuns(data, blocks);
        jpeg += data.take() + QByteArray(scan.padding, '\0');
    }
    return jpeg.append(QByteArray("\xFF\xFE\x00\x02", 4).repeated(comments)).append("\xFF\xD9", 2);
}

// libjpeg's own progressive script for three components: ten scans.
inline QList<JpegScan> libjpegScript()
{
    return {{{0, 1, 2}, 0, 0, 0, 1}, {{0}, 1, 5, 0, 2},  {{2}, 1, 63, 0, 1},      {{1}, 1, 63, 0, 1},
            {{0}, 6, 63, 0, 2},      {{0}, 1, 63, 2, 1}, {{0, 1, 2}, 0, 0, 1, 0}, {{2}, 1, 63, 1, 0},
            {{1}, 1, 63, 1, 0},      {{0}, 1, 63, 1, 0}};
}

} // namespace picturedetail

inline QList<PictureFile> pictureFiles()
{
    using namespace picturedetail;
    return {
        {"TIFF RGBA de ponto flutuante chamado .bmp", "foto.bmp", tiffOfZeros(8000, 8000, 32, 3), 8000, 8000, false, false},
        {"TIFF RGBA de 16 bits chamado .bmp", "foto16.bmp", tiffOfZeros(8000, 8000, 16, 1), 8000, 8000, false, false},
        {"PNG RGBA de 16 bits entrelaçada de 8000 x 8000", "entrelacada.png", pngOfZeros(8000, 8000, 16, true), 8000, 8000, true,
         false},
        {"PNG RGBA de 16 bits de 8000 x 8000", "dezesseis.png", pngOfZeros(8000, 8000, 16, false), 8000, 8000, true, false},
        {"PNG RGB de 16 bits entrelaçada de 8000 x 8000", "preta.png", pngOfZeros(8000, 8000, 16, true, 2), 8000, 8000, true,
         true},
    };
}

// Progressive JPEG of 8192 x 8191 grey (the most blocks whose coefficients a decoder keeps within
// the pixel memory) that cost a decoder a walk over every block for each of their many scans: a DC
// scan without data, then an AC scan and refinements of it, each end-of-band runs over the whole
// picture in 114 bytes (100, 500 and 2,000 scans: 12, 62 and 248 kB); the same picture of a DC scan
// spending 27 bits a block, then single coefficients refined band by band, 430 empty refinements of
// a proper progression (3.6 MB); 500 empty refinements, each followed by 8 kB of zero bytes (4.3 MB);
// and a small picture with 250,000 and 100,000 empty comment segments before its end marker, more
// than any encoder writes (1 MB and 400 kB), which Qt's decoder keeps in a list walked to its end
// for each new one. Then pictures of few scans each dearer than the ordinary picture of their pixels
// by many times, a DC scan of a bit a block first: of 6688 x 6688 colour sampled 4:4:4, 250 empty AC
// first scans a component (327 kB) and 62 refinements of single coefficients a component (278 kB); of
// 8192 x 8191 grey, 23 refinements of every AC coefficient (134 kB), 150 empty AC first scans under a
// restart interval of one block, whose markers the data lacks (the decoder seeks each: 150 kB), and 40
// AC first scans that give every block a coefficient in two bits (the decoder writes each: 10 MB).
inline QList<PictureFile> jpegScanFiles()
{
    using namespace picturedetail;
    const auto manyScans = [](int refinements, int padding = 0) {
        QList<JpegScan> scans{{{0}, 0, 0, 0, 0, padding > 0}, {{0}, 1, 63, 0, 1}};
        for (int i = 0; i < refinements; ++i)
            scans.append({{0}, 1, 63, 1, 0, true, false, padding});
        return jpegOfScans(8192, 8191, {{1, 1}}, scans);
    };
    const auto bandByBand = [] {
        QList<JpegScan> scans{{{0}, 0, 0, 0, 0, true, true}};
        for (int k = 1; k <= 43; ++k) {
            scans.append({{0}, k, k, 0, 10});
            for (int bit = 10; bit >= 1; --bit)
                scans.append({{0}, k, k, bit, bit - 1});
        }
        return jpegOfScans(8192, 8191, {{1, 1}}, scans);
    };
    const auto comments = [](int count) {
        return jpegOfScans(640, 480, {{1, 1}}, {{{0}, 0, 0, 0, 0}, {{0}, 1, 63, 0, 0}}, false, count);
    };
    // After a DC scan of all components, each component's `scans(component)`.
    const auto eachComponent = [](int width, int height, int components, const auto& scans) {
        QList<JpegScan> all{{components == 1 ? QList<int>{0} : QList<int>{0, 1, 2}, 0, 0, 0, 0}};
        for (int c = 0; c < components; ++c)
            all += scans(c);
        return jpegOfScans(width, height, QList<QPair<int, int>>(components, {1, 1}), all);
    };
    const auto emptyFirsts = [](int c) { return QList<JpegScan>(250, JpegScan{{c}, 1, 63, 0, 0}); };
    const auto singleRefinements = [](int c) {
        QList<JpegScan> scans{{{c}, 1, 63, 0, 1}};
        for (int k = 1; k <= 62; ++k)
            scans.append({{c}, k, k, 1, 0});
        return scans;
    };
    const auto fullRefinements = [](int c) { return QList<JpegScan>{{{c}, 1, 63, 0, 1}} + QList<JpegScan>(23, {{c}, 1, 63, 1, 0}); };
    const auto writtenBlocks = [] {
        return jpegOfScans(8192, 8191, {{1, 1}}, QList<JpegScan>{{{0}, 0, 0, 0, 0}} + QList<JpegScan>(40, {{0}, 1, 1, 0, 0, true, false, 0, true}));
    };
    const auto restartEveryBlock = [] {
        return jpegOfScans(8192, 8191, {{1, 1}}, QList<JpegScan>{{{0}, 0, 0, 0, 0}} + QList<JpegScan>(150, {{0}, 1, 63, 0, 0}), false, 0, 1);
    };
    return {
        {"JPEG de 8192 x 8191 com 100 varreduras vazias", "varreduras100.jpg", manyScans(98), 8192, 8191, true, true, true},
        {"JPEG de 8192 x 8191 com 500 varreduras vazias", "varreduras500.jpg", manyScans(498), 8192, 8191, true, true, true},
        {"JPEG de 8192 x 8191 com 2000 varreduras vazias", "varreduras2000.jpg", manyScans(1998), 8192, 8191, true, true, true},
        {"JPEG de 8192 x 8191 com 430 refinamentos de um coeficiente", "refinamentos.jpg", bandByBand(), 8192, 8191, true, true,
         true},
        {"JPEG de 8192 x 8191 com 500 varreduras e 8 kB de zeros", "enchimento.jpg", manyScans(500, 8192), 8192, 8191, true, true,
         true},
        {"JPEG com 250.000 comentários vazios", "comentarios250mil.jpg", comments(250000), 640, 480, true, true, true},
        {"JPEG com 100.000 comentários vazios", "comentarios100mil.jpg", comments(100000), 640, 480, true, true, true},
        {"JPEG 4:4:4 de 6688 x 6688 com 250 varreduras AC vazias por componente", "varredurasac.jpg",
         eachComponent(6688, 6688, 3, emptyFirsts), 6688, 6688, true, true, true},
        {"JPEG 4:4:4 de 6688 x 6688 com 62 refinamentos de um coeficiente por componente", "coeficientes.jpg",
         eachComponent(6688, 6688, 3, singleRefinements), 6688, 6688, true, true, true},
        {"JPEG cinza de 8192 x 8191 com 23 refinamentos completos", "refinamentos23.jpg", eachComponent(8192, 8191, 1, fullRefinements),
         8192, 8191, true, true, true},
        {"JPEG de 8192 x 8191 com reinício a cada bloco e 150 varreduras", "reinicios.jpg", restartEveryBlock(), 8192, 8191, true, true,
         true},
        {"JPEG de 8192 x 8191 com 40 varreduras AC que dão um coeficiente a cada bloco", "coeficientescheios.jpg", writtenBlocks(), 8192,
         8191, true, true, true},
    };
}

} // namespace faunora::repeats
