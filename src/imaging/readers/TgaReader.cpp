/*
 * Recognises TGA data and decodes it into 32-bit pixels. The format has no signature at its start,
 * so recognise accepts data only when the header fields fit together and the data is long enough,
 * and fills the Header that Decoder works from. Decoder::run takes one stored row at a time, plain
 * or RLE, converts its values to 0xAARRGGBB and places the row by the orientation bits. The read
 * position carries over from row to row, so rows must be read in stored order. readTga finally
 * lets analyzeAlpha settle the alpha of the finished pixels.
 */
#include "imaging/readers/TgaReader.h"

#include <cctype>
#include <cstring>
#include <vector>

#include "imaging/readers/PixelBudget.h"
#include "imaging/readers/ReaderAlpha.h"

namespace faunora {

namespace {

constexpr char kSignature[] = "TRUEVISION-XFILE.";
constexpr int64_t kSignatureLength = 17;

// Entry v widens a 5-bit value to 8 bits: v x 8 + (v mod 8).
constexpr uint8_t five(unsigned v) { return uint8_t(v * 8 + (v % 8)); }

// Position of the signature within the last `window` bytes (any letter case), or -1.
int64_t findSignature(ConstByteView d, int64_t window)
{
    // With 100 bytes and a window of 22 the tries run from 78 to 83, the last place where 17 bytes
    // still fit. Data shorter than the window is searched from its beginning.
    const int64_t n = int64_t(d.size());
    const int64_t start = n - window < 0 ? 0 : n - window;
    for (int64_t p = start; p + kSignatureLength <= n; ++p) {
        bool match = true;
        for (int64_t i = 0; i < kSignatureLength && match; ++i)
            match = std::toupper(d.u8(p + i)) == kSignature[i];
        if (match)
            return p;
    }
    return -1;
}

// 0 marks a depth that is not supported, which recognise turns into a refusal; 15 and 16 bits both
// fill two bytes.
int bytesForDepth(int depth)
{
    switch (depth) {
    case 8: return 1;
    case 15:
    case 16: return 2;
    case 24: return 3;
    case 32: return 4;
    default: return 0;
    }
}

struct Header {
    int idLength = 0;
    int mapType = 0;
    int imageType = 0;
    int firstEntry = 0;
    int mapLength = 0;
    int mapEntryBits = 0;
    int width = 0;
    int height = 0;
    int depth = 0;
    int descriptor = 0;
    int pixelBytes = 0;
    int64_t mapBytes = 0;
    int64_t pixelStart = 0;
    bool colourMapped() const { return imageType == 1 || imageType == 9; }
    // Enough as a test because recognise lets no type above 11 through.
    bool rle() const { return imageType >= 9; }
};

bool recognise(ConstByteView d, Header& h)
{
    const int64_t n = int64_t(d.size());
    const bool footer = n > 23 && findSignature(d, 22) >= 0;
    // The header is 18 bytes long, so the reads below, up to offset 17, depend on this check.
    if (n <= 18)
        return false;
    h.idLength = d.u8(0);
    h.mapType = d.u8(1);
    h.imageType = d.u8(2);
    h.firstEntry = d.u16le(3);
    h.mapLength = d.u16le(5);
    h.mapEntryBits = d.u8(7);
    h.width = d.u16le(12);
    h.height = d.u16le(14);
    h.depth = d.u8(16);
    h.descriptor = d.u8(17);
    switch (h.imageType) {
    case 1: case 2: case 3: case 9: case 10: case 11: break;
    default: return false;
    }
    if (h.width < 1 || h.height < 1)
        return false;
    h.pixelBytes = bytesForDepth(h.depth);
    if (h.pixelBytes == 0 || (h.colourMapped() && h.depth != 8))
        return false;
    if (h.colourMapped() && h.mapType != 1)
        return false;
    // The map is measured even when the image does not use it, since its bytes still lie ahead of
    // the pixels. With first entry 0, 256 entries of 24 bits take 768 bytes, so without an id
    // field the pixels start at 18 + 768 = 786.
    if (h.mapType == 1) {
        const int entryBytes = bytesForDepth(h.mapEntryBits);
        if (h.mapLength < 1 || entryBytes == 0)
            return false;
        h.mapBytes = (int64_t(h.firstEntry) + h.mapLength) * entryBytes;
    }
    h.pixelStart = 18 + h.idLength + h.mapBytes;
    int64_t needed = h.pixelStart;
    // The size of RLE rows is known only by decoding them, so for those just the part before the
    // pixels, and the footer if present, is required here.
    if (!h.rle())
        needed += int64_t(h.width) * h.height * h.pixelBytes;
    if (footer)
        needed += 26;
    return needed <= n;
}

// The extension area may forbid the use of attribute (alpha) bits.
bool footerAlphaValid(ConstByteView d)
{
    const int64_t n = int64_t(d.size());
    if (n <= 43)
        return true;
    const int64_t sig = findSignature(d, 29);
    // The extension area's offset is read 8 bytes before the signature, so those bytes must lie in
    // the window too. A footer that ends the data has its signature at n - 18, 11 bytes into the
    // window.
    if (sig < 0 || sig - (n - 29) < 8)
        return true;
    const int64_t e = d.u32le(sig - 8);
    // The area counts only if it states a size of 495 and lies inside the data; otherwise
    // attribute bits stay allowed. Its byte 494 keeps them at 3 or more and turns them off at 0 to
    // 2.
    if (e > 0 && e + 495 < n && d.u16le(e) == 495)
        return d.u8(e + 494) > 2;
    return true;
}

// Holds references to the header and the output buffer, so both must outlive it. The row functions
// rely on the palette and the attribute flags, which run sets before the first row.
class Decoder {
public:
    Decoder(ConstByteView d, const Header& h, PixelBuffer& out) : d_(d), h_(h), out_(out) {}

    bool run()
    {
        // A packet (its head and one pixel value at least) gives at most 128 pixels and never more
        // than a row: RLE data shorter than that cannot fill the image, and is refused before the
        // pixels are allocated.
        const BestRatio packet = {h_.width < 128 ? h_.width : 128, 8 * (1 + int64_t(h_.pixelBytes))};
        // At 24 bits a packet takes at least 4 bytes, so 1280 x 10 pixels need no fewer than 100
        // packets, or 400 bytes.
        if (!pixelsWithinCap(h_.width, h_.height) ||
            (h_.rle() && !pictureWithinBounds(h_.width, h_.height, int64_t(d_.size()) - h_.pixelStart, packet)))
            return false;
        // Has to come before buildPalette, which reads attributeAlpha_ for its entries.
        attributeAlpha_ = footerAlphaValid(d_);
        useAttribute_ = h_.depth == 16 && (h_.descriptor & 15) != 0 && attributeAlpha_;
        if (h_.colourMapped())
            buildPalette();
        else if (int16_t(h_.firstEntry) < 0)
            return false;
        out_.width = h_.width;
        out_.height = h_.height;
        out_.pixels.assign(size_t(h_.width) * size_t(h_.height), 0);
        // One buffer serves all rows: a row function either fills the whole width or fails, so no
        // pixel of the row before can remain in a placed row.
        std::vector<uint32_t> row(size_t(h_.width));
        pos_ = h_.pixelStart;
        for (int r = 0; r < h_.height; ++r) {
            if (!(h_.rle() ? rleRow(row) : plainRow(row)))
                return false;
            place(r, row);
        }
        return true;
    }

private:
    // One pixel value at pos_ into 0xAARRGGBB (alpha 0 unless a rule sets it).
    uint32_t convert(const uint8_t* p) const
    {
        if (h_.colourMapped())
            return p[0] < palette_.size() ? palette_[p[0]] : 0;
        switch (h_.depth) {
        case 8: return uint32_t(p[0]) << 16 | uint32_t(p[0]) << 8 | p[0];
        case 15:
        case 16: {
            // The low byte comes first, and blue sits in the lowest five bits. Bytes 00 7C give
            // 0x7C00, so red is 31, widened to 255, and the result is 0x00FF0000.
            const uint32_t w = uint32_t(p[0]) | uint32_t(p[1] & 127) << 8;
            uint32_t v = uint32_t(five((w >> 10) & 31)) << 16 | uint32_t(five((w >> 5) & 31)) << 8 | five(w & 31);
            if (useAttribute_ && !(p[1] & 0x80))
                v |= 0xFF000000u;
            return v;
        }
        case 24: return uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
        default: return uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
        }
    }

    void buildPalette()
    {
        // At least 256 entries, so that an 8-bit index always finds one; those the map does not
        // fill stay 0.
        palette_.assign(size_t(h_.mapLength > 256 ? h_.mapLength : 256), 0);
        const int entryBytes = bytesForDepth(h_.mapEntryBits);
        // The map takes (first entry + length) entries; the palette is its last `length` entries.
        const int64_t start = 18 + h_.idLength + int64_t(h_.firstEntry) * entryBytes;
        for (int i = 0; i < h_.mapLength; ++i) {
            const uint8_t* p = d_.ptr(start + int64_t(i) * entryBytes, entryBytes);
            if (!p)
                break;
            uint32_t v = 0;
            switch (h_.mapEntryBits) {
            case 8: v = uint32_t(p[0]) << 16 | uint32_t(p[0]) << 8 | p[0]; break;
            case 15:
            case 16: {
                const uint32_t w = uint32_t(p[0]) | uint32_t(p[1] & 127) << 8;
                v = uint32_t(five((w >> 10) & 31)) << 16 | uint32_t(five((w >> 5) & 31)) << 8 | five(w & 31);
                if (h_.mapEntryBits == 16 && attributeAlpha_ && !(p[1] & 0x80))
                    v |= 0xFF000000u;
                break;
            }
            case 24: v = uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0]; break;
            default:
                v = uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
                if (attributeAlpha_)
                    v |= uint32_t(p[3]) << 24;
                break;
            }
            palette_[size_t(i)] = v;
        }
    }

    bool plainRow(std::vector<uint32_t>& row)
    {
        const int64_t bytes = int64_t(h_.width) * h_.pixelBytes;
        const uint8_t* p = d_.ptr(pos_, bytes);
        if (!p)
            return false;
        for (int x = 0; x < h_.width; ++x, p += h_.pixelBytes)
            row[size_t(x)] = convert(p);
        pos_ += bytes;
        return true;
    }

    bool rleRow(std::vector<uint32_t>& row)
    {
        int x = 0;
        while (x < h_.width) {
            if (!d_.contains(pos_, 1))
                return false;
            const uint8_t head = d_.u8(pos_++);
            // The low seven bits hold the count less one: 0x82 repeats one value three times, 0x02
            // is followed by three separate values.
            const int count = (head & 127) + 1;
            // A packet may not run past the end of its row. It fails the image instead of
            // continuing in the next row, which also keeps the writes below inside the row buffer.
            if (x + count > h_.width)
                return false;
            if (head & 0x80) {
                const uint8_t* p = d_.ptr(pos_, h_.pixelBytes);
                if (!p)
                    return false;
                const uint32_t v = convert(p);
                pos_ += h_.pixelBytes;
                std::fill(row.begin() + x, row.begin() + x + count, v);
            } else {
                const uint8_t* p = d_.ptr(pos_, int64_t(count) * h_.pixelBytes);
                if (!p)
                    return false;
                for (int i = 0; i < count; ++i, p += h_.pixelBytes)
                    row[size_t(x + i)] = convert(p);
                pos_ += int64_t(count) * h_.pixelBytes;
            }
            x += count;
        }
        return true;
    }

    // Stored row r goes to the bottom row first unless the top-first bit is set; pixels run
    // right to left when the right-to-left bit is set.
    void place(int r, const std::vector<uint32_t>& row)
    {
        // In an image of 4 rows with the bit clear, stored row 0 goes to y = 3 and stored row 3 to
        // y = 0.
        const int y = (h_.descriptor & 32) ? r : h_.height - 1 - r;
        uint32_t* dst = out_.pixels.data() + size_t(y) * size_t(h_.width);
        if (h_.descriptor & 16) {
            for (int x = 0; x < h_.width; ++x)
                dst[h_.width - 1 - x] = row[size_t(x)];
        } else {
            std::memcpy(dst, row.data(), row.size() * sizeof(uint32_t));
        }
    }

    ConstByteView d_;
    const Header& h_;
    PixelBuffer& out_;
    std::vector<uint32_t> palette_;
    int64_t pos_ = 0;
    bool attributeAlpha_ = true;
    bool useAttribute_ = false;
};

} // namespace

ReadResult readTga(ConstByteView data, DecodedImage& out)
{
    out.clear();
    Header h;
    if (!recognise(data, h))
        return ReadResult::NotRecognised;
    Decoder decoder(data, h, out.pixels);
    if (!decoder.run()) {
        // A failure in a later row leaves the earlier ones already placed, so the partial picture
        // is dropped here.
        out.clear();
        return ReadResult::NoImage;
    }
    // Grey and 24-bit pixels leave convert with alpha 0 throughout. The scan takes that as no
    // alpha and sets each to 255; without this step such images would stay fully transparent.
    const AlphaVerdict v = analyzeAlpha(out.pixels, true);
    out.alphaKind = v.alphaKind;
    out.imageType = 128;
    return ReadResult::Image;
}

} // namespace faunora
