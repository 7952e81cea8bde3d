#include "imaging/writers/JpegEncoder.h"

#include "imaging/writers/WriterSupport.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace faunora {

namespace {

// T.81 Tables K.1 and K.2 in natural (row-major) order.
constexpr std::array<int16_t, 64> kLumaBase = {
    16, 11, 10, 16, 24,  40,  51,  61,  12, 12, 14, 19, 26,  58,  60,  55,
    14, 13, 16, 24, 40,  57,  69,  56,  14, 17, 22, 29, 51,  87,  80,  62,
    18, 22, 37, 56, 68,  109, 103, 77,  24, 35, 55, 64, 81,  104, 113, 92,
    49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99};
constexpr std::array<int16_t, 64> kChromaBase = {
    17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99,
    24, 26, 56, 99, 99, 99, 99, 99, 47, 66, 99, 99, 99, 99, 99, 99,
    99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
    99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99};

// AAN scale factors: s[0] = 1/(2*sqrt 2), s[k] = 1/(4 cos(k pi/16)).
constexpr double kAan[8] = {0.353553390593273, 0.25489778955208,  0.270598050073098,
                            0.300672443467523, 0.353553390593273, 0.449988111568207,
                            0.653281482438186, 1.28145772387074};

// Natural position -> zig-zag index, walking the anti-diagonals from (0,0).
std::array<uint8_t, 64> makeZigZag()
{
    std::array<uint8_t, 64> zz{};
    int r = 0, c = 0;
    for (int i = 0; i < 64; ++i) {
        zz[size_t(r * 8 + c)] = uint8_t(i);
        if ((r + c) % 2 == 0) { // moving up and right
            if (c == 7)
                ++r;
            else if (r == 0)
                ++c;
            else {
                --r;
                ++c;
            }
        } else { // moving down and left
            if (r == 7)
                ++c;
            else if (c == 0)
                ++r;
            else {
                ++r;
                --c;
            }
        }
    }
    return zz;
}
const std::array<uint8_t, 64> kZigZag = makeZigZag();

// Eight single-precision lanes: one line of a block, so both DCT passes work on eight lines at once.
typedef float v8f __attribute__((vector_size(32)));
typedef double v8d __attribute__((vector_size(64)));

// Product (and sum) formed in double precision and stored in single precision, as the AAN
// constants are double-precision values.
// (Operands by reference: 32-byte vectors by value would change the calling convention without AVX.)
[[gnu::always_inline]] inline void mulD(const v8f& a, double k, v8f& out)
{
    v8d d = __builtin_convertvector(a, v8d) * k;
    out = __builtin_convertvector(d, v8f);
}
[[gnu::always_inline]] inline void mulAddD(const v8f& a, double k, const v8f& b, v8f& out)
{
    v8d d = __builtin_convertvector(a, v8d) * k + __builtin_convertvector(b, v8d);
    out = __builtin_convertvector(d, v8f);
}

// One AAN pass over eight lines held element-wise in d[0..7].
[[gnu::always_inline]] inline void dctPass(v8f* d)
{
    v8f t0 = d[0] + d[7], t7 = d[0] - d[7];
    v8f t1 = d[1] + d[6], t6 = d[1] - d[6];
    v8f t2 = d[2] + d[5], t5 = d[2] - d[5];
    v8f t3 = d[3] + d[4], t4 = d[3] - d[4];

    v8f e10 = t0 + t3, e13 = t0 - t3, e11 = t1 + t2, e12 = t1 - t2;
    d[0] = e10 + e11;
    d[4] = e10 - e11;
    v8f z1, z2, z3, z4, z5;
    mulD(e12 + e13, 0.707106781186548, z1);
    d[2] = e13 + z1;
    d[6] = e13 - z1;

    v8f o10 = t4 + t5, o11 = t5 + t6, o12 = t6 + t7;
    mulD(o10 - o12, 0.382683432365091, z5);
    mulAddD(o10, 0.541196100146196, z5, z2);
    mulAddD(o12, 1.30656296487638, z5, z4);
    mulD(o11, 0.707106781186548, z3);
    v8f z11 = t7 + z3, z13 = t7 - z3;
    d[5] = z13 + z2;
    d[3] = z13 - z2;
    d[1] = z11 + z4;
    d[7] = z11 - z4;
}

typedef int v8si __attribute__((vector_size(32)));

// 8 x 8 transpose in registers (unpack, shuffle, swap halves).
[[gnu::always_inline]] inline void transpose(v8f* m)
{
    const v8si lo = {0, 8, 1, 9, 4, 12, 5, 13}, hi = {2, 10, 3, 11, 6, 14, 7, 15};
    const v8si pairLo = {0, 1, 8, 9, 4, 5, 12, 13}, pairHi = {2, 3, 10, 11, 6, 7, 14, 15};
    const v8si halfLo = {0, 1, 2, 3, 8, 9, 10, 11}, halfHi = {4, 5, 6, 7, 12, 13, 14, 15};
    v8f t[8], u[8];
    for (int i = 0; i < 4; ++i) {
        t[2 * i] = __builtin_shuffle(m[2 * i], m[2 * i + 1], lo);
        t[2 * i + 1] = __builtin_shuffle(m[2 * i], m[2 * i + 1], hi);
    }
    for (int i = 0; i < 2; ++i) {
        u[4 * i] = __builtin_shuffle(t[4 * i], t[4 * i + 2], pairLo);
        u[4 * i + 1] = __builtin_shuffle(t[4 * i], t[4 * i + 2], pairHi);
        u[4 * i + 2] = __builtin_shuffle(t[4 * i + 1], t[4 * i + 3], pairLo);
        u[4 * i + 3] = __builtin_shuffle(t[4 * i + 1], t[4 * i + 3], pairHi);
    }
    for (int i = 0; i < 4; ++i) {
        m[i] = __builtin_shuffle(u[i], u[i + 4], halfLo);
        m[i + 4] = __builtin_shuffle(u[i], u[i + 4], halfHi);
    }
}

inline int16_t roundToInt16(float v)
{
    return int16_t(std::lrint(v));
}

// Column pass, then row pass (on the transposed block), then quantisation into zig-zag order.
// After the transpose, lines[c] holds column c of the output, element r being row r.
// sourceOfZigZag[k] is the transposed position that zig-zag entry k comes from; `out` is 16-byte
// aligned.
[[gnu::always_inline]] inline void transformBlock(v8f* lines, const float* multTransposed, const uint8_t* sourceOfZigZag, int16_t* out)
{
    dctPass(lines);
    transpose(lines);
    dctPass(lines);
    alignas(32) float scaled[64];
    for (int c = 0; c < 8; ++c) {
        v8f m;
        std::memcpy(&m, multTransposed + c * 8, sizeof m);
        v8f q = lines[c] * m;
        std::memcpy(scaled + c * 8, &q, sizeof q);
    }
#if defined(__SSE2__)
    alignas(16) int16_t rounded[64];
    for (int i = 0; i < 64; i += 8) {
        __m128i lo = _mm_cvtps_epi32(_mm_load_ps(scaled + i));
        __m128i hi = _mm_cvtps_epi32(_mm_load_ps(scaled + i + 4));
        _mm_store_si128(reinterpret_cast<__m128i*>(rounded + i), _mm_packs_epi32(lo, hi));
    }
    // Gathered into registers and stored in whole vectors: reading a vector back that was written
    // one element at a time would stall the store buffer.
    for (int i = 0; i < 64; i += 8) {
        const uint8_t* from = sourceOfZigZag + i;
        __m128i v = _mm_cvtsi32_si128(uint16_t(rounded[from[0]]));
        v = _mm_insert_epi16(v, rounded[from[1]], 1);
        v = _mm_insert_epi16(v, rounded[from[2]], 2);
        v = _mm_insert_epi16(v, rounded[from[3]], 3);
        v = _mm_insert_epi16(v, rounded[from[4]], 4);
        v = _mm_insert_epi16(v, rounded[from[5]], 5);
        v = _mm_insert_epi16(v, rounded[from[6]], 6);
        v = _mm_insert_epi16(v, rounded[from[7]], 7);
        _mm_store_si128(reinterpret_cast<__m128i*>(out + i), v);
    }
#else
    for (int k = 0; k < 64; ++k)
        out[k] = roundToInt16(scaled[sourceOfZigZag[k]]);
#endif
}

void putMarkerSegment(std::vector<uint8_t>& v, uint8_t marker, unsigned length)
{
    v.push_back(0xFF);
    v.push_back(marker);
    PutBE16(v, length);
}

} // namespace

JpegWriter::JpegWriter()
{
    SetQuality(70);
}

void JpegWriter::SetQuality(int quality)
{
    if (quality <= 0)
        throw JpegError("Quality must be positive"); // the scale divides by it
    int scale;
    if (quality < 50)
        scale = int(std::nearbyint(5000.0 / quality));
    else if (quality <= 100)
        scale = 200 - 2 * quality;
    else
        scale = 0;
    for (int slot = 0; slot < 2; ++slot) {
        const auto& base = slot == 0 ? kLumaBase : kChromaBase;
        for (int n = 0; n < 64; ++n) {
            double v = std::nearbyint((double(base[size_t(n)]) * scale + 50.0) / 100.0);
            quant_[size_t(slot)][kZigZag[size_t(n)]] = int16_t(std::clamp(v, 1.0, 255.0));
        }
        buildQuantFactors(slot);
    }
}

void JpegWriter::buildQuantFactors(int slot)
{
    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 8; ++c) {
            int q = quant_[size_t(slot)][kZigZag[size_t(r * 8 + c)]];
            if (q < 1 || q > 255)
                throw JpegError("Bad Quantization Table");
            multNatural_[size_t(slot)][size_t(r * 8 + c)] = float(kAan[r] * kAan[c] / q);
        }
    }
}

namespace {

// Flattens one image row over the fill colour into padded-width planes of Y, Cb and Cr. Columns past
// the right edge repeat the row's last pixel.
[[gnu::always_inline]] inline void convertRow(const uint32_t* __restrict__ row, int width, size_t paddedW,
                                              const uint32_t fill[3], uint8_t* __restrict__ rgb,
                                              float* __restrict__ py, float* __restrict__ pcb, float* __restrict__ pcr)
{
    uint8_t* __restrict__ rr = rgb;
    uint8_t* __restrict__ gg = rgb + paddedW;
    uint8_t* __restrict__ bb = rgb + 2 * paddedW;
    // Branch-free so that it vectorises: an opaque pixel gets a fill term of 0, a transparent one
    // keeps no colour of its own. (x * 257 + 257) >> 16 is x / 255 for every product here.
    for (size_t x = 0; x < size_t(width); ++x) {
        const uint32_t p = row[x];
        const uint32_t a = p >> 24;
        const uint32_t keep = a == 0 ? 0u : 0xFFu, inv = 255 - a;
        const uint32_t r = ((p >> 16) & keep) + ((inv * fill[0] * 257 + 257) >> 16);
        const uint32_t g = ((p >> 8) & keep) + ((inv * fill[1] * 257 + 257) >> 16);
        const uint32_t b = (p & keep) + ((inv * fill[2] * 257 + 257) >> 16);
        rr[x] = uint8_t(std::min(r, 255u));
        gg[x] = uint8_t(std::min(g, 255u));
        bb[x] = uint8_t(std::min(b, 255u));
    }
    for (size_t x = size_t(width); x < paddedW; ++x) { // past the right edge: the row's last pixel
        rr[x] = rr[x - 1];
        gg[x] = gg[x - 1];
        bb[x] = bb[x - 1];
    }
    for (size_t x = 0; x < paddedW; ++x) {
        const float R = rr[x], G = gg[x], B = bb[x];
        py[x] = 0.299f * R + 0.587f * G + 0.114f * B - 128.0f;
        pcb[x] = -0.16874f * R - 0.33126f * G + 0.5f * B;
        pcr[x] = 0.5f * R - 0.41869f * G - 0.08131f * B;
    }
}

// `to` is 16-byte aligned: a run of 64 coefficients in an array from operator new.
[[gnu::always_inline]] inline void storeBlock(int16_t* to, const int16_t* from)
{
#if defined(__SSE2__)
    for (int i = 0; i < 64; i += 8)
        _mm_stream_si128(reinterpret_cast<__m128i*>(to + i), _mm_load_si128(reinterpret_cast<const __m128i*>(from + i)));
#else
    std::memcpy(to, from, 64 * sizeof(int16_t));
#endif
}

// What one block row needs: the picture, the tables and the outputs.
struct StripJob {
    const PixelBuffer* src;
    uint32_t fill[3];
    size_t paddedW;
    int blocksX;
    const float* multT[2];
    const uint8_t* sourceOfZigZag;
    int16_t* coef[3];
    int16_t* dc[3];
    float* planes;           // 3 x 8 rows of paddedW
    uint8_t* rgb;            // 3 x paddedW
    JpegFrequencies* ac[2];  // this thread's AC counts per Huffman slot
};

// Colour conversion, DCT and quantisation of one block row. Compiled twice: for processors with
// AVX2 (eight single-precision lanes in one register) and for any x86-64; the processor picks.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
__attribute__((target_clones("avx2", "default")))
#endif
void TransformStrip(const StripJob& job, int by)
{
    const PixelBuffer& src = *job.src;
    const size_t paddedW = job.paddedW;
    for (int k = 0; k < 8; ++k) {
        // Rows below the image repeat its last row.
        const int y = std::min(by * 8 + k, src.height - 1);
        float* py = job.planes + size_t(k) * paddedW;
        convertRow(src.pixels.data() + size_t(y) * size_t(src.width), src.width, paddedW, job.fill, job.rgb, py,
                   py + 8 * paddedW, py + 16 * paddedW);
    }
    for (int bx = 0; bx < job.blocksX; ++bx) {
        const size_t blockIndex = size_t(by) * size_t(job.blocksX) + size_t(bx);
        for (int comp = 0; comp < 3; ++comp) {
            v8f lines[8];
            const float* plane = job.planes + size_t(comp) * 8 * paddedW + size_t(bx) * 8;
            for (int k = 0; k < 8; ++k)
                std::memcpy(&lines[k], plane + size_t(k) * paddedW, sizeof(v8f));
            // Made in the first-level cache, counted there, then streamed out in whole lines: the
            // coefficient arrays are far larger than the cache and are read again only for coding.
            alignas(16) int16_t block[64];
            transformBlock(lines, job.multT[comp == 0 ? 0 : 1], job.sourceOfZigZag, block);
            CountBlockAC(block, *job.ac[comp == 0 ? 0 : 1]);
            job.dc[comp][blockIndex] = block[0];
            storeBlock(job.coef[comp] + blockIndex * 64, block);
        }
    }
#if defined(__SSE2__)
    _mm_sfence(); // the streamed stores are complete before another thread reads them
#endif
}

} // namespace

void JpegWriter::prepareCoefficients(const PixelBuffer& src, uint32_t fillColour)
{
    width_ = src.width;
    height_ = src.height;
    blocksX_ = (width_ + 7) / 8;
    blocksY_ = (height_ + 7) / 8;
    const size_t paddedW = size_t(blocksX_) * 8;
    const size_t blockCount = size_t(blocksX_) * size_t(blocksY_);
    for (auto& c : coef_)
        c.reset(new int16_t[blockCount * 64]);
    for (auto& d : dc_)
        d.assign(blockCount, 0);
    acCounts_ = {};
    std::mutex countsLock;

    const uint32_t fill[3] = {fillColour & 0xFF, (fillColour >> 8) & 0xFF, (fillColour >> 16) & 0xFF};

    // Transposed multiplier and zig-zag tables, matching the transposed output of the row pass.
    std::array<std::array<float, 64>, 2> multT;
    std::array<uint8_t, 64> sourceOfZigZag;
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c) {
            sourceOfZigZag[kZigZag[size_t(r * 8 + c)]] = uint8_t(c * 8 + r);
            for (int s = 0; s < 2; ++s)
                multT[size_t(s)][size_t(c * 8 + r)] = multNatural_[size_t(s)][size_t(r * 8 + c)];
        }

    // Block rows are independent: they are shared out among the processor's cores.
    auto work = [&](int firstRow, int endRow) {
        std::vector<float> planes(3 * 8 * paddedW);
        std::vector<uint8_t> rgb(3 * paddedW);
        std::array<JpegFrequencies, 2> ac{};
        StripJob job{&src,
                     {fill[0], fill[1], fill[2]},
                     paddedW,
                     blocksX_,
                     {multT[0].data(), multT[1].data()},
                     sourceOfZigZag.data(),
                     {coef_[0].get(), coef_[1].get(), coef_[2].get()},
                     {dc_[0].data(), dc_[1].data(), dc_[2].data()},
                     planes.data(),
                     rgb.data(),
                     {&ac[0], &ac[1]}};
        for (int by = firstRow; by < endRow; ++by)
            TransformStrip(job, by);
        std::lock_guard<std::mutex> lock(countsLock);
        for (size_t slot = 0; slot < 2; ++slot)
            for (size_t s = 0; s < ac[slot].size(); ++s)
                acCounts_[slot][s] += ac[slot][s];
    };
    RunInParallel(blocksY_, size_t(blocksX_) * 64, work);
}

size_t JpegWriter::optimizeHuffmanTables()
{
    const size_t blocks = size_t(blocksX_) * size_t(blocksY_);
    JpegFrequencies freq{};
    uint64_t bits = 0;
    auto build = [&](JpegHuffmanSlot& slot, int maxSymbol, bool ac) {
        const JpegFrequencies counts = freq;
        BuildOptimalHuffman(slot, freq);
        DeriveHuffmanCodes(slot, maxSymbol);
        for (int s = 0; s < 256; ++s)
            if (counts[size_t(s)] > 0)
                bits += uint64_t(counts[size_t(s)]) * uint64_t(slot.length[size_t(s)] + (ac ? s % 16 : s));
    };
    // Slot 0 serves the luminance, slot 1 both chrominance components.
    for (int k = 0; k < 2; ++k) {
        for (int c = k == 0 ? 0 : 1; c <= (k == 0 ? 0 : 2); ++c)
            CountDCSymbols(dc_[size_t(c)].data(), blocks, freq, 0, 1);
        build(dcSlot_[size_t(k)], 11, false);
        freq = acCounts_[size_t(k)];
        build(acSlot_[size_t(k)], 255, true);
    }
    return size_t((bits + 7) / 8);
}

void JpegWriter::writeHeaders(std::vector<uint8_t>& v, size_t& pos) const
{
    v.resize(pos);
    v.insert(v.end(), {0xFF, 0xD8});
    putMarkerSegment(v, 0xE0, 16);
    v.insert(v.end(), {'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0});
    for (int slot = 0; slot < 2; ++slot) {
        putMarkerSegment(v, 0xDB, 67);
        v.push_back(uint8_t(slot));
        for (int16_t q : quant_[size_t(slot)]) {
            if (q > 255)
                throw JpegError("Illegal precision in Quantization Table");
            v.push_back(uint8_t(q));
        }
    }
    putMarkerSegment(v, 0xC0, 3 * 3 + 8);
    v.push_back(8);
    PutBE16(v, unsigned(height_));
    PutBE16(v, unsigned(width_));
    v.push_back(3);
    v.insert(v.end(), {1, 0x11, 0, 2, 0x11, 1, 3, 0x11, 1});
    for (int slot = 0; slot < 2; ++slot) {
        for (int cls = 0; cls < 2; ++cls) {
            const JpegHuffmanSlot& t = cls == 0 ? dcSlot_[size_t(slot)] : acSlot_[size_t(slot)];
            putMarkerSegment(v, 0xC4, unsigned(2 + 1 + 16 + t.huffval.size()));
            v.push_back(uint8_t(cls * 0x10 + slot));
            v.insert(v.end(), t.bits.begin() + 1, t.bits.end());
            v.insert(v.end(), t.huffval.begin(), t.huffval.end());
        }
    }
    v.insert(v.end(), {0xFF, 0xDA, 0x00, 0x0C, 0x03, 0x01, 0x00, 0x02, 0x11, 0x03, 0x11, 0x00, 0x3F, 0x00});
    pos = v.size();
}

void JpegWriter::writeScan(std::vector<uint8_t>& out, size_t& pos)
{
    // The MCUs are coded in parts on the processor's cores, each part as a plain bit stream that
    // starts from the DC values of the block before it; the parts are then joined in order, which
    // is where the byte stuffing happens. The bytes are those of one pass over the whole scan.
    const size_t blocks = size_t(blocksX_) * size_t(blocksY_);
    const int parts = int(std::clamp<size_t>(blocks / 2048, 1, 64));
    struct Part {
        std::vector<uint8_t> bytes;
        size_t length = 0;
        uint32_t bits = 0;
        int count = 0;
    };
    std::vector<Part> coded(static_cast<size_t>(parts));
    RunInParallel(parts, blocks * 64 / size_t(parts), [&](int first, int end) {
        for (int part = first; part < end; ++part) {
            const size_t b0 = blocks * size_t(part) / size_t(parts), b1 = blocks * size_t(part + 1) / size_t(parts);
            Part& p = coded[size_t(part)];
            p.bytes.resize((b1 - b0) * 64);
            JpegBitWriter w(p.bytes, false);
            int pred[3];
            for (int c = 0; c < 3; ++c)
                pred[c] = b0 > 0 ? coef_[size_t(c)][(b0 - 1) * 64] : 0;
            for (size_t b = b0; b < b1; ++b) {
                // Worst case of one MCU (three blocks) stays well below this.
                w.ensureRoom(4096);
                for (int c = 0; c < 3; ++c) {
                    const int slot = c == 0 ? 0 : 1;
                    EncodeBlock(w, coef_[size_t(c)].get() + b * 64, pred[c], dcSlot_[size_t(slot)],
                                acSlot_[size_t(slot)]);
                }
            }
            w.takePending(p.bits, p.count);
            p.length = w.position();
        }
    });
    JpegBitWriter w(out);
    w.setPosition(pos);
    for (Part& p : coded) {
        w.appendBits(p.bytes.data(), p.length, p.bits, p.count);
        std::vector<uint8_t>().swap(p.bytes);
    }
    w.ensureRoom(16);
    w.flush();
    pos = w.position();
}

std::vector<uint8_t> JpegWriter::encode(const PixelBuffer& source, uint32_t fillColour)
{
    if (source.isEmpty() || source.pixels.size() < size_t(source.width) * size_t(source.height))
        throw JpegError("No image");
    // The format's fields hold 65535, but common decoders refuse sides above 65500.
    if (source.width > kJpegMaxSide || source.height > kJpegMaxSide)
        throw JpegError("Image too large for JPEG: at most 65500 pixels a side");
    PixelBuffer scratch;
    prepareCoefficients(PremultipliedPixels(source, scratch), fillColour);
    size_t estimate = optimizeHuffmanTables();

    std::vector<uint8_t> out;
    size_t pos = 0;
    writeHeaders(out, pos);
    out.resize(pos + size_t(std::nearbyint(double(estimate) * 1.3 + 1000.0)));
    writeScan(out, pos);
    if (out.size() < pos + 2)
        out.resize(pos + 2);
    out[pos++] = 0xFF;
    out[pos++] = 0xD9;
    out.resize(pos);
    for (auto& c : coef_)
        c.reset();
    for (auto& d : dc_)
        std::vector<int16_t>().swap(d);
    return out;
}

bool JpegWriter::SaveAsJPG(const QString& fileName, QByteArray& out, const PixelBuffer& source, int quality,
                           uint32_t fillColour)
{
    try {
        if (source.isEmpty())
            return false;
        SetQuality(quality);
        std::vector<uint8_t> bytes = encode(source, fillColour);
        if (!fileName.isEmpty())
            return WriteFileAtomically(fileName, bytes);
        out = QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace faunora
