/*
 * Measures, builds and applies the Huffman codes of a scan. The counting functions fill a
 * frequency table, BuildOptimalHuffman turns it into code lengths and a symbol list,
 * DeriveHuffmanCodes numbers the codes from these, and EncodeBlock looks them up, so the steps
 * must come in that order. Counting and coding must see the same coefficients and predictors, or a
 * symbol without a code can turn up and make the encoding throw.
 */
#include "imaging/writers/JpegEntropy.h"

namespace faunora {

namespace {

// Writes the code of `symbol` followed by the `extra` low bits of `value`, in one go.
inline void putSymbol(JpegBitWriter& w, const JpegHuffmanSlot& t, int symbol, uint32_t value, int extra)
{
    const int len = t.length[size_t(symbol)];
    if (len == 0) [[unlikely]]
        throw JpegError("Bad Huffman Table");
    const uint32_t bits = (uint32_t(t.code[size_t(symbol)]) << extra) | (value & ((1u << extra) - 1u));
    w.putBits(bits, len + extra);
}

} // namespace

void BuildOptimalHuffman(JpegHuffmanSlot& slot, JpegFrequencies& freq)
{
    std::array<int, 257> codesize{};
    std::array<int, 257> others;
    others.fill(-1);
    // The reserved symbol takes part with count 1 so that its place can be dropped at the end,
    // which keeps the all-ones code away from real symbols.
    freq[256] = 1;

    for (;;) {
        // Two smallest non-zero counts; a later equal count takes first place.
        int c1 = -1, c2 = -1;
        int64_t v1 = INT64_MAX, v2 = INT64_MAX;
        for (int i = 0; i <= 256; ++i) {
            if (freq[i] == 0)
                continue;
            if (freq[i] <= v1) {
                v2 = v1;
                c2 = c1;
                v1 = freq[i];
                c1 = i;
            } else if (freq[i] <= v2) {
                v2 = freq[i];
                c2 = i;
            }
        }
        if (c2 < 0)
            break;
        freq[c1] += freq[c2];
        freq[c2] = 0;
        ++codesize[c1];
        // others chains the symbols of one subtree. Each of them gains a bit when the subtree is
        // merged, and the second chain is hung on the end of the first.
        while (others[c1] >= 0) {
            c1 = others[c1];
            ++codesize[c1];
        }
        others[c1] = c2;
        ++codesize[c2];
        while (others[c2] >= 0) {
            c2 = others[c2];
            ++codesize[c2];
        }
    }
    freq.fill(0);

    std::array<int, 33> bits{};
    int largest = 0;
    for (int i = 0; i <= 256; ++i) {
        if (codesize[i] == 0)
            continue;
        if (codesize[i] > 32)
            throw JpegError("Bad Huffman Table");
        ++bits[codesize[i]];
        largest = std::max(largest, codesize[i]);
    }
    // Codes over 16 bits are shortened in pairs: one takes the pair's common prefix, the other
    // shares the place of a shorter code that grows by one bit. Two codes of 17 bits and one of 15
    // become three of 16.
    for (int i = 32; i > 16; --i) {
        while (bits[i] > 0) {
            int j = i - 2;
            while (j > 0 && bits[j] == 0)
                --j;
            bits[i] -= 2;
            bits[i - 1] += 1;
            bits[j + 1] += 2;
            bits[j] -= 1;
        }
    }
    int n = std::min(largest, 16);
    // Drops the reserved symbol's place among the longest codes. If nothing else was counted,
    // largest is 0 and the table stays empty, which DeriveHuffmanCodes rejects.
    if (n > 0)
        --bits[n];

    slot.bits.fill(0);
    for (int i = 1; i <= 16; ++i)
        slot.bits[i] = uint8_t(bits[i]);
    slot.huffval.clear();
    for (int size = 1; size <= largest; ++size)
        for (int s = 0; s <= 255; ++s)
            if (codesize[s] == size)
                slot.huffval.push_back(uint8_t(s));
}

void DeriveHuffmanCodes(JpegHuffmanSlot& slot, int maxSymbol)
{
    slot.code.fill(-1);
    slot.length.fill(0);
    int32_t code = 0;
    size_t k = 0;
    for (int len = 1; len <= 16; ++len) {
        size_t n = slot.bits[len];
        if (k + n > 256 || k + n > slot.huffval.size())
            throw JpegError("Bad Huffman Table");
        for (size_t i = 0; i < n; ++i, ++k) {
            int x = slot.huffval[k];
            if (x > maxSymbol || slot.length[x] != 0)
                throw JpegError("Bad Huffman Table");
            slot.code[x] = code;
            slot.length[x] = uint8_t(len);
            ++code;
        }
        // Three codes of length 2 (00, 01, 10) leave code at 3, and the next length starts at 6
        // (110). A fourth would be all ones, bring code to 4 and throw.
        if (code >= (int32_t(1) << len))
            throw JpegError("Bad Huffman Table");
        code <<= 1;
    }
    if (k == 0)
        throw JpegError("Bad Huffman Table");
}

void CountDCSymbols(const int16_t* coef, size_t blocks, JpegFrequencies& freq, int predictor, size_t stride)
{
    for (size_t b = 0; b < blocks; ++b) {
        int dc = coef[b * stride];
        ++freq[JpegCategory(dc - predictor)];
        predictor = dc;
    }
}

void CountACSymbols(const int16_t* coef, size_t blocks, JpegFrequencies& freq)
{
    for (size_t b = 0; b < blocks; ++b)
        CountBlockAC(coef + b * 64, freq);
}

void JpegBitWriter::flush()
{
    int pending = used_ % 8;
    if (pending != 0)
        putBits(0xFFu, 8 - pending);
    drain();
    acc_ = 0;
    used_ = 0;
}

void JpegBitWriter::takePending(uint32_t& bits, int& count)
{
    drain();
    count = used_;
    bits = uint32_t(acc_) & ((1u << used_) - 1u);
    acc_ = 0;
    used_ = 0;
}

void JpegBitWriter::appendBits(const uint8_t* bytes, size_t length, uint32_t bits, int count)
{
    constexpr size_t kStep = 4096;
    for (size_t done = 0; done < length; done += kStep) {
        const size_t n = std::min(kStep, length - done);
        ensureRoom(2 * n + 16); // every byte may need a stuffed zero
        // Each byte goes through putBits because the output may stand in the middle of a byte;
        // stuffing then applies to the joined bytes.
        for (size_t i = 0; i < n; ++i)
            putBits(bytes[done + i], 8);
    }
    ensureRoom(16);
    putBits(bits, count);
}

void EncodeBlock(JpegBitWriter& w, const int16_t* block, int& predictor, const JpegHuffmanSlot& dc,
                 const JpegHuffmanSlot& ac)
{
    // Value bits: the low bits of v, or of v - 1 (the ones' complement of |v|) when v is negative.
    int d = block[0] - predictor;
    predictor = block[0];
    int s = JpegCategory(d);
    putSymbol(w, dc, s, uint32_t(d < 0 ? d - 1 : d), s);

    uint64_t mask = JpegNonZeroMask(block) & ~uint64_t(1);
    int last = 0;
    while (mask) {
        int k = __builtin_ctzll(mask);
        mask &= mask - 1;
        // Non-zero coefficients at 1 and 20 leave a run of 18: one 0xF0 stands for 16 zeros and r
        // = 2 remains. If the second value is -3, its symbol is 0x22, followed by the bits 00.
        int r = k - last - 1;
        while (r > 15) {
            putSymbol(w, ac, 0xF0, 0, 0);
            r -= 16;
        }
        int v = block[k];
        int cat = JpegCategory(v);
        putSymbol(w, ac, r * 16 + cat, uint32_t(v < 0 ? v - 1 : v), cat);
        last = k;
    }
    // A block whose coefficient 63 is not zero is already full and gets no end mark; CountBlockAC
    // follows the same rule.
    if (last < 63)
        putSymbol(w, ac, 0x00, 0, 0);
}

} // namespace faunora
