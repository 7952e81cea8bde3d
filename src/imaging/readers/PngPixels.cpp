#include "imaging/readers/PngPixels.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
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

class Converter {
public:
    Converter(const PngHeader& h, const std::vector<uint8_t>& palette, PixelTarget target)
        : h_(h), geo_(geometryOf(h)), palette_(palette), target_(target)
    {
        key_ = h.transparentKey;
    }

    // Converts rowCount rows of the pass held in rows (each stride bytes, filter byte first).
    bool convert(int p, const uint8_t* rows, int64_t rowCount, int64_t stride) const
    {
        for (int64_t k = 0; k < rowCount; ++k) {
            const int64_t y = kPasses[p].yStart + k * kPasses[p].yStep;
            if (y >= h_.height || !convertRow(p, y, rows + k * stride + 1))
                return false;
        }
        return true;
    }

    // One unfiltered row (without its filter byte) of pass p into image row y.
    bool convertRow(int p, int64_t y, const uint8_t* src) const
    {
        uint32_t* dst = target_.top + ptrdiff_t(y) * target_.stride;
        if (h_.depth == 16)
            return row16(p, src, dst);
        if (h_.colourType == 0 || h_.colourType == 3)
            return rowIndexed(p, src, dst);
        return row8(p, src, dst);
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
    PixelTarget target_;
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

bool decodeNonInterlaced(const PngHeader& h, uint8_t* data, const Converter& conv)
{
    const Geometry g = geometryOf(h);
    const int64_t n = rowBytes(g.bitsPerPixel, h.width), stride = n + 1;
    for (int64_t y = 0; y < h.height; ++y) {
        uint8_t* row = data + y * stride;
        unfilterRow(row[0], row + 1, y > 0 ? row + 1 - stride : nullptr, size_t(n), size_t(g.filterUnit));
    }
    return conv.convert(kWholeImage, data, h.height, stride);
}

enum class Streamed { Done, Refused, Failed };

// Non-interlaced data straight from zlib, some rows at a time while they are in the cache. Refused
// when zlib does not take the data (the caller then tries the own inflater on the whole data).
Streamed streamNonInterlaced(const PngHeader& h, const std::vector<ConstByteView>& idat, const Converter& conv)
{
    const Geometry g = geometryOf(h);
    const int64_t n = rowBytes(g.bitsPerPixel, h.width), stride = n + 1;
    // About 256 KiB of rows per step; slot 0 keeps the last row of the step before.
    const int64_t batch = std::max<int64_t>(1, (int64_t(1) << 18) / stride);
    std::vector<uint8_t> buffer(size_t(stride * (std::min<int64_t>(batch, h.height) + 1)));
    uint8_t* first = buffer.data() + stride;
    zlibaccess::InflateStream stream(idat);
    for (int64_t y = 0; y < h.height;) {
        const int64_t rows = std::min<int64_t>(batch, h.height - y);
        if (!stream.read(first, size_t(rows * stride)))
            return Streamed::Refused;
        for (int64_t k = 0; k < rows; ++k) {
            uint8_t* cur = first + k * stride;
            unfilterRow(cur[0], cur + 1, y + k > 0 ? cur + 1 - stride : nullptr, size_t(n), size_t(g.filterUnit));
            if (!conv.convertRow(kWholeImage, y + k, cur + 1))
                return Streamed::Failed;
        }
        std::memcpy(buffer.data(), first + (rows - 1) * stride, size_t(stride));
        y += rows;
    }
    return stream.finish() ? Streamed::Done : Streamed::Refused;
}

bool decodeInterlaced(const PngHeader& h, const uint8_t* data, const Converter& conv)
{
    const Geometry g = geometryOf(h);
    std::vector<uint8_t> work;
    int64_t offset = 0;
    for (int p = 0; p < 7; ++p) {
        const int64_t cols = passColumns(h, p), rows = passRows(h, p);
        if (cols < 1 || rows < 1)
            continue;
        const int64_t n = rowBytes(g.bitsPerPixel, cols), stride = n + 1;
        work.assign(data + offset, data + offset + rows * stride);
        for (int64_t k = 0; k < rows; ++k) {
            uint8_t* row = work.data() + k * stride;
            if (row[0] > 4)
                return false;
            unfilterRow(row[0], row + 1, k > 0 ? row + 1 - stride : nullptr, size_t(n), size_t(g.filterUnit));
        }
        if (!conv.convert(p, work.data(), rows, stride))
            return false;
        offset += rows * stride;
    }
    return true;
}

} // namespace

int64_t pngExpectedDataSize(const PngHeader& header) { return dataSize(header, true); }
int64_t pngRequiredDataSize(const PngHeader& header) { return dataSize(header, false); }

bool buildPngImage(const PngHeader& h, const std::vector<ConstByteView>& idatParts, bool useZlib, DecodedImage& out,
                   const PixelAllocator& allocate)
{
    out.clear();
    int64_t idatSize = 0;
    for (const ConstByteView& part : idatParts)
        idatSize += int64_t(part.size());
    const int64_t expected = pngExpectedDataSize(h);
    const int64_t required = pngRequiredDataSize(h);
    if (expected <= 0 || required <= 0 || required > idatSize * kMaxInflateRatio + 64)
        return false;
    const std::vector<uint8_t> palette = buildPalette(h);
    PixelTarget target;
    if (allocate) {
        target = allocate(h.width, h.height);
        if (!target.top)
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
    const Converter conv(h, palette, target);

    bool decoded = false;
    Streamed streamed = Streamed::Refused;
    if (useZlib && h.interlace == 0)
        streamed = streamNonInterlaced(h, idatParts, conv);
    if (streamed == Streamed::Done) {
        decoded = true;
    } else if (streamed == Streamed::Refused) {
        // The whole data in one block; the input ends at its real length.
        std::vector<uint8_t> idat;
        idat.reserve(size_t(idatSize));
        for (const ConstByteView& part : idatParts)
            idat.insert(idat.end(), part.data(), part.data() + part.size());
        std::vector<uint8_t> data(size_t(expected), 0);
        size_t produced = 0;
        bool ok = useZlib && h.interlace != 0 &&
                  zlibaccess::uncompress(idat.data(), idat.size(), data.data(), data.size(), produced);
        if (!ok) {
            std::memset(data.data(), 0, data.size());
            const InflateOutcome r = inflateZlibStream(ConstByteView(idat), data.data(), data.size());
            ok = r.ok;
            produced = r.produced;
        }
        // A stream that ends before the rows are complete is a cut-off image, not a picture with
        // blank rows.
        if (ok && int64_t(produced) >= required) {
            // Pixels the conversion leaves alone stay transparent black.
            for (int y = 0; y < h.height; ++y)
                std::fill_n(target.top + ptrdiff_t(y) * target.stride, h.width, 0u);
            decoded = h.interlace == 0 ? decodeNonInterlaced(h, data.data(), conv)
                                       : decodeInterlaced(h, data.data(), conv);
        }
    }
    if (!decoded) {
        out.clear();
        return false;
    }
    if (h.colourType == 4 || h.colourType == 6)
        out.alphaKind = AlphaPartial;
    else
        out.alphaKind = h.transparentKey != -1 ? AlphaSimple : AlphaNone;
    out.imageType = 10;
    return true;
}

} // namespace faunora
