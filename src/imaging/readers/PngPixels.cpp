#include "imaging/readers/PngPixels.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "imaging/readers/Inflate.h"
#include "imaging/readers/ZlibAccess.h"

namespace faunora {

namespace {

struct Pass {
    int yStart, xStart, yStep, xStep;
};
// Passes 1 to 7 of Adam7, then the whole image (the non-interlaced case).
constexpr Pass kPasses[8] = {{0, 0, 8, 8}, {0, 4, 8, 8}, {4, 0, 8, 4}, {0, 2, 4, 4},
                             {2, 0, 4, 2}, {0, 1, 2, 2}, {1, 0, 2, 1}, {0, 0, 1, 1}};
constexpr int kWholeImage = 7;

// Deflate cannot expand data by more than about 1032:1; data that could not fill the rows fails
// before the output block is allocated.
constexpr int64_t kMaxInflateRatio = 1032;
// Two rows of the pass being read are held whole (a row is unfiltered against the one above it): a
// row of more than 16 MiB (two million pixels at 16 bits a channel) is no picture read here.
constexpr int64_t kMaxRowBytes = 16 * 1024 * 1024;

struct Geometry {
    int filterUnit = 1;
    int bitsPerPixel = 8;
};

Geometry geometryOf(const PngHeader& h)
{
    const int bytes = h.depth / 8;
    switch (h.colourType) {
    case 2: return {bytes * 3, h.depth * 3};
    case 4: return {bytes * 2, h.depth * 2};
    case 6: return {bytes * 4, h.depth * 4};
    default: return {h.depth >= 8 ? bytes : 1, h.depth};
    }
}

int64_t rowBytes(int bitsPerPixel, int64_t pixels) { return (bitsPerPixel * pixels + 7) / 8; }

int64_t passColumns(const PngHeader& h, int p)
{
    const Pass& s = kPasses[p];
    return h.width / s.xStep + (h.width % s.xStep > s.xStart ? 1 : 0);
}
int64_t passRows(const PngHeader& h, int p)
{
    const Pass& s = kPasses[p];
    return h.height / s.yStep + (h.height % s.yStep > s.yStart ? 1 : 0);
}

int64_t dataSize(const PngHeader& h, bool countEmptyColumns)
{
    const Geometry g = geometryOf(h);
    if (h.width < 1 || h.height < 1)
        return 0;
    int64_t total = 0;
    if (h.interlace == 0) {
        total = int64_t(h.height) * (rowBytes(g.bitsPerPixel, h.width) + 1);
    } else {
        for (int p = 0; p < 7; ++p) {
            const int64_t cols = passColumns(h, p), rows = passRows(h, p);
            if (rows < 1 || (cols < 1 && !countEmptyColumns))
                continue;
            total += rows * (rowBytes(g.bitsPerPixel, cols) + 1);
        }
    }
    return total > INT32_MAX ? 0 : total;
}

// The Paeth predictor written with p - a = b - c and so on, so that it compiles without branches.
inline int paeth(int a, int b, int c)
{
    const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
    const int ab = pa <= pb ? a : b;
    const int least = pa <= pb ? pa : pb;
    return least <= pc ? ab : c;
}

#if defined(__SSE2__)
inline __m128i abs16(__m128i v) { return _mm_max_epi16(v, _mm_sub_epi16(_mm_setzero_si128(), v)); }

// Paeth for whole rows of 4-byte pixels: the channels of one pixel at once, in 16-bit lanes. (Rows of
// 3-byte pixels are as fast byte by byte.)
template <int Unit>
void paethRowWide(uint8_t* row, const uint8_t* prev, size_t n)
{
    const __m128i zero = _mm_setzero_si128();
    const auto load = [zero](const uint8_t* p) {
        uint32_t v = 0;
        std::memcpy(&v, p, Unit);
        return _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(v)), zero);
    };
    __m128i a = zero, c = zero;
    for (size_t i = 0; i + Unit <= n; i += Unit) {
        const __m128i b = load(prev + i);
        const __m128i bc = _mm_sub_epi16(b, c), ac = _mm_sub_epi16(a, c);
        const __m128i pa = abs16(bc), pb = abs16(ac), pc = abs16(_mm_add_epi16(bc, ac));
        const __m128i least = _mm_min_epi16(pc, _mm_min_epi16(pa, pb));
        const __m128i useA = _mm_cmpeq_epi16(pa, least);
        const __m128i useB = _mm_andnot_si128(useA, _mm_cmpeq_epi16(pb, least));
        const __m128i pred = _mm_or_si128(_mm_or_si128(_mm_and_si128(useA, a), _mm_and_si128(useB, b)),
                                          _mm_andnot_si128(_mm_or_si128(useA, useB), c));
        a = _mm_and_si128(_mm_add_epi16(load(row + i), pred), _mm_set1_epi16(255));
        const uint32_t out = uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(a, a)));
        std::memcpy(row + i, &out, Unit);
        c = b;
    }
}

// Average for whole rows of 4-byte pixels, likewise.
template <int Unit>
void averageRowWide(uint8_t* row, const uint8_t* prev, size_t n)
{
    const __m128i zero = _mm_setzero_si128();
    const auto load = [zero](const uint8_t* p) {
        uint32_t v = 0;
        std::memcpy(&v, p, Unit);
        return _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(v)), zero);
    };
    __m128i a = zero;
    for (size_t i = 0; i + Unit <= n; i += Unit) {
        const __m128i pred = _mm_srli_epi16(_mm_add_epi16(a, load(prev + i)), 1);
        a = _mm_and_si128(_mm_add_epi16(load(row + i), pred), _mm_set1_epi16(255));
        const uint32_t out = uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(a, a)));
        std::memcpy(row + i, &out, Unit);
    }
}
#endif

// Reverses one row's filter in place; prev is the already reversed row above, or null (bytes above
// the first row count as 0). The first filter unit has no left neighbour.
void unfilterRow(int type, uint8_t* row, const uint8_t* prev, size_t n, size_t unit)
{
    const size_t head = unit < n ? unit : n;
    switch (type) {
    case 1:
        for (size_t i = unit; i < n; ++i)
            row[i] = uint8_t(row[i] + row[i - unit]);
        break;
    case 2:
        if (prev)
            for (size_t i = 0; i < n; ++i)
                row[i] = uint8_t(row[i] + prev[i]);
        break;
    case 3:
        if (!prev) {
            for (size_t i = unit; i < n; ++i)
                row[i] = uint8_t(row[i] + (row[i - unit] >> 1));
            break;
        }
#if defined(__SSE2__)
        if (unit == 4 && n % 4 == 0) {
            averageRowWide<4>(row, prev, n);
            break;
        }
#endif
        for (size_t i = 0; i < head; ++i)
            row[i] = uint8_t(row[i] + (prev[i] >> 1));
        for (size_t i = unit; i < n; ++i)
            row[i] = uint8_t(row[i] + ((row[i - unit] + prev[i]) >> 1));
        break;
    case 4:
        // Without a row above the predictor is always the left byte (Sub).
        if (!prev) {
            for (size_t i = unit; i < n; ++i)
                row[i] = uint8_t(row[i] + row[i - unit]);
            break;
        }
#if defined(__SSE2__)
        if (unit == 4 && n % 4 == 0) {
            paethRowWide<4>(row, prev, n);
            break;
        }
#endif
        for (size_t i = 0; i < head; ++i)
            row[i] = uint8_t(row[i] + prev[i]);
        for (size_t i = unit; i < n; ++i)
            row[i] = uint8_t(row[i] + paeth(row[i - unit], prev[i], prev[i - unit]));
        break;
    default: break;
    }
}

inline uint32_t pixel(uint32_t r, uint32_t g, uint32_t b, uint32_t a)
{
    if (a == 0)
        return 0;
    if (a != 255) {
        // x / 255 for x up to 255 x 255, without a division.
        r = (r * a * 0x8081u) >> 23;
        g = (g * a * 0x8081u) >> 23;
        b = (b * a * 0x8081u) >> 23;
    }
    return a << 24 | r << 16 | g << 8 | b;
}

// Where converted rows go: straight into the caller's memory, or averaged into a smaller picture.
class RowSink {
public:
    virtual ~RowSink() = default;
    // The words of image row y that a pass's pixels are written into.
    virtual uint32_t* row(int64_t y) = 0;
    // The pixels of pass p are in row(y).
    virtual void written(int p, int64_t y) = 0;
    // A new start from the first row (what was taken before is dropped).
    virtual void restart() = 0;
};

class Converter {
public:
    Converter(const PngHeader& h, const std::vector<uint8_t>& palette, RowSink& sink)
        : h_(h), geo_(geometryOf(h)), palette_(palette), sink_(sink)
    {
        key_ = h.transparentKey;
    }

    // One unfiltered row (without its filter byte) of pass p into image row y.
    bool convertRow(int p, int64_t y, const uint8_t* src) const
    {
        uint32_t* dst = sink_.row(y);
        const bool ok = h_.depth == 16 ? row16(p, src, dst)
                        : (h_.colourType == 0 || h_.colourType == 3) ? rowIndexed(p, src, dst)
                                                                      : row8(p, src, dst);
        if (ok)
            sink_.written(p, y);
        return ok;
    }

private:
    bool row8(int p, const uint8_t* s, uint32_t* dst) const
    {
        const int x0 = kPasses[p].xStart, step = kPasses[p].xStep, unit = geo_.filterUnit;
        const int w = h_.width;
        switch (h_.colourType) {
        case 6:
            if (step == 1) {
                // Whole rows: one formula for every alpha (255 keeps, 0 clears), so that the loop
                // has no branches and vectorises.
                for (int x = 0; x < w; ++x, s += 4) {
                    const uint32_t a = s[3];
                    dst[x] = a << 24 | ((s[0] * a * 0x8081u) >> 23) << 16 | ((s[1] * a * 0x8081u) >> 23) << 8 |
                             ((s[2] * a * 0x8081u) >> 23);
                }
                break;
            }
            for (int x = x0; x < w; x += step, s += unit)
                dst[x] = pixel(s[0], s[1], s[2], s[3]);
            break;
        case 4:
            for (int x = x0; x < w; x += step, s += unit)
                dst[x] = pixel(s[0], s[0], s[0], s[1]);
            break;
        default: {
            const bool keyed = key_ != -1;
            const uint32_t kr = (uint32_t(key_) >> 16) & 255, kg = (uint32_t(key_) >> 8) & 255,
                           kb = uint32_t(key_) & 255;
            for (int x = x0; x < w; x += step, s += unit) {
                if (keyed && s[0] == kr && s[1] == kg && s[2] == kb)
                    dst[x] = 0;
                else
                    dst[x] = 0xFF000000u | uint32_t(s[0]) << 16 | uint32_t(s[1]) << 8 | s[2];
            }
            break;
        }
        }
        return true;
    }

    bool row16(int p, const uint8_t* s, uint32_t* dst) const
    {
        const int x0 = kPasses[p].xStart, step = kPasses[p].xStep, unit = geo_.filterUnit;
        const int w = h_.width;
        const bool keyed = key_ != -1;
        const std::vector<uint8_t>& t = h_.transparency;
        for (int x = x0; x < w; x += step, s += unit) {
            switch (h_.colourType) {
            case 6: dst[x] = pixel(s[0], s[2], s[4], s[6]); break;
            case 4: dst[x] = pixel(s[0], s[0], s[0], s[2]); break;
            // The key is a whole 16-bit sample per channel: both bytes count.
            case 2:
                dst[x] = (keyed && t.size() >= 6 && std::memcmp(s, t.data(), 6) == 0) ? 0 : pixel(s[0], s[2], s[4], 255);
                break;
            default:
                dst[x] = (keyed && t.size() >= 2 && s[0] == t[0] && s[1] == t[1]) ? 0 : pixel(s[0], s[0], s[0], 255);
                break;
            }
        }
        return true;
    }

    bool rowIndexed(int p, const uint8_t* s, uint32_t* dst) const
    {
        const int x0 = kPasses[p].xStart, step = kPasses[p].xStep;
        const int w = h_.width, depth = h_.depth;
        const unsigned mask = (1u << depth) - 1;
        int shift = 8 - depth;
        const bool palette = h_.colourType == 3;
        const bool keyed = key_ != -1;
        const size_t paletteSize = palette_.size();
        const std::vector<uint8_t>& t = h_.transparency;
        for (int x = x0; x < w; x += step) {
            const unsigned v = (unsigned(*s) >> shift) & mask;
            if (shift == 0) {
                shift = 8 - depth;
                ++s;
            } else {
                shift -= depth;
            }
            if (size_t(v) * 3 + 2 >= paletteSize)
                return false;
            const uint8_t* c = palette_.data() + size_t(v) * 3;
            if (palette) {
                const uint32_t a = keyed ? (v < t.size() ? t[v] : 255) : 255;
                dst[x] = pixel(c[0], c[1], c[2], a);
            } else {
                dst[x] = (keyed && int32_t(v) == key_) ? 0 : pixel(c[0], c[0], c[0], 255);
            }
        }
        return true;
    }

    const PngHeader& h_;
    Geometry geo_;
    const std::vector<uint8_t>& palette_;
    RowSink& sink_;
    int32_t key_;
};

std::vector<uint8_t> buildPalette(const PngHeader& h)
{
    if (h.colourType != 0 && h.colourType != 3)
        return {};
    if (!h.palette.empty() && h.colourType == 3)
        return h.palette;
    std::vector<uint8_t> pal(768, 0);
    if (h.colourType == 0 && h.depth <= 8) {
        const int top = (1 << h.depth) - 1;
        for (int i = 1; i <= top; ++i)
            std::memset(pal.data() + i * 3, i * (255 / top), 3);
    } else if (h.colourType == 3 && h.depth == 1) {
        std::memset(pal.data() + 3, 255, 3);
    }
    return pal;
}

// Rows written straight into the caller's memory.
class TargetRows : public RowSink {
public:
    explicit TargetRows(PixelTarget target) : target_(target) {}
    uint32_t* row(int64_t y) override { return target_.top + ptrdiff_t(y) * target_.stride; }
    void written(int, int64_t) override {}
    // Every pixel is written again: Adam7's passes, like the whole image, cover each pixel once.
    void restart() override {}

private:
    PixelTarget target_;
};

// Each pixel of a w x h grid of channel sums (alpha, red, green, blue) laid over an image of
// imageW x imageH: its sums divided by the count of the image's pixels that fall to it.
void averageSums(const uint32_t* sums, int w, int h, int64_t imageW, int64_t imageH, uint32_t* out)
{
    std::vector<uint64_t> columns(size_t(w), 0), rows(size_t(h), 0);
    for (int64_t x = 0; x < imageW; ++x)
        ++columns[size_t(x * w / imageW)];
    for (int64_t y = 0; y < imageH; ++y)
        ++rows[size_t(y * h / imageH)];
    for (size_t y = 0; y < size_t(h); ++y)
        for (size_t x = 0; x < size_t(w); ++x) {
            const uint32_t* s = sums + (y * size_t(w) + x) * 4;
            const uint64_t n = std::max<uint64_t>(1, columns[x] * rows[y]);
            const auto mean = [n](uint64_t sum) { return uint32_t((sum + n / 2) / n); };
            out[y * size_t(w) + x] = mean(s[0]) << 24 | mean(s[1]) << 16 | mean(s[2]) << 8 | mean(s[3]);
        }
}

inline void addPixel(uint32_t* sums, uint32_t v)
{
    sums[0] += v >> 24;
    sums[1] += (v >> 16) & 255;
    sums[2] += (v >> 8) & 255;
    sums[3] += v & 255;
}

// Rows averaged into a smaller picture as they are read: each of its pixels sums the premultiplied
// channels of the image's pixels it covers, whatever pass brings them, so that one row of the image is
// all that is held at its size. A sum stays within 32 bits while it covers at most kMaxCovered pixels
// a side; a smaller target is reached through sums of that size, averaged once more at the end.
class ReducedRows : public RowSink {
public:
    static constexpr int64_t kMaxCovered = 2048;

    ReducedRows(const PngHeader& h, PixelTarget target)
        : h_(h), target_(target), scratch_(size_t(h.width)),
          sumWidth_(int(std::max<int64_t>(target.width, (h.width + kMaxCovered - 1) / kMaxCovered))),
          sumHeight_(int(std::max<int64_t>(target.height, (h.height + kMaxCovered - 1) / kMaxCovered))),
          sums_(size_t(sumWidth_) * size_t(sumHeight_) * 4)
    {
    }

    uint32_t* row(int64_t) override { return scratch_.data(); }

    void written(int p, int64_t y) override
    {
        uint32_t* sums = sums_.data() + size_t(y * sumHeight_ / h_.height) * size_t(sumWidth_) * 4;
        // The summing column moves on at each boundary, found without a division per pixel.
        int64_t column = kPasses[p].xStart * sumWidth_ / h_.width;
        int64_t next = firstOf(column + 1);
        for (int64_t x = kPasses[p].xStart; x < h_.width; x += kPasses[p].xStep) {
            while (x >= next)
                next = firstOf(++column + 1);
            addPixel(sums + column * 4, scratch_[size_t(x)]);
        }
    }

    void restart() override { std::fill(sums_.begin(), sums_.end(), 0u); }

    // The averages into the caller's memory.
    void finish()
    {
        std::vector<uint32_t> averaged(size_t(sumWidth_) * size_t(sumHeight_));
        averageSums(sums_.data(), sumWidth_, sumHeight_, h_.width, h_.height, averaged.data());
        if (sumWidth_ != target_.width || sumHeight_ != target_.height) {
            std::vector<uint32_t> again(size_t(target_.width) * size_t(target_.height) * 4, 0);
            for (int64_t y = 0; y < sumHeight_; ++y)
                for (int64_t x = 0; x < sumWidth_; ++x)
                    addPixel(again.data() + size_t((y * target_.height / sumHeight_) * target_.width + x * target_.width / sumWidth_) * 4,
                             averaged[size_t(y * sumWidth_ + x)]);
            averaged.resize(size_t(target_.width) * size_t(target_.height));
            averageSums(again.data(), target_.width, target_.height, sumWidth_, sumHeight_, averaged.data());
        }
        for (int y = 0; y < target_.height; ++y)
            std::copy_n(averaged.data() + size_t(y) * size_t(target_.width), target_.width,
                        target_.top + ptrdiff_t(y) * target_.stride);
    }

private:
    // The first image column of summing column c.
    int64_t firstOf(int64_t c) const { return (c * h_.width + sumWidth_ - 1) / sumWidth_; }

    const PngHeader& h_;
    PixelTarget target_;
    std::vector<uint32_t> scratch_; // the row being converted, at the image's width
    int sumWidth_, sumHeight_;
    std::vector<uint32_t> sums_;    // alpha, red, green, blue of each summing pixel
};

// The inflated image data, taken piece by piece as it comes: each row of each pass is unfiltered
// against the row before it and converted once it is whole, so that two rows of the pass being read
// are all that is held, interlaced or not and at any depth.
class RowAssembler {
public:
    RowAssembler(const PngHeader& h, const Converter& conv)
        : h_(h), conv_(conv), unit_(size_t(geometryOf(h).filterUnit)), expected_(pngExpectedDataSize(h))
    {
        restart();
    }

    void restart()
    {
        taken_ = 0;
        startPass(h_.interlace == 0 ? kWholeImage : 0);
    }

    // False on damage: more bytes than the image data holds, a filter an interlaced image does not
    // know, or a row the converter refuses.
    bool take(const uint8_t* bytes, size_t count)
    {
        taken_ += int64_t(count);
        if (taken_ > expected_)
            return false;
        while (count > 0 && !complete()) {
            const size_t piece = std::min(count, cur_.size() - fill_);
            std::memcpy(cur_.data() + fill_, bytes, piece);
            fill_ += piece;
            bytes += piece;
            count -= piece;
            if (fill_ == cur_.size() && !finishRow())
                return false;
        }
        return true;
    }

    bool complete() const { return pass_ > kWholeImage; }

private:
    bool finishRow()
    {
        const uint8_t filter = cur_[0];
        if (h_.interlace != 0 && filter > 4)
            return false;
        unfilterRow(filter, cur_.data() + 1, row_ > 0 ? prev_.data() + 1 : nullptr, cur_.size() - 1, unit_);
        if (!conv_.convertRow(pass_, kPasses[pass_].yStart + row_ * kPasses[pass_].yStep, cur_.data() + 1))
            return false;
        std::swap(cur_, prev_);
        fill_ = 0;
        if (++row_ == rows_)
            startPass(h_.interlace == 0 ? kWholeImage + 1 : pass_ + 1);
        return true;
    }

    // The first pass from `p` that has pixels (a pass without columns has no data at all).
    void startPass(int p)
    {
        for (pass_ = p; pass_ <= kWholeImage; ++pass_) {
            if (h_.interlace != 0 && pass_ == kWholeImage)
                continue;
            rows_ = passRows(h_, pass_);
            const int64_t cols = passColumns(h_, pass_);
            if (rows_ >= 1 && cols >= 1) {
                const size_t stride = size_t(rowBytes(geometryOf(h_).bitsPerPixel, cols) + 1);
                cur_.assign(stride, 0);
                prev_.assign(stride, 0);
                break;
            }
        }
        row_ = 0;
        fill_ = 0;
    }

    const PngHeader& h_;
    const Converter& conv_;
    size_t unit_;
    int64_t expected_;
    int64_t taken_ = 0;
    int pass_ = 0;
    int64_t row_ = 0, rows_ = 0;
    std::vector<uint8_t> cur_, prev_; // the row being filled and the one before it, filter byte first
    size_t fill_ = 0;
};

// zlib's inflate, the data handed on a piece at a time. True only for a whole stream that ends, its
// checksum matching, with every row taken.
bool inflateWithZlib(const std::vector<ConstByteView>& idat, RowAssembler& rows, bool& damaged)
{
    zlibaccess::InflateStream stream(idat);
    std::vector<uint8_t> piece(64 * 1024);
    while (!rows.complete()) {
        const size_t got = stream.readSome(piece.data(), piece.size());
        if (got == 0)
            return false;
        if (!rows.take(piece.data(), got)) {
            damaged = true;
            return false;
        }
    }
    // Anything after the rows up to the data's own end is handed on too (and counted).
    for (;;) {
        const size_t got = stream.readSome(piece.data(), piece.size());
        if (got == 0)
            return stream.finish();
        if (!rows.take(piece.data(), got)) {
            damaged = true;
            return false;
        }
    }
}

} // namespace

int64_t pngExpectedDataSize(const PngHeader& header) { return dataSize(header, true); }
int64_t pngRequiredDataSize(const PngHeader& header) { return dataSize(header, false); }

bool pngDataCanGive(const PngHeader& h, int64_t idatBytes)
{
    const int64_t required = pngRequiredDataSize(h);
    return pngExpectedDataSize(h) > 0 && required > 0 && required <= idatBytes * kMaxInflateRatio + 64 &&
           rowBytes(geometryOf(h).bitsPerPixel, h.width) + 1 <= kMaxRowBytes;
}

bool buildPngImage(const PngHeader& h, const std::vector<ConstByteView>& idatParts, bool useZlib, DecodedImage& out,
                   const PixelAllocator& allocate)
{
    out.clear();
    int64_t idatSize = 0;
    for (const ConstByteView& part : idatParts)
        idatSize += int64_t(part.size());
    const int64_t expected = pngExpectedDataSize(h);
    if (!pngDataCanGive(h, idatSize))
        return false;
    const std::vector<uint8_t> palette = buildPalette(h);
    PixelTarget target;
    if (allocate) {
        target = allocate(h.width, h.height);
        if (!target.top || target.width < 0 || target.height < 0 || target.width > h.width || target.height > h.height)
            return false;
        out.inTarget = true;
    } else {
        PixelBuffer& px = out.pixels;
        px.width = h.width;
        px.height = h.height;
        px.premultiplied = true;
        px.pixels.assign(size_t(h.width) * size_t(h.height), 0);
        target = {px.pixels.data(), ptrdiff_t(h.width)};
    }
    const bool reduced = target.width > 0 && target.height > 0 && (target.width < h.width || target.height < h.height);
    TargetRows straight(target);
    std::unique_ptr<ReducedRows> smaller;
    if (reduced)
        smaller = std::make_unique<ReducedRows>(h, target);
    RowSink& sink = reduced ? static_cast<RowSink&>(*smaller) : straight;
    const Converter conv(h, palette, sink);
    RowAssembler rows(h, conv);

    bool damaged = false;
    bool decoded = useZlib && inflateWithZlib(idatParts, rows, damaged);
    if (!decoded && !damaged) {
        // The own inflater over the whole data (the input ends at its real length); a stream that
        // ends before the rows are complete is a cut-off image, not a picture with blank rows.
        std::vector<uint8_t> idat;
        idat.reserve(size_t(idatSize));
        for (const ConstByteView& part : idatParts)
            idat.insert(idat.end(), part.data(), part.data() + part.size());
        rows.restart();
        sink.restart();
        const InflateOutcome r = inflateZlibStream(ConstByteView(idat), size_t(expected),
                                                   [&rows](const uint8_t* bytes, size_t count) { return rows.take(bytes, count); });
        decoded = r.ok && rows.complete();
    }
    if (!decoded) {
        out.clear();
        return false;
    }
    if (reduced)
        smaller->finish();
    if (h.colourType == 4 || h.colourType == 6)
        out.alphaKind = AlphaPartial;
    else
        out.alphaKind = h.transparentKey != -1 ? AlphaSimple : AlphaNone;
    out.imageType = 10;
    return true;
}

} // namespace faunora
