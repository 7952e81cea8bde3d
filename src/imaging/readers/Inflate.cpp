/*
 * Turns DEFLATE blocks into bytes, either straight into the caller's memory or through a sliding
 * buffer that is emptied into a sink. Input bits pass through a 64-bit buffer, lowest bit first.
 * For each block run() reads a three-bit header; for a coded block a table step then points lit_
 * and dist_ at the codes that codedBlock() decodes with. Each write first asks room(), which
 * enforces the limit and may slide the buffer, so positions in the output must be computed after
 * that call. A step that answers false ends the run.
 */
#include "imaging/readers/Inflate.h"

#include <array>
#include <cstring>
#include <vector>

namespace faunora {

namespace {

// Indexed by symbol - 257, together with kLengthExtra: symbol 266 gives index 9, base 13 and one
// extra bit, so a length of 13 or 14.
constexpr std::array<uint16_t, 32> kLengthBase = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,
                                                  17, 19, 23, 27, 31, 35, 43, 51, 59,  67,  83,
                                                  99, 115, 131, 163, 195, 227, 258, 0, 0, 0};
constexpr std::array<uint8_t, 32> kLengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2,
                                                  3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0, 0, 0, 0};
// Codes 30 and 31 never occur in valid data; they are given the next bases so that they fail on
// the distance check instead of being special.
constexpr std::array<uint32_t, 32> kDistBase = {
    1,    2,    3,    4,    5,    7,     9,     13,    17,    25,   33,   49,   65,    97,    129,  193,
    257,  385,  513,  769,  1025, 1537,  2049,  3073,  4097,  6145, 8193, 12289, 16385, 24577, 32769, 49153};
constexpr std::array<uint8_t, 32> kDistExtra = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,  6,
                                                7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13, 14, 14};
// The order in which a dynamic block stores the lengths of its code-length codes. A block may stop
// early, and the symbols not reached keep length 0: with the fewest, four, just 16, 17, 18 and 0
// can have a code.
constexpr std::array<uint8_t, 19> kCodeLengthOrder = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                      11, 4,  12, 3, 13, 2, 14, 1, 15};

// Direct-lookup decoding table: entry = symbol << 4 | code length, 0 where no code matches.
struct HuffTable {
    // Holds 2^maxLen entries, indexed by the next maxLen bits of input. A length is at most 15, so
    // it fits the low four bits.
    std::vector<uint32_t> entries;
    unsigned maxLen = 0;
};

// Canonical codes as DEFLATE defines them. Over-subscribed sets fail; incomplete ones are accepted
// (unused bit patterns stay 0 and fail when met).
bool buildTable(const uint8_t* lengths, unsigned count, HuffTable& table)
{
    unsigned lenCount[16] = {};
    unsigned longest = 0;
    for (unsigned s = 0; s < count; ++s) {
        if (lengths[s] > 15)
            return false;
        ++lenCount[lengths[s]];
        if (lengths[s] > longest)
            longest = lengths[s];
    }
    // Length 0 means the symbol is unused; left in, these would shift each first code computed
    // below.
    lenCount[0] = 0;
    // Counts the codes still free at each length. Three codes of length 1 give 2 - 3 = -1, more
    // than the bits can tell apart.
    int left = 1;
    for (unsigned n = 1; n <= longest; ++n) {
        left = left * 2 - int(lenCount[n]);
        if (left < 0)
            return false;
    }
    // The first code of each length. Lengths 2, 1, 3, 3 give first codes 0, 2 and 6 for lengths 1,
    // 2 and 3, so the four symbols get 10, 0, 110 and 111.
    unsigned nextCode[16] = {};
    unsigned code = 0;
    for (unsigned n = 1; n < 16; ++n) {
        code = (code + lenCount[n - 1]) << 1;
        nextCode[n] = code;
    }
    table.maxLen = longest;
    table.entries.assign(size_t(1) << longest, 0);
    for (unsigned s = 0; s < count; ++s) {
        const unsigned n = lengths[s];
        if (n == 0)
            continue;
        unsigned c = nextCode[n]++;
        // A code arrives top bit first while the bit buffer is read from its low end, so the table
        // is indexed by the reversed code: 110 is stored at 011, index 3.
        unsigned rev = 0;
        for (unsigned i = 0; i < n; ++i) {
            rev = (rev << 1) | (c & 1);
            c >>= 1;
        }
        const uint32_t entry = uint32_t(s) << 4 | n;
        // A code shorter than maxLen fills each index that ends in its bits, whatever follows it:
        // with maxLen 3, code 10 reverses to 01 and fills 1 and 5.
        for (size_t idx = rev; idx < table.entries.size(); idx += size_t(1) << n)
            table.entries[idx] = entry;
    }
    return true;
}

// The most a back-reference reaches behind the output (DEFLATE's window).
constexpr size_t kWindow = 32768;
// What a streamed inflate holds besides the window before it hands the bytes on.
constexpr size_t kStreamPiece = 256 * 1024;

// Good for one run, since the position and bit state are not fully reset. It holds pointers into
// its own buffer and tables, so a copy would still point into the original, and the sink must
// outlive the run.
class Inflater {
public:
    // Into a block of outSize bytes.
    Inflater(ConstByteView in, uint8_t* out, size_t outSize) : in_(in), out_(out), capacity_(outSize), limit_(outSize) {}
    // Handed to `sink` piece by piece, at most `limit` bytes in all; only the window is kept.
    Inflater(ConstByteView in, size_t limit, const InflateSink& sink)
        : in_(in), buffer_(kWindow + kStreamPiece), out_(buffer_.data()), capacity_(buffer_.size()), limit_(limit), sink_(&sink)
    {
    }

    InflateOutcome run()
    {
        InflateOutcome result;
        pos_ = 2; // header bytes skipped unread
        bool last = false;
        bool ok = true;
        while (ok && !last) {
            uint32_t v = 0;
            if (!readBits(3, v)) {
                ok = false;
                break;
            }
            // The low bit marks the final block and the two above it give the kind: 5 (binary 101)
            // is a final block with dynamic tables.
            last = v & 1;
            switch (v >> 1) {
            case 0: ok = storedBlock(); break;
            case 1: ok = fixedTables() && codedBlock(); break;
            case 2: ok = dynamicTables() && codedBlock(); break;
            default: ok = false; break;
            }
        }
        // Hands on what gathered since the buffer last filled. After a failure this rest is
        // withheld, though `produced` still counts it.
        if (ok && sink_)
            ok = handOn();
        result.ok = ok;
        result.produced = base_ + outPos_;
        return result;
    }

private:
    size_t produced() const { return base_ + outPos_; }

    // Gives the sink what it has not had yet.
    bool handOn()
    {
        // The sink is not called for an empty piece, so an empty output never reaches it.
        if (outPos_ > handedOn_ && !(*sink_)(out_ + handedOn_, outPos_ - handedOn_))
            return false;
        handedOn_ = outPos_;
        return true;
    }

    // Room for `n` more bytes: within the limit, and in a streamed inflate the block handed on and
    // its last window moved to the front once it is full.
    bool room(size_t n)
    {
        // Subtracting cannot wrap, because produced() never passes limit_, whereas adding `n` to
        // it could overflow.
        if (n > limit_ - produced())
            return false;
        if (!sink_ || n <= capacity_ - outPos_)
            return true;
        if (!handOn())
            return false;
        // Later back-references may still reach these bytes. With all 294912 bytes used, the last
        // 32768 move to the front, base_ grows by 262144 and produced() stays the same.
        const size_t keep = outPos_ < kWindow ? outPos_ : kWindow;
        std::memmove(out_, out_ + outPos_ - keep, keep);
        base_ += outPos_ - keep;
        outPos_ = handedOn_ = keep;
        return n <= capacity_ - outPos_;
    }

    void fill()
    {
        // Up to 56 bits held leave space for a whole byte in the 64. Afterwards at least 57 bits
        // are ready unless the input has ended, more than any single read here needs.
        while (bitCount_ <= 56 && pos_ < in_.size()) {
            bitBuf_ |= uint64_t(in_.data()[pos_++]) << bitCount_;
            bitCount_ += 8;
        }
    }
    // Asking for 0 bits succeeds with 0 even at the end of input, which the length and distance
    // codes without extra bits rely on.
    bool readBits(unsigned n, uint32_t& value)
    {
        if (bitCount_ < n) {
            fill();
            if (bitCount_ < n)
                return false;
        }
        value = uint32_t(bitBuf_ & ((uint64_t(1) << n) - 1));
        bitBuf_ >>= n;
        bitCount_ -= n;
        return true;
    }
    bool decode(const HuffTable& t, unsigned& symbol)
    {
        if (bitCount_ < t.maxLen)
            fill();
        // Near the end of input fewer than maxLen bits may be left. The missing ones read as 0,
        // and the test of len against bitCount_ rejects a code that would need them.
        const uint32_t e = t.entries[size_t(bitBuf_ & ((uint64_t(1) << t.maxLen) - 1))];
        const unsigned len = e & 15;
        if (len == 0 || len > bitCount_)
            return false;
        bitBuf_ >>= len;
        bitCount_ -= len;
        symbol = e >> 4;
        return true;
    }

    bool storedBlock()
    {
        // Drop the rest of the partly read byte, then hand whole buffered bytes back to the input.
        const unsigned partial = bitCount_ % 8;
        bitBuf_ >>= partial;
        bitCount_ -= partial;
        // fill() reads ahead, so whole bytes must be given back: after the three header bits of a
        // fresh 64, 61 remain, 5 are dropped and the other 56 move pos_ back by 7.
        pos_ -= bitCount_ / 8;
        bitBuf_ = 0;
        bitCount_ = 0;
        if (!in_.contains(int64_t(pos_), 4))
            return false;
        const uint32_t len = in_.u16le(int64_t(pos_));
        const uint32_t nlen = in_.u16le(int64_t(pos_) + 2);
        pos_ += 4;
        // The length is followed by its complement: 5 goes with 0xFFFA.
        if (len != (~nlen & 0xFFFF))
            return false;
        if (!in_.contains(int64_t(pos_), len))
            return false;
        // In pieces a streamed inflate has room for.
        for (uint32_t left = len; left > 0;) {
            const uint32_t piece = uint32_t(left < kStreamPiece ? left : kStreamPiece);
            if (!room(piece))
                return false;
            std::memcpy(out_ + outPos_, in_.data() + pos_, piece);
            pos_ += piece;
            outPos_ += piece;
            left -= piece;
        }
        return true;
    }

    bool fixedTables()
    {
        // Built at the first fixed block and kept for later ones, as these lengths are set by the
        // format.
        if (!fixedBuilt_) {
            uint8_t lengths[288];
            std::memset(lengths, 8, 144);
            std::memset(lengths + 144, 9, 112);
            std::memset(lengths + 256, 7, 24);
            std::memset(lengths + 280, 8, 8);
            uint8_t dist[32];
            std::memset(dist, 5, 32);
            if (!buildTable(lengths, 288, fixedLit_) || !buildTable(dist, 32, fixedDist_))
                return false;
            fixedBuilt_ = true;
        }
        lit_ = &fixedLit_;
        dist_ = &fixedDist_;
        return true;
    }

    bool dynamicTables()
    {
        uint32_t hlit, hdist, hclen;
        if (!readBits(5, hlit) || !readBits(5, hdist) || !readBits(4, hclen))
            return false;
        hlit += 257;
        hdist += 1;
        hclen += 4;
        // hlit reaches at most 288 and hdist at most 32, so the array holds the largest declared
        // set.
        uint8_t clLengths[19] = {};
        for (unsigned i = 0; i < hclen; ++i) {
            uint32_t v;
            if (!readBits(3, v))
                return false;
            clLengths[kCodeLengthOrder[i]] = uint8_t(v);
        }
        HuffTable clTable;
        if (!buildTable(clLengths, 19, clTable) || clTable.maxLen == 0)
            return false;
        uint8_t lengths[288 + 32] = {};
        // Both sets of lengths are read as one run, since a repeat may start in the literal
        // lengths and end in the distance lengths.
        const unsigned total = hlit + hdist;
        unsigned n = 0;
        while (n < total) {
            unsigned sym;
            if (!decode(clTable, sym))
                return false;
            if (sym < 16) {
                lengths[n++] = uint8_t(sym);
                continue;
            }
            uint32_t extra;
            unsigned repeat;
            uint8_t value = 0;
            // 16 repeats the previous length 3 to 6 times and so needs one before it; 17 writes 3
            // to 10 zeros and 18 writes 11 to 138.
            if (sym == 16) {
                if (n == 0 || !readBits(2, extra))
                    return false;
                value = lengths[n - 1];
                repeat = 3 + extra;
            } else if (sym == 17) {
                if (!readBits(3, extra))
                    return false;
                repeat = 3 + extra;
            } else {
                if (!readBits(7, extra))
                    return false;
                repeat = 11 + extra;
            }
            if (n + repeat > total)
                return false;
            std::memset(lengths + n, value, repeat);
            n += repeat;
        }
        // The distance set may be empty, for a block of literals alone; codedBlock() then fails
        // only if a length symbol turns up.
        if (!buildTable(lengths, hlit, dynLit_) || !buildTable(lengths + hlit, hdist, dynDist_))
            return false;
        lit_ = &dynLit_;
        dist_ = &dynDist_;
        return true;
    }

    bool codedBlock()
    {
        // An empty table (no codes at all) cannot decode anything.
        if (lit_->maxLen == 0)
            return false;
        for (;;) {
            unsigned sym;
            if (!decode(*lit_, sym))
                return false;
            if (sym < 256) {
                if (!room(1))
                    return false;
                out_[outPos_++] = uint8_t(sym);
                continue;
            }
            if (sym == 256)
                return true;
            const unsigned li = sym - 257;
            uint32_t extra = 0;
            if (li >= 32 || !readBits(kLengthExtra[li], extra))
                return false;
            const size_t length = kLengthBase[li] + extra;
            unsigned dsym;
            if (dist_->maxLen == 0 || !decode(*dist_, dsym) || dsym >= 32)
                return false;
            if (!readBits(kDistExtra[dsym], extra))
                return false;
            // Distance symbol 10 has base 33 and four extra bits, so it covers 33 to 48.
            const size_t distance = kDistBase[dsym] + extra;
            if (length == 0)
                continue;
            // The order matters: room() may slide the buffer and change outPos_, so the last test,
            // and dst below, must use the position after it.
            if (distance > produced() || distance > kWindow || !room(length) || distance > outPos_)
                return false;
            uint8_t* dst = out_ + outPos_;
            const uint8_t* src = dst - distance;
            if (distance >= length) {
                std::memcpy(dst, src, length);
            } else {
                // Source and destination overlap, and bytes just written must be read again:
                // distance 1 with length 5 repeats the last byte five times. memcpy would be
                // undefined here.
                for (size_t i = 0; i < length; ++i)
                    dst[i] = src[i];
            }
            outPos_ += length;
        }
    }

    ConstByteView in_;
    // Declared before out_ and capacity_, which are initialised from it; members are initialised
    // in declaration order.
    std::vector<uint8_t> buffer_; // a streamed inflate's window and piece
    uint8_t* out_;
    size_t capacity_;
    size_t limit_;
    const InflateSink* sink_ = nullptr;
    size_t base_ = 0;     // bytes moved out of the block before out_[0]
    size_t outPos_ = 0;   // bytes in the block
    size_t handedOn_ = 0; // of those, the ones the sink has had
    size_t pos_ = 0;
    uint64_t bitBuf_ = 0;
    unsigned bitCount_ = 0;
    bool fixedBuilt_ = false;
    HuffTable fixedLit_, fixedDist_, dynLit_, dynDist_;
    const HuffTable* lit_ = nullptr;
    const HuffTable* dist_ = nullptr;
};

} // namespace

InflateOutcome inflateZlibStream(ConstByteView input, uint8_t* out, size_t outSize)
{
    // With no room at all, the first byte to be written fails in room() before the null pointer is
    // used; a stream with empty output can still succeed.
    if (!out)
        outSize = 0;
    Inflater inflater(input, out, outSize);
    return inflater.run();
}

InflateOutcome inflateZlibStream(ConstByteView input, size_t limit, const InflateSink& sink)
{
    Inflater inflater(input, limit, sink);
    return inflater.run();
}

} // namespace faunora
