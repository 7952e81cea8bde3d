#pragma once
// Huffman statistics, optimal tables and the entropy-coded scan of the baseline JPEG encoder.
// Tables are always built from the image's own symbol counts; the standard tables are never used.
#include <algorithm>
#include <array>
#include <cstdint>
#include <stdexcept>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace faunora {

// Raised for any inconsistency of a table; the encoder turns it into a failed save.
struct JpegError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct JpegHuffmanSlot {
    std::array<uint8_t, 17> bits{};   // bits[1..16]: number of codes of each length
    std::vector<uint8_t> huffval;     // symbols in code order
    std::array<int32_t, 256> code{};  // -1 when the symbol has no code
    std::array<uint8_t, 256> length{}; // 0 when the symbol has no code
};

// One frequency table of 257 counts (index 256 is reserved for the construction).
using JpegFrequencies = std::array<int32_t, 257>;

// Category of a value: number of bits of |v| (0 for 0).
inline int JpegCategory(int v)
{
    unsigned a = unsigned(v < 0 ? -v : v);
    return a == 0 ? 0 : 32 - __builtin_clz(a);
}

// Optimal code lengths (T.81 K.2); leaves the frequency table all zero.
void BuildOptimalHuffman(JpegHuffmanSlot& slot, JpegFrequencies& freq);
// Canonical codes (T.81 C); throws JpegError("Bad Huffman Table").
void DeriveHuffmanCodes(JpegHuffmanSlot& slot, int maxSymbol);

// Adds the DC categories of a component's blocks (raster order; the predictor starts at 0, or at the
// DC value of the block before the range when counting a part of the component).
// `stride` is the distance between two DC values (64 in a coefficient array, 1 in a list of DCs).
void CountDCSymbols(const int16_t* coef, size_t blocks, JpegFrequencies& freq, int predictor = 0, size_t stride = 64);
// Adds the AC run/size symbols, ZRL and EOB of a component's blocks.
void CountACSymbols(const int16_t* coef, size_t blocks, JpegFrequencies& freq);

// Bit k set when zig-zag coefficient k of the block is not zero.
inline uint64_t JpegNonZeroMask(const int16_t* block)
{
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    uint64_t zeros = 0;
    for (int i = 0; i < 4; ++i) {
        __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + i * 16));
        __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + i * 16 + 8));
        __m128i eq = _mm_packs_epi16(_mm_cmpeq_epi16(a, zero), _mm_cmpeq_epi16(b, zero));
        zeros |= uint64_t(uint32_t(_mm_movemask_epi8(eq)) & 0xFFFFu) << (i * 16);
    }
    return ~zeros;
#else
    uint64_t m = 0;
    for (int k = 0; k < 64; ++k)
        if (block[k] != 0)
            m |= uint64_t(1) << k;
    return m;
#endif
}

// Adds the AC symbols of one block (inline: called for every block while the blocks are made).
inline void CountBlockAC(const int16_t* block, JpegFrequencies& freq)
{
    uint64_t mask = JpegNonZeroMask(block) & ~uint64_t(1);
    int last = 0;
    while (mask) {
        const int k = __builtin_ctzll(mask);
        mask &= mask - 1;
        int r = k - last - 1;
        while (r > 15) {
            ++freq[0xF0];
            r -= 16;
        }
        ++freq[size_t(r * 16 + JpegCategory(block[k]))];
        last = k;
    }
    if (last < 63)
        ++freq[0x00];
}

// Bit output with byte stuffing into a growing byte buffer.
// With stuffing off it writes the plain bit stream of one part of a scan, to be joined (and stuffed)
// later by appendBits.
class JpegBitWriter {
public:
    explicit JpegBitWriter(std::vector<uint8_t>& out, bool stuffing = true) : out_(out), stuff_(stuffing) {}
    // Makes sure that `bytes` more bytes can be stored without a further check (the buffer grows
    // instead of trusting the size estimate, which does not count stuffed bytes).
    void ensureRoom(size_t bytes)
    {
        if (out_.size() - pos_ < bytes)
            out_.resize(std::max(out_.size() * 2, pos_ + bytes));
    }
    // Up to 27 bits at once (a code followed by its value bits).
    void putBits(uint32_t value, int count)
    {
        if (count == 0)
            return;
        acc_ = (acc_ << count) | (value & ((1u << count) - 1u));
        used_ += count;
        if (used_ >= 32)
            drain();
    }
    // Fills the last byte with 1-bits (stuffed as usual) and resets the accumulator.
    void flush();
    // Writes out the whole bytes held and hands back the bits of an unfinished byte (fewer than 8).
    void takePending(uint32_t& bits, int& count);
    // Appends a plain bit stream: `bytes` whole bytes, then `count` more bits.
    void appendBits(const uint8_t* bytes, size_t length, uint32_t bits, int count);
    size_t position() const { return pos_; }
    void setPosition(size_t p) { pos_ = p; }
    void putByte(uint8_t b) { out_[pos_++] = b; }

private:
    void drain()
    {
        if (used_ >= 32) {
            uint32_t word = uint32_t(acc_ >> (used_ - 32));
            uint32_t inverted = ~word; // a 0xFF byte is a zero byte here
            if (!stuff_ || ((inverted - 0x01010101u) & ~inverted & 0x80808080u) == 0) {
                out_[pos_] = uint8_t(word >> 24);
                out_[pos_ + 1] = uint8_t(word >> 16);
                out_[pos_ + 2] = uint8_t(word >> 8);
                out_[pos_ + 3] = uint8_t(word);
                pos_ += 4;
                used_ -= 32;
            }
        }
        while (used_ >= 8) {
            used_ -= 8;
            uint8_t b = uint8_t(acc_ >> used_);
            out_[pos_++] = b;
            if (b == 0xFF && stuff_)
                out_[pos_++] = 0;
        }
    }
    std::vector<uint8_t>& out_;
    bool stuff_;
    size_t pos_ = 0;
    uint64_t acc_ = 0;
    int used_ = 0;
};

// Codes one block (64 zig-zag coefficients) with the given tables; updates the predictor.
void EncodeBlock(JpegBitWriter& w, const int16_t* block, int& predictor, const JpegHuffmanSlot& dc,
                 const JpegHuffmanSlot& ac);

} // namespace faunora
