// JPEG encoder: header bytes, quantisation tables, Huffman construction, block coding, byte stuffing
// and round trips through Qt's JPEG decoder.
#include "WriterTestSupport.h"

#include "imaging/writers/JpegEncoder.h"
#include "imaging/writers/JpegEntropy.h"
#include "imaging/writers/WriterSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <sched.h>

using namespace faunora;
using namespace faunora::testing;

namespace {

// The empty path selects memory output, so the stream lands in the returned array. Each call makes
// its own writer, so no tables or quality carry over from one picture to the next.
QByteArray EncodeJpeg(const PixelBuffer& p, int quality, uint32_t fill = 0)
{
    JpegWriter w;
    QByteArray out;
    EXPECT_TRUE(w.SaveAsJPG(QString(), out, p, quality, fill));
    return out;
}

// Reads symbols back from a scan written with known tables.
struct BitReader {
    // Held by reference and read without a bounds check: the buffer must outlive the reader,
    // already be trimmed to its written length, and hold all the bits asked for.
    const std::vector<uint8_t>& b;
    size_t pos = 0;
    int bit = 7;
    int next()
    {
        int v = (b[pos] >> bit) & 1;
        if (--bit < 0) {
            bit = 7;
            if (b[pos] == 0xFF)
                ++pos; // skip the stuffed zero
            ++pos;
        }
        return v;
    }
    // Most significant bit first, as the scan stores them; n = 0 reads nothing and gives 0, which
    // suits symbols without extra bits.
    int bits(int n)
    {
        int v = 0;
        while (n--)
            v = v * 2 + next();
        return v;
    }
    // Lengthens the code one bit at a time and returns the first symbol with that length and code,
    // which is unambiguous because no Huffman code is the prefix of another. Length 0 marks a
    // symbol without a code and never matches, since the search starts at 1. After 16 bits without
    // a match it gives -1.
    int symbol(const JpegHuffmanSlot& t)
    {
        int code = 0;
        for (int len = 1; len <= 16; ++len) {
            code = code * 2 + next();
            for (int s = 0; s < 256; ++s)
                if (t.length[size_t(s)] == len && t.code[size_t(s)] == code)
                    return s;
        }
        return -1;
    }
};

// Counts cycle through 1 to 5, so no symbol up to maxSymbol is left without a code. The build step
// must come first: it yields the code lengths and symbol order from which the derive step computes
// the codes.
JpegHuffmanSlot TableWithEverySymbol(int maxSymbol)
{
    JpegFrequencies f{};
    for (int s = 0; s <= maxSymbol; ++s)
        f[size_t(s)] = 1 + s % 5;
    JpegHuffmanSlot t;
    BuildOptimalHuffman(t, f);
    DeriveHuffmanCodes(t, maxSymbol);
    return t;
}

} // namespace

TEST(JpegWriter, HeaderBytesAndTrailer)
{
    QByteArray out = EncodeJpeg(PhotoLike(9, 17), 75);
    // SOI, a 16-byte APP0 segment with "JFIF", version 1.1, no density unit, 1:1 aspect and no
    // thumbnail, then the start of the first DQT: length 67 (0x43) and table number 0.
    QByteArray head = bytesOf({0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 0x4A, 0x46, 0x49, 0x46, 0x00, 0x01, 0x01,
                             0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0xFF, 0xDB, 0x00, 0x43, 0x00});
    EXPECT_EQ(out.left(head.size()), head);
    EXPECT_EQ(out.right(2), bytesOf({0xFF, 0xD9}));
    // Second DQT, then SOF0 with the size (height first) and the three 1x1 components.
    int sof = out.indexOf(bytesOf({0xFF, 0xC0}));
    ASSERT_GT(sof, 0);
    // Width 9 and height 17 differ, so swapped fields would show. The last byte of each component
    // names its quantisation table: 0 for the first, 1 for the other two.
    EXPECT_EQ(out.mid(sof, 19), bytesOf({0xFF, 0xC0, 0x00, 0x11, 0x08, 0x00, 17, 0x00, 9, 0x03, 0x01, 0x11, 0x00,
                                       0x02, 0x11, 0x01, 0x03, 0x11, 0x01}));
    // The 25 header bytes end just before the 64 entries of table 0, so the second DQT starts at
    // offset 89.
    EXPECT_EQ(out.mid(25 + 64, 5), bytesOf({0xFF, 0xDB, 0x00, 0x43, 0x01}));
    // Four DHT segments in the order DC0, AC0, DC1, AC1, then SOS.
    int pos = sof + 19;
    for (int cls : {0x00, 0x10, 0x01, 0x11}) {
        ASSERT_EQ(uint8_t(out[pos]), 0xFF);
        ASSERT_EQ(uint8_t(out[pos + 1]), 0xC4);
        EXPECT_EQ(uint8_t(out[pos + 4]), cls);
        // The segment length counts its own two bytes but not the marker, hence the extra 2.
        pos += 2 + (uint8_t(out[pos + 2]) << 8 | uint8_t(out[pos + 3]));
    }
    // Component 1 uses DC and AC table 0 (0x00), components 2 and 3 use table 1 (0x11). The
    // closing 0, 63, 0 is the baseline setting: all coefficients in a single pass.
    EXPECT_EQ(out.mid(pos, 14), bytesOf({0xFF, 0xDA, 0x00, 0x0C, 0x03, 0x01, 0x00, 0x02, 0x11, 0x03, 0x11, 0x00, 0x3F, 0x00}));
    QImage back = DecodeWithQt(out, "jpeg");
    EXPECT_EQ(back.size(), QSize(9, 17));
}

TEST(JpegWriter, QuantisationTablesFollowTheQuality)
{
    JpegWriter w;
    auto head = [&](int slot, int n) { return std::vector<int>(w.quantTable(slot).begin(), w.quantTable(slot).begin() + n); };
    w.SetQuality(50);
    EXPECT_EQ(head(0, 10), (std::vector<int>{16, 12, 12, 14, 12, 10, 16, 14, 14, 14}));
    EXPECT_EQ(head(1, 6), (std::vector<int>{18, 18, 18, 24, 22, 24}));
    w.SetQuality(75);
    // Entries 7 and 8 (from 0) are both 14 at quality 50 but 8 and 7 here, so this table cannot be
    // had by rescaling the rounded one for quality 50.
    EXPECT_EQ(head(0, 10), (std::vector<int>{8, 6, 6, 8, 6, 6, 8, 8, 7, 8}));
    // Anything above 100 acts as 100, where every divisor is 1, whereas 0 is refused below instead
    // of being raised to 1.
    for (int q : {100, 101, 255}) {
        w.SetQuality(q);
        EXPECT_EQ(head(0, 64), std::vector<int>(64, 1)) << q;
        EXPECT_EQ(head(1, 64), std::vector<int>(64, 1)) << q;
    }
    w.SetQuality(1);
    // 255 is the largest value an 8-bit table entry can hold, so the coarsest quality saturates
    // there.
    EXPECT_EQ(head(0, 64), std::vector<int>(64, 255));
    EXPECT_THROW(w.SetQuality(0), JpegError);
}

TEST(JpegWriter, DecodesCloseToTheSourceAtEachQuality)
{
    // Neither side is a multiple of 8, so the right and bottom blocks are partly padding at every
    // quality.
    PixelBuffer src = PhotoLike(203, 97);
    QImage ref = ToQImage(src);
    struct Case { int quality; double minPsnr; };
    for (Case c : {Case{50, 30.0}, Case{75, 33.0}, Case{100, 45.0}}) {
        QImage back = DecodeWithQt(EncodeJpeg(src, c.quality), "jpeg");
        ASSERT_EQ(back.size(), ref.size()) << c.quality;
        EXPECT_GT(Psnr(ref, back), c.minPsnr) << c.quality;
    }
    // Higher quality gives a larger file.
    EXPECT_LT(EncodeJpeg(src, 50).size(), EncodeJpeg(src, 100).size());
}

TEST(JpegWriter, LargePicturesCodedInPartsJoinSeamlessly)
{
    // Large scans are coded in parts on several cores and joined bit by bit; the decoder must not
    // see the seams. Noise gives many 0xFF bytes around them.
    PixelBuffer src = PhotoLike(1100, 903);
    uint32_t seed = 99;
    // Every third pixel becomes noise. As 1100 is not a multiple of 3, the noisy columns shift
    // from row to row.
    for (size_t i = 0; i < src.pixels.size(); i += 3) {
        seed = seed * 1664525u + 1013904223u;
        src.pixels[i] = 0xFF000000u | (seed >> 8);
    }
    QByteArray out = EncodeJpeg(src, 95);
    QImage back = DecodeWithQt(out, "jpeg");
    ASSERT_EQ(back.size(), QSize(1100, 903));
    EXPECT_GT(Psnr(ToQImage(src), back), 25.0);
    // Where the parts are cut and which of them finishes first must not influence the output.
    EXPECT_EQ(out, EncodeJpeg(src, 95)); // the same bytes every time
}

TEST(JpegWriter, TinyAndOddSizesArePadded)
{
    // 1x1 fills a whole block from one pixel, 9x17 spills one pixel over a block edge both ways,
    // 8x8 needs no padding, and 300x1 is a row of 38 blocks, each with a single real line.
    for (QSize s : {QSize(1, 1), QSize(9, 17), QSize(8, 8), QSize(300, 1)}) {
        PixelBuffer src = PhotoLike(s.width(), s.height());
        QImage back = DecodeWithQt(EncodeJpeg(src, 90), "jpeg");
        ASSERT_EQ(back.size(), s);
        EXPECT_GT(Psnr(ToQImage(src), back), 30.0) << s.width() << "x" << s.height();
    }
}

TEST(JpegWriter, TransparencyIsFlattenedOverTheFillColour)
{
    // Fully transparent: a flat field of the fill colour (red 5 in the low byte; top byte ignored).
    QImage back = DecodeWithQt(EncodeJpeg(Filled(16, 16, 0), 100, 0x80C86405u), "jpeg");
    QRgb p = back.pixel(8, 8);
    // The fill colour has red lowest and blue highest, the reverse of a pixel's order: 0xC86405 is
    // red 0x05, green 0x64, blue 0xC8. The margin of 2 absorbs the rounding of the colour
    // conversion.
    EXPECT_NEAR(qRed(p), 0x05, 2);
    EXPECT_NEAR(qGreen(p), 0x64, 2);
    EXPECT_NEAR(qBlue(p), 0xC8, 2);
    // Premultiplied grey 128 at alpha 128: over black stays 128, over white becomes 255.
    back = DecodeWithQt(EncodeJpeg(Filled(8, 8, Argb(128, 128, 128, 128)), 100, 0), "jpeg");
    EXPECT_NEAR(qRed(back.pixel(3, 3)), 128, 2);
    back = DecodeWithQt(EncodeJpeg(Filled(8, 8, Argb(128, 128, 128, 128)), 100, 0xFFFFFF), "jpeg");
    // A premultiplied colour is added as it stands, and only the fill is scaled by the remaining
    // alpha: 128 + 255 * 127 / 255 = 255. Scaling the pixel by its alpha again would give about
    // 191.
    EXPECT_NEAR(qRed(back.pixel(3, 3)), 255, 2);
}

TEST(JpegWriter, FileModeWritesExactlyTheStreamAndFailuresLeaveNoFile)
{
    QTemporaryDir dir;
    PixelBuffer src = PhotoLike(40, 30);
    QByteArray mem = EncodeJpeg(src, 70);
    QString path = dir.filePath("a.jpg");
    QByteArray untouched("keep");
    JpegWriter w;
    ASSERT_TRUE(w.SaveAsJPG(path, untouched, src, 70, 0));
    // With a path given, the stream goes to the file only and the caller's array is left alone.
    EXPECT_EQ(untouched, QByteArray("keep"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), mem);

    QString bad = dir.filePath("q0.jpg");
    // SetQuality throws for 0, but callers of SaveAsJPG see a plain false, and no file may remain
    // under the target name.
    EXPECT_FALSE(w.SaveAsJPG(bad, untouched, src, 0, 0));
    EXPECT_FALSE(QFile::exists(bad));
    EXPECT_FALSE(w.SaveAsJPG(QString(), untouched, PixelBuffer{}, 70, 0));
    EXPECT_FALSE(w.SaveAsJPG(dir.filePath("no/such/dir/x.jpg"), untouched, src, 70, 0));
}

// Common decoders stop at 65500 pixels a side: a larger picture is refused, not written unreadable.
TEST(JpegWriter, SidesAbove65500AreRefused)
{
    JpegWriter w;
    QByteArray out;
    // 65535 still fits the 16-bit size field of the frame header, so the refusal comes from the
    // 65500 limit and not from the field's width.
    for (auto [width, height] : {std::pair{1, 65501}, std::pair{65501, 1}, std::pair{1, 65535}}) {
        EXPECT_FALSE(w.SaveAsJPG(QString(), out, Filled(width, height, Argb(255, 10, 20, 30)), 80, 0)) << width << "x" << height;
        EXPECT_TRUE(out.isEmpty());
        try {
            // The same refusal one level down: encode throws with the limit in its message, where
            // SaveAsJPG only returns false.
            w.encode(Filled(width, height, 0), 0);
            ADD_FAILURE() << "encoded " << width << "x" << height;
        } catch (const JpegError& e) {
            EXPECT_NE(std::string(e.what()).find("65500"), std::string::npos) << e.what();
        }
    }
    // The limit is inclusive, and the writer stays usable after the refusals above.
    ASSERT_TRUE(w.SaveAsJPG(QString(), out, Filled(1, 65500, Argb(255, 10, 20, 30)), 80, 0));
    EXPECT_EQ(DecodeWithQt(out, "jpeg").height(), 65500);
}

// The encoder shares its work among the cores the process may use, not the machine's.
TEST(JpegWriter, WorkIsSharedOnlyAmongTheCoresOfTheAffinity)
{
    cpu_set_t all;
    ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
    EXPECT_EQ(UsableCoreCount(), size_t(CPU_COUNT(&all)));
    cpu_set_t one;
    CPU_ZERO(&one);
    // Takes the lowest CPU of the current mask instead of assuming CPU 0, which a container or
    // taskset may have excluded; pinning to an excluded CPU would fail.
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &all)) {
            CPU_SET(cpu, &one);
            break;
        }
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    EXPECT_EQ(UsableCoreCount(), 1u);
    // Atomic because the callback may run on several threads at once if the work is split.
    std::atomic<int> ranges{0};
    RunInParallel(1000, 1 << 20, [&](int first, int end) {
        ++ranges;
        EXPECT_EQ(first, 0);
        EXPECT_EQ(end, 1000);
    });
    EXPECT_EQ(ranges, 1);
    const QByteArray pinned = EncodeJpeg(PhotoLike(640, 480), 80);
    // The full mask must be back before the second encode, or both would run on one core and the
    // comparison would prove nothing. Later tests in this process need it too.
    ASSERT_EQ(sched_setaffinity(0, sizeof all, &all), 0);
    EXPECT_EQ(EncodeJpeg(PhotoLike(640, 480), 80), pinned); // the same stream whatever the cores
}

TEST(JpegHuffman, EqualCountsGiveTheHigherSymbolTheLongerCode)
{
    JpegFrequencies f{};
    f[3] = 5;
    f[7] = 5;
    JpegHuffmanSlot t;
    BuildOptimalHuffman(t, f);
    // Two symbols could share one-bit codes, but JPEG forbids a code of all ones. So 3 gets 0, 7
    // gets 10, and 11 stays unused.
    EXPECT_EQ(t.bits[1], 1);
    EXPECT_EQ(t.bits[2], 1);
    EXPECT_EQ(t.huffval, (std::vector<uint8_t>{3, 7}));
    DeriveHuffmanCodes(t, 255);
    EXPECT_EQ(t.code[3], 0);
    EXPECT_EQ(t.length[3], 1);
    EXPECT_EQ(t.code[7], 2);
    EXPECT_EQ(t.length[7], 2);
    for (int v : f)
        EXPECT_EQ(v, 0); // left clean for the next table
}

TEST(JpegHuffman, SingleSymbolGetsAOneBitCode)
{
    JpegFrequencies f{};
    f[0] = 1000;
    JpegHuffmanSlot t;
    BuildOptimalHuffman(t, f);
    // Even a lone symbol needs a real code, as a decoder has to read at least one bit for it. It
    // gets 0, and 1 remains unused as the all-ones code.
    EXPECT_EQ(t.bits[1], 1);
    DeriveHuffmanCodes(t, 255);
    EXPECT_EQ(t.code[0], 0);
    EXPECT_EQ(t.length[0], 1);
}

TEST(JpegHuffman, SkewedCountsAreLimitedToSixteenBits)
{
    JpegFrequencies f{};
    // Counts double from 1 up to 2^24 and then stay there. Doubling counts make a chain-like tree
    // far deeper than 16 levels, while the cap keeps their sum within 32 bits.
    int64_t c = 1;
    for (int s = 0; s < 40; ++s, c = std::min<int64_t>(c * 2, 1 << 24))
        f[size_t(s)] = int32_t(c);
    JpegHuffmanSlot t;
    BuildOptimalHuffman(t, f);
    DeriveHuffmanCodes(t, 255);
    int total = 0;
    for (int l = 1; l <= 16; ++l)
        total += t.bits[size_t(l)];
    // Shortening the long codes must move symbols to other lengths without losing one.
    EXPECT_EQ(total, 40);
}

TEST(JpegHuffman, DeriveRefusesBadTables)
{
    JpegHuffmanSlot empty;
    EXPECT_THROW(DeriveHuffmanCodes(empty, 255), JpegError);
    JpegHuffmanSlot big;
    big.bits[1] = 1;
    big.huffval = {12};
    EXPECT_THROW(DeriveHuffmanCodes(big, 11), JpegError); // DC symbol above 11
    JpegHuffmanSlot twice;
    twice.bits[2] = 2;
    twice.huffval = {4, 4};
    EXPECT_THROW(DeriveHuffmanCodes(twice, 255), JpegError);
    JpegHuffmanSlot overflow;
    // Only two codes of one bit exist, so a third cannot be assigned.
    overflow.bits[1] = 3;
    overflow.huffval = {1, 2, 3};
    EXPECT_THROW(DeriveHuffmanCodes(overflow, 255), JpegError);
}

TEST(JpegEntropy, RunsOfZerosAndEndOfBlock)
{
    struct Case { std::vector<std::pair<int, int>> nonZero; std::vector<int> acSymbols; };
    // An AC symbol holds the number of preceding zeros in its high four bits and the value's bit
    // count in its low four; 0xF0 stands for sixteen zeros. Position 63 follows 62 zeros: three
    // times 0xF0, then 14 zeros and one bit, 0xE1. In the last row 8 needs 4 bits and 2047 needs
    // 11.
    const std::vector<Case> cases = {
        {{}, {0x00}},                          // all AC zero: EOB only
        {{{63, 1}}, {0xF0, 0xF0, 0xF0, 0xE1}}, // last coefficient set: no EOB
        {{{17, 3}}, {0xF0, 0x02, 0x00}},       // sixteen zeros, then category 2
        {{{18, -1}}, {0xF0, 0x11, 0x00}},      // seventeen zeros
        {{{1, 8}, {2, 2047}}, {0x04, 0x0B, 0x00}},
    };
    JpegHuffmanSlot dc = TableWithEverySymbol(11), ac = TableWithEverySymbol(255);
    for (const Case& c : cases) {
        int16_t block[64] = {};
        block[0] = 5;
        // Positions count in coding order, so the block is filled directly, without a zigzag step.
        for (auto [k, v] : c.nonZero)
            block[k] = int16_t(v);
        JpegFrequencies f{};
        CountACSymbols(block, 1, f);
        std::vector<int> counted;
        for (int s : c.acSymbols)
            counted.push_back(s);
        int total = 0;
        for (int v : f)
            total += v;
        // The total rules out surplus symbols, and the loop below rules out missing ones.
        EXPECT_EQ(total, int(c.acSymbols.size()));
        for (int s : c.acSymbols)
            EXPECT_GT(f[size_t(s)], 0) << s;

        std::vector<uint8_t> buf;
        JpegBitWriter w(buf);
        // Room has to be reserved before bits are written. Afterwards flush pushes out the last
        // partial byte, and only then does position() give the length to trim the buffer to.
        w.ensureRoom(1024);
        int pred = 4;
        EncodeBlock(w, block, pred, dc, ac);
        w.flush();
        // EncodeBlock leaves this block's DC value in pred for the next block. The difference here
        // was 5 - 4 = 1: category 1, then one bit set.
        EXPECT_EQ(pred, 5);
        buf.resize(w.position());
        BitReader r{buf};
        EXPECT_EQ(r.symbol(dc), 1);
        EXPECT_EQ(r.bits(1), 1); // +1
        std::vector<int> seen;
        for (size_t i = 0; i < c.acSymbols.size(); ++i) {
            int s = r.symbol(ac);
            seen.push_back(s);
            // The value bits follow each symbol and must be consumed to reach the next one; 0xF0
            // and 0x00 have none.
            r.bits(s & 15);
        }
        EXPECT_EQ(seen, c.acSymbols);
    }
}

TEST(JpegEntropy, DcDifferencesAndTheirBits)
{
    JpegHuffmanSlot dc = TableWithEverySymbol(11), ac = TableWithEverySymbol(255);
    struct Case { int diff; int category; int bits; };
    // Negative differences are stored as diff + 2^category - 1: -3 gives -3 + 3 = 0 in two bits,
    // -6 gives -6 + 7 = 1 in three. Zero has category 0 and no bits at all.
    for (Case c : {Case{1, 1, 1}, Case{-1, 1, 0}, Case{-3, 2, 0}, Case{0, 0, 0}, Case{6, 3, 6}, Case{-6, 3, 1}}) {
        int16_t block[64] = {};
        block[0] = int16_t(100 + c.diff);
        std::vector<uint8_t> buf;
        JpegBitWriter w(buf);
        w.ensureRoom(256);
        int pred = 100;
        EncodeBlock(w, block, pred, dc, ac);
        w.flush();
        buf.resize(w.position());
        BitReader r{buf};
        EXPECT_EQ(r.symbol(dc), c.category) << c.diff;
        EXPECT_EQ(r.bits(c.category), c.bits) << c.diff;
    }
}

TEST(JpegEntropy, StuffsEveryFFByteIncludingTheFilledLastOne)
{
    std::vector<uint8_t> buf;
    JpegBitWriter w(buf);
    w.ensureRoom(64);
    w.putBits(0xFF, 8);
    w.putBits(0x12, 8);
    w.putBits(0x7, 3); // 111 + five fill bits = FF
    // The filled-up byte needs its stuffed zero as well, otherwise a decoder would take FF and the
    // byte after it for a marker.
    w.flush();
    buf.resize(w.position());
    EXPECT_EQ(buf, (std::vector<uint8_t>{0xFF, 0x00, 0x12, 0xFF, 0x00}));
}

TEST(JpegWriter, NoisyImageOutgrowsTheEstimateSafely)
{
    // Random noise at quality 100 produces many stuffed bytes; the buffer has to grow.
    PixelBuffer p = Filled(64, 64, 0);
    uint32_t s = 12345;
    for (auto& px : p.pixels) {
        s = s * 1103515245u + 12345u;
        // Alpha is forced to 255 so that the noise reaches the encoder at full strength instead of
        // being blended with the fill colour.
        px = 0xFF000000u | (s >> 8);
    }
    QByteArray out = EncodeJpeg(p, 100);
    QImage back = DecodeWithQt(out, "jpeg");
    ASSERT_EQ(back.size(), QSize(64, 64));
    // At quality 100 all divisors are 1, so only rounding is lost; a byte dropped while the buffer
    // grows would derail the decoding and push the result far below this.
    EXPECT_GT(Psnr(ToQImage(p), back), 35.0);
}
