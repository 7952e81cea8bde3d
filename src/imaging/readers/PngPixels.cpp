#include "imaging/readers/PngPixels.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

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

uint8_t paeth(int a, int b, int c)
{
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc)
        return uint8_t(a);
    return uint8_t(pb <= pc ? b : c);
}

// Reverses one row's filter in place; prev is the already reversed row above, or null.
void unfilterRow(int type, uint8_t* row, const uint8_t* prev, size_t n, size_t unit)
{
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
        for (size_t i = 0; i < n; ++i) {
            const int left = i >= unit ? row[i - unit] : 0;
            const int up = prev ? prev[i] : 0;
            row[i] = uint8_t(row[i] + ((left + up) >> 1));
        }
        break;
    case 4:
        for (size_t i = 0; i < n; ++i) {
            const int left = i >= unit ? row[i - unit] : 0;
            const int up = prev ? prev[i] : 0;
            const int upLeft = (prev && i >= unit) ? prev[i - unit] : 0;
            row[i] = uint8_t(row[i] + paeth(left, up, upLeft));
        }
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
    Converter(const PngHeader& h, const std::vector<uint8_t>& palette, PixelBuffer& out)
        : h_(h), geo_(geometryOf(h)), palette_(palette), out_(out)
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
        uint32_t* dst = out_.pixels.data() + size_t(y) * size_t(h_.width);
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
            case 2:
                dst[x] = (keyed && t.size() >= 5 && s[0] == t[0] && s[2] == t[2] && s[4] == t[4])
                             ? 0
                             : pixel(s[0], s[2], s[4], 255);
                break;
            default:
                dst[x] = (keyed && !t.empty() && s[0] == t[0]) ? 0 : pixel(s[0], s[0], s[0], 255);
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
    PixelBuffer& out_;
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

// Non-interlaced data straight from zlib, a row at a time, while the row is in the cache. Refused
// when zlib does not take the data (the caller then tries the own inflater on the whole data).
Streamed streamNonInterlaced(const PngHeader& h, const std::vector<uint8_t>& idat, const Converter& conv)
{
    const Geometry g = geometryOf(h);
    const int64_t n = rowBytes(g.bitsPerPixel, h.width), stride = n + 1;
    std::vector<uint8_t> buffer(size_t(stride) * 2);
    uint8_t* prev = buffer.data();
    uint8_t* cur = buffer.data() + stride;
    zlibaccess::InflateStream stream(idat.data(), idat.size());
    for (int64_t y = 0; y < h.height; ++y) {
        if (!stream.read(cur, size_t(stride)))
            return Streamed::Refused;
        unfilterRow(cur[0], cur + 1, y > 0 ? prev + 1 : nullptr, size_t(n), size_t(g.filterUnit));
        if (!conv.convertRow(kWholeImage, y, cur + 1))
            return Streamed::Failed;
        std::swap(prev, cur);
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

bool buildPngImage(const PngHeader& h, const std::vector<uint8_t>& idat, bool useZlib, DecodedImage& out)
{
    out.clear();
    const int64_t expected = pngExpectedDataSize(h);
    const int64_t required = pngRequiredDataSize(h);
    if (expected <= 0 || required <= 0 || required > int64_t(idat.size()) * kMaxInflateRatio + 64)
        return false;
    const std::vector<uint8_t> palette = buildPalette(h);
    PixelBuffer& px = out.pixels;
    px.width = h.width;
    px.height = h.height;
    px.premultiplied = true;
    px.pixels.assign(size_t(h.width) * size_t(h.height), 0);
    const Converter conv(h, palette, px);

    bool decoded = false;
    Streamed streamed = Streamed::Refused;
    if (useZlib && h.interlace == 0)
        streamed = streamNonInterlaced(h, idat, conv);
    if (streamed == Streamed::Done) {
        decoded = true;
    } else if (streamed == Streamed::Refused) {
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
            std::fill(px.pixels.begin(), px.pixels.end(), 0u);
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
