// The built-in DEFLATE decoder against zlib's own output, and its refusals of broken data.
#include "imaging/readers/Inflate.h"

#include "ReaderTestFiles.h"

#include <gtest/gtest.h>

using namespace faunora;
using namespace faunora::testfiles;

namespace {

// Photo-like bytes: smooth ramps with noise, so that every block kind and long matches occur.
Bytes sampleData(size_t n)
{
    Bytes d(n);
    uint32_t seed = 12345;
    for (size_t i = 0; i < n; ++i) {
        seed = seed * 1103515245 + 12345;
        d[i] = uint8_t((i / 7) % 251 + ((seed >> 16) % 5));
        if (i % 1000 < 300)
            d[i] = uint8_t(i % 3);
    }
    return d;
}

InflateOutcome inflate(const Bytes& stream, Bytes& out) { return inflateZlibStream(view(stream), out.data(), out.size()); }

struct Case {
    const char* name;
    int level;
    int strategy;
};

} // namespace

TEST(Inflate, MatchesZlibByteForByte)
{
    const Case cases[] = {{"stored", 0, Z_DEFAULT_STRATEGY},
                          {"fast", 1, Z_DEFAULT_STRATEGY},
                          {"best", 9, Z_DEFAULT_STRATEGY},
                          {"fixed Huffman", 6, Z_FIXED},
                          {"run-length", 6, Z_RLE}};
    for (size_t size : {size_t(1), size_t(300), size_t(70000), size_t(400000)}) {
        const Bytes data = sampleData(size);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " " + std::to_string(size));
            const Bytes stream = zlibCompress(data, c.level, c.strategy);
            Bytes out(data.size(), 0xAA);
            const InflateOutcome r = inflate(stream, out);
            EXPECT_TRUE(r.ok);
            EXPECT_EQ(r.produced, data.size());
            EXPECT_TRUE(out == data);
            // Handed on piece by piece (only the window kept), the same bytes.
            Bytes pieces;
            const InflateOutcome s = inflateZlibStream(view(stream), data.size(), [&pieces](const uint8_t* b, size_t n) {
                pieces.insert(pieces.end(), b, b + n);
                return true;
            });
            EXPECT_TRUE(s.ok);
            EXPECT_EQ(s.produced, data.size());
            EXPECT_TRUE(pieces == data);
        }
    }
}

// A streamed inflate stops where its output would pass the limit, and where its taker refuses.
TEST(Inflate, AStreamedInflateStopsAtItsLimitAndAtItsTakersWord)
{
    const Bytes data = sampleData(400000);
    const Bytes stream = zlibCompress(data, 6);
    size_t taken = 0;
    const auto count = [&taken](const uint8_t*, size_t n) {
        taken += n;
        return true;
    };
    EXPECT_FALSE(inflateZlibStream(view(stream), data.size() - 1, count).ok);
    EXPECT_LT(taken, data.size());
    taken = 0;
    const InflateOutcome refused = inflateZlibStream(view(stream), data.size(), [&taken](const uint8_t*, size_t n) {
        taken += n;
        return taken < 100000;
    });
    EXPECT_FALSE(refused.ok);
    EXPECT_LT(taken, 400000u);
}

TEST(Inflate, HeaderBytesAndChecksumAreNotJudged)
{
    const Bytes data = sampleData(5000);
    Bytes stream = zlibCompress(data, 9);
    stream[0] = 0xFF;
    stream[1] = 0x00;
    stream[stream.size() - 1] ^= 0x55; // Adler-32
    Bytes out(data.size());
    EXPECT_TRUE(inflate(stream, out).ok);
    EXPECT_TRUE(out == data);
}

TEST(Inflate, StoredBlockFitsExactlyOrFails)
{
    const Bytes data = sampleData(1000);
    const Bytes stream = zlibCompress(data, 0);
    Bytes exact(data.size());
    EXPECT_TRUE(inflate(stream, exact).ok);
    Bytes small(data.size() - 1);
    EXPECT_FALSE(inflate(stream, small).ok);
}

TEST(Inflate, OutputOverrunFailsAlsoThroughACopy)
{
    const Bytes data(5000, 'x'); // one literal and long copies
    const Bytes stream = zlibCompress(data, 9);
    Bytes out(4999);
    EXPECT_FALSE(inflate(stream, out).ok);
}

TEST(Inflate, CutOffDataFailsInsteadOfReadingZeros)
{
    const Bytes data = sampleData(20000);
    for (int level : {0, 1, 9}) {
        const Bytes stream = zlibCompress(data, level);
        for (size_t keep : {stream.size() / 2, stream.size() - 6, size_t(3)}) {
            SCOPED_TRACE(std::to_string(level) + " keep " + std::to_string(keep));
            // Zero bytes behind the real data (spare room of a buffer) are not data.
            Bytes padded(stream.begin(), stream.begin() + long(keep));
            padded.resize(keep + 4096, 0);
            Bytes out(data.size());
            EXPECT_FALSE(inflateZlibStream(ConstByteView(padded.data(), keep), out.data(), out.size()).ok);
        }
    }
}

TEST(Inflate, BrokenStreamsFail)
{
    Bytes out(64);
    // Block type 3.
    EXPECT_FALSE(inflate(Bytes{0x78, 0x9C, 0x07, 0x00}, out).ok);
    // Stored block whose NLEN is not the complement of LEN.
    EXPECT_FALSE(inflate(Bytes{0x78, 0x01, 0x01, 0x05, 0x00, 0xFA, 0xF0, 1, 2, 3, 4, 5}, out).ok);
    // Fixed block: literals "ab", then length 3 at distance 2 gives "ababa"; with only "a" written
    // the same copy reaches before the start of the output.
    Bytes five(5);
    EXPECT_TRUE(inflate(Bytes{0x78, 0x9C, 75, 76, 2, 66, 0}, five).ok);
    EXPECT_EQ(std::string(five.begin(), five.end()), "ababa");
    EXPECT_FALSE(inflate(Bytes{0x78, 0x9C, 75, 4, 66, 0}, out).ok);
    // Dynamic block whose first code-length symbol is the repeat code 16.
    EXPECT_FALSE(inflate(Bytes{0x78, 0x9C, 5, 0, 2, 36, 0, 0}, out).ok);
    // Empty input and a lone header.
    EXPECT_FALSE(inflate(Bytes{}, out).ok);
    EXPECT_FALSE(inflate(Bytes{0x78, 0x9C}, out).ok);
}

TEST(Inflate, StoredBlockAfterFixedBlockStartsOnTheNextByte)
{
    // Fixed block "ab" (not final), then a stored final block "cd": built with zlib's flush modes.
    z_stream z{};
    deflateInit2(&z, 6, Z_DEFLATED, 15, 8, Z_FIXED);
    Bytes out(256);
    Bytes in = {'a', 'b'};
    z.next_in = in.data();
    z.avail_in = 2;
    z.next_out = out.data();
    z.avail_out = uInt(out.size());
    deflate(&z, Z_PARTIAL_FLUSH); // ends the fixed block mid-byte
    deflateParams(&z, 0, Z_DEFAULT_STRATEGY);
    Bytes in2 = {'c', 'd'};
    z.next_in = in2.data();
    z.avail_in = 2;
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    Bytes result(4);
    EXPECT_TRUE(inflate(out, result).ok);
    EXPECT_EQ(std::string(result.begin(), result.end()), "abcd");
}
