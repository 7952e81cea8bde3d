/*
 * Turns a picture into a single-image GIF in memory, then hands the bytes to the caller or writes
 * them to a file. SaveAsGIF runs the steps in a fixed order: buildColorGrid reduces pixels to
 * colour values and decides on transparency, exactPalette or a fallback fills m_palette,
 * indexPixels maps the grid to palette positions, and encode writes headers, colour table and LZW
 * data. The steps pass results on through m_grid, m_palette and m_transparency, so none can run
 * before its predecessor. A successful save empties the grid but keeps the palette readable.
 */
#include "imaging/writers/GifWriter.h"

#include "imaging/ImageHelpers.h"
#include "imaging/ImageSurface.h"
#include "imaging/writers/OctreePalette.h"
#include "imaging/writers/WriterSupport.h"

#include <algorithm>
#include <array>
#include <exception>

namespace faunora {

namespace {

// Prime and larger than the 4096 possible codes, so any probe step can reach every slot and a free
// one always remains.
constexpr int kHashSize = 5003;

// Packs LZW codes from the least significant bit up into data sub-blocks of at most 254 bytes.
class GifCodePacker {
public:
    explicit GifCodePacker(std::vector<uint8_t>& out) : m_out(out) {}
    void setWidth(int bits) { m_width = bits; }
    int width() const { return m_width; }

    void write(int code)
    {
        // At most 7 bits wait here when a code of up to 12 bits is added, so 32 bits are ample.
        m_acc |= uint32_t(code) << m_bits;
        m_bits += m_width;
        while (m_bits >= 8) {
            put(uint8_t(m_acc));
            m_acc >>= 8;
            m_bits -= 8;
        }
    }
    void flush()
    {
        if (m_bits > 0)
            put(uint8_t(m_acc));
        m_acc = 0;
        m_bits = 0;
        if (m_fill > 1) {
            m_block[0] = uint8_t(m_fill - 1);
            m_out.insert(m_out.end(), m_block.begin(), m_block.begin() + m_fill);
            m_fill = 1;
        }
    }

private:
    void put(uint8_t b)
    {
        m_block[size_t(m_fill)] = b;
        if (m_fill == 254) {
            m_block[0] = 254;
            m_out.insert(m_out.end(), m_block.begin(), m_block.end());
            m_fill = 1;
        } else {
            ++m_fill;
        }
    }

    std::vector<uint8_t>& m_out;
    std::array<uint8_t, 255> m_block{};
    // Next free position in m_block. Byte 0 is kept for the length, so data fills positions 1 to
    // 254.
    int m_fill = 1;
    uint32_t m_acc = 0;
    int m_bits = 0;
    int m_width = 0;
};

// LZW over the palette indices (pixel order: top row first) with the minimum code size n.
void EncodeLzw(const std::vector<uint8_t>& indices, int n, std::vector<uint8_t>& out)
{
    // For n = 2 the clear code is 4, the end code 5, and strings get codes from 6 on, starting at
    // 3 bits. Indices 1, 1, 1 come out as 4, 1, 6, 5: the pair (1, 1) becomes code 6 when the
    // first 1 is written.
    const int initialWidth = n + 1, clearCode = 1 << n, endCode = clearCode + 1;
    std::vector<int32_t> hash(kHashSize, -1);
    std::vector<int16_t> codes(kHashSize, 0);
    int nextCode = clearCode + 2, width = initialWidth, largest = (1 << width) - 1;
    GifCodePacker packer(out);
    packer.setWidth(width);
    packer.write(clearCode);

    int prefix = indices.empty() ? 0 : indices[0];
    for (size_t k = 1; k < indices.size(); ++k) {
        const int p = indices[k];
        // A prefix stays below 4096, so each pair of pixel and prefix has its own key. The start
        // slot is at most 4095, inside the table.
        const int32_t key = p * 4096 + prefix;
        int i = (p * 16) ^ prefix;
        if (hash[size_t(i)] == key) {
            prefix = codes[size_t(i)];
            continue;
        }
        bool found = false;
        if (hash[size_t(i)] >= 0) {
            // Collisions step back by a fixed distance, wrapping around. When the search fails, i
            // is left on the slot that takes the new string.
            const int step = i == 0 ? 1 : kHashSize - i;
            for (;;) {
                i -= step;
                if (i < 0)
                    i += kHashSize;
                if (hash[size_t(i)] == key) {
                    found = true;
                    break;
                }
                if (hash[size_t(i)] <= 0)
                    break;
            }
        }
        if (found) {
            prefix = codes[size_t(i)];
            continue;
        }
        packer.write(prefix);
        prefix = p;
        codes[size_t(i)] = int16_t(nextCode);
        hash[size_t(i)] = key;
        // The string just added may be the very next code, so the width must grow now: at width 3,
        // code 8 exceeds 7 and later codes take 4 bits.
        if (nextCode > largest) {
            if (nextCode == 4096) {
                packer.write(clearCode); // the table is full: start afresh
                std::fill(hash.begin(), hash.end(), -1);
                // One below the first free code, because the increment after this block adds it
                // back. The clear code still went out at the old 12 bits, and prefix carries over
                // as the start of the first new string.
                nextCode = clearCode + 1;
                width = initialWidth;
            } else {
                ++width;
            }
            largest = (1 << width) - 1;
            packer.setWidth(width);
        }
        ++nextCode;
    }
    packer.write(prefix);
    packer.write(endCode);
    packer.flush();
}

int CodeSize(size_t colours)
{
    // GIF allows no minimum code size below 2, so two colours still get a four-entry table; 5
    // colours give 3 and 256 give 8.
    int n = 2;
    while (n < 8 && colours > (size_t(1) << n))
        ++n;
    return n;
}

int Distance(int32_t a, int32_t b)
{
    int dr = (a & 0xFF) - (b & 0xFF), dg = ((a >> 8) & 0xFF) - ((b >> 8) & 0xFF),
        db = ((a >> 16) & 0xFF) - ((b >> 16) & 0xFF);
    return dr * dr + dg * dg + db * db;
}

} // namespace

std::vector<int32_t> GifWriter::FixedPalette()
{
    std::vector<int32_t> p;
    // 247 entries plus room for the transparent slot. They are not in numeric order, so pixels are
    // matched to them by distance, not by SortedFind.
    p.reserve(248);
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b)
                p.push_back(r * 51 + 256 * (g * 51) + 65536 * (b * 51));
    for (int v = 8; v <= 248; v += 8)
        p.push_back(v + 256 * v + 65536 * v);
    return p;
}

void GifWriter::buildColorGrid(const PixelBuffer& image, uint8_t tolerance)
{
    m_width = image.width;
    m_height = image.height;
    m_grid.resize(image.pixels.size());
    bool anyTransparent = false;
    for (size_t i = 0; i < image.pixels.size(); ++i) {
        const uint32_t p = image.pixels[i];
        const uint32_t a = p >> 24;
        uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        if (a == 0 || (a != 255 && a < tolerance)) {
            m_grid[i] = -1;
            anyTransparent = true;
            continue;
        }
        if (a != 255) {
            // Undoes the premultiplication, rounding down: 64 at alpha 128 gives 64 * 255 / 128 =
            // 127. The cap covers a component larger than its alpha.
            r = std::min(255u, r * 255 / a);
            g = std::min(255u, g * 255 / a);
            b = std::min(255u, b * 255 / a);
        }
        m_grid[i] = int32_t(r | g << 8 | b << 16);
    }

    int alphaKind = 0, imageKind = 0;
    ImageHelpers::AnalyzeAlpha(ByteView{const_cast<uint8_t*>(reinterpret_cast<const uint8_t*>(image.pixels.data())),
                                        image.width * 4, image.height},
                               false, alphaKind, imageKind);
    // A picture that is transparent all over counts as having no alpha; it still needs the
    // transparent slot, or no pixel would have a palette entry.
    m_transparency = alphaKind != 0 || anyTransparent;
}

bool GifWriter::exactPalette()
{
    const size_t limit = m_transparency ? 255 : 256;
    m_palette.clear();
    int32_t previous = -1;
    for (int32_t v : m_grid) {
        if (v == -1 || v == previous)
            continue;
        previous = v;
        bool found;
        size_t at = SortedFind(m_palette, v, found);
        if (found)
            continue;
        // Tested before inserting, so exactly `limit` colours still pass. On failure the palette
        // is left partly filled and SaveAsGIF replaces it.
        if (m_palette.size() == limit)
            return false;
        m_palette.insert(m_palette.begin() + std::ptrdiff_t(at), v);
    }
    if (m_transparency) {
        if (m_palette.empty())
            m_palette.push_back(0); // keeps a proper two-entry table for an all-transparent picture
        // Greater than any 24-bit colour, so the palette stays sorted for SortedFind with this
        // slot last, where indexPixels and encode expect it.
        m_palette.push_back(kGifTransparentSlot);
    }
    return true;
}

std::vector<uint8_t> GifWriter::indexPixels(bool matching) const
{
    const size_t transparentIndex = m_palette.size() - 1;
    // The nearest-colour search leaves out the transparent slot; it would count as white and could
    // make a light opaque pixel transparent.
    const size_t colours = m_transparency ? m_palette.size() - 1 : m_palette.size();
    std::vector<uint8_t> out(m_grid.size());
    // Nearest-entry answers are remembered per colour value; photos repeat colours a lot.
    struct CacheEntry {
        int32_t value = -2;
        uint8_t index = 0;
    };
    std::vector<CacheEntry> cache(matching ? 65536 : 0);
    for (size_t i = 0; i < m_grid.size(); ++i) {
        const int32_t v = m_grid[i];
        if (v == -1) {
            out[i] = uint8_t(transparentIndex);
        } else if (!matching) {
            bool found;
            out[i] = uint8_t(SortedFind(m_palette, v, found));
        } else {
            // The top 16 bits of the product pick one of 65536 entries. Colours that share an
            // entry evict each other, which costs a repeated search but never a wrong index, as
            // the stored value is compared.
            CacheEntry& c = cache[size_t((uint32_t(v) * 2654435761u) >> 16)];
            if (c.value != v) {
                size_t best = 0;
                int bestDistance = INT32_MAX;
                for (size_t e = 0; e < colours && bestDistance != 0; ++e) {
                    int d = Distance(v, m_palette[e]);
                    if (d < bestDistance) {
                        bestDistance = d;
                        best = e;
                    }
                }
                c.value = v;
                c.index = uint8_t(best);
            }
            out[i] = c.index;
        }
    }
    return out;
}

std::vector<uint8_t> GifWriter::encode(const std::vector<uint8_t>& indices) const
{
    const size_t colours = m_palette.size();
    const int n = CodeSize(colours);
    std::vector<uint8_t> out;
    out.reserve(indices.size() / 2 + 801 + 3 * 256);
    out.insert(out.end(), {'G', 'I', 'F', '8', '9', 'a'});
    PutLE16(out, unsigned(m_width) & 0xFFFF);
    PutLE16(out, unsigned(m_height) & 0xFFFF);
    out.push_back(uint8_t(0x80 | (n - 1)));
    out.push_back(0); // background colour index
    out.push_back(0); // pixel aspect ratio
    // The header promises 2^n entries, so the rest is filled with black: 5 colours give n = 3 and
    // 3 fillers.
    for (size_t e = 0; e < (size_t(1) << n); ++e) {
        const int32_t v = e < colours ? m_palette[e] : 0;
        out.push_back(uint8_t(v));
        out.push_back(uint8_t(v >> 8));
        out.push_back(uint8_t(v >> 16));
    }
    if (m_transparency)
        out.insert(out.end(), {0x21, 0xF9, 0x04, 0x01, 0x00, 0x00, uint8_t(colours - 1), 0x00});
    out.push_back(0x2C);
    PutLE16(out, 0);
    PutLE16(out, 0);
    PutLE16(out, unsigned(m_width) & 0xFFFF);
    PutLE16(out, unsigned(m_height) & 0xFFFF);
    out.push_back(0x00);
    out.push_back(uint8_t(n));
    EncodeLzw(indices, n, out);
    out.push_back(0x00);
    out.push_back(0x3B);
    return out;
}

bool GifWriter::SaveAsGIF(ImageSurface& hostSurface, const QString& FileName, QByteArray& outStream,
                          bool& AdaptivePalette, uint8_t OpaquenessTolerance)
{
    if (hostSurface.Handle() == 0)
        return false;
    PixelBuffer pixels = hostSurface.CopyToPixelBuffer();
    pixels.premultiplied = true;
    return SaveAsGIF(pixels, FileName, outStream, AdaptivePalette, OpaquenessTolerance);
}

bool GifWriter::SaveAsGIF(const PixelBuffer& source, const QString& FileName, QByteArray& outStream,
                          bool& AdaptivePalette, uint8_t OpaquenessTolerance)
{
    if (source.isEmpty() || source.pixels.size() < size_t(source.width) * size_t(source.height))
        return false;
    if (source.width > 65535 || source.height > 65535)
        return false; // the format's sizes are 16-bit: such a file could not describe the picture
    try {
        PixelBuffer scratch;
        buildColorGrid(PremultipliedPixels(source, scratch), OpaquenessTolerance);
        bool matching = false;
        if (exactPalette()) {
            AdaptivePalette = false;
        } else {
            OctreePalette octree;
            std::vector<int32_t> adaptive;
            // On entry AdaptivePalette asks for the octree; if its build fails, the fixed palette
            // steps in. With transparency one colour fewer is requested, so the slot appended
            // below still has an index that fits a byte.
            if (AdaptivePalette && octree.Build(m_grid, m_width, m_height, m_transparency ? 255 : 256, 6, adaptive))
                m_palette = adaptive;
            else
                m_palette = FixedPalette();
            if (m_transparency)
                m_palette.push_back(kGifTransparentSlot);
            AdaptivePalette = true;
            matching = true;
        }
        std::vector<uint8_t> bytes = encode(indexPixels(matching));
        m_grid.clear();
        if (!FileName.isEmpty())
            return WriteFileAtomically(FileName, bytes);
        outStream = QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
        return true;
    } catch (const std::exception&) {
        m_grid.clear();
        return false;
    }
}

} // namespace faunora
