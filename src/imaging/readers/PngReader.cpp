/*
 * Checks the PNG signature, walks the chunks behind it and passes the header values and image data
 * on to the pixel decoder. ChunkWalk does the walking: it fills one PngHeader and a list of views
 * into the caller's data, so that data must stay alive until decoding ends. readPngHeader and
 * readPng both test the signature first, run a walk once and use its results only when it
 * succeeded. readPng offers the data to the platform decoder before a single chunk is looked at.
 */
#include "imaging/readers/PngReader.h"

#include <cstring>

#include "imaging/readers/PixelBudget.h"
#include "imaging/readers/PngPixels.h"
#include "imaging/readers/ZlibAccess.h"

namespace faunora {

namespace {

constexpr uint8_t kPngFileSignature[8] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};

// Puts the first letter in the highest byte, the order in which u32be reads a chunk type, so
// "IHDR" becomes 0x49484452.
uint32_t tag(const char* s) { return uint32_t(s[0]) << 24 | uint32_t(s[1]) << 16 | uint32_t(s[2]) << 8 | uint32_t(s[3]); }

bool depthAllowed(uint8_t colourType, uint8_t depth)
{
    switch (colourType) {
    case 0: return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case 3: return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    case 2:
    case 4:
    case 6: return depth == 8 || depth == 16;
    default: return false;
    }
}

class ChunkWalk {
public:
    ChunkWalk(ConstByteView data, bool useZlib) : data_(data), zlib_(useZlib) {}

    // False when the walk ended on an error or without image data.
    bool run()
    {
        // Starts right behind the 8 signature bytes, which both callers have checked by then.
        int64_t pos = 8;
        for (;;) {
            // Length and type must be there, and the chunk (with its CRC) must lie inside the data;
            // data that ends before IEND ends the walk the same way.
            if (!data_.contains(pos, 8))
                return false;
            const uint32_t length = data_.u32be(pos);
            // The 12 extra bytes are length, type and CRC. Adding them in 64 bits keeps a large
            // length from wrapping, and the CRC read and the slice below rely on this check.
            if (length > 0x7FFFFFFFu || !data_.contains(pos, int64_t(length) + 12))
                return false;
            const uint32_t type = data_.u32be(pos + 4);
            // A 0 switches the comparison off for this chunk: that happens without zlib, and also
            // when the file itself stores a CRC of 0.
            const uint32_t storedCrc = zlib_ ? data_.u32be(pos + 8 + length) : 0;
            const ConstByteView body = data_.slice(pos + 8, length);
            // Empty chunks other than IEND are stepped over, so an empty IDAT adds no view and an
            // empty IHDR does not count as a header.
            if (length == 0) {
                if (type == tag("IEND"))
                    break;
            } else if (type == tag("IHDR")) {
                if (readIHDR(pos, body, storedCrc) != 0)
                    return false;
            } else if (type == tag("PLTE")) {
                if (readPLTE(pos, body, storedCrc) != 0)
                    return false;
            } else if (type == tag("tRNS")) {
                // There is no result to test: a tRNS chunk with a wrong CRC is dropped and the
                // walk goes on, while a mismatch in IHDR or IDAT ends it.
                readTRNS(pos, body, storedCrc);
            } else if (type == tag("IDAT")) {
                if (storedCrc != 0 && !crcMatches(pos, length, storedCrc))
                    return false;
                idat_.push_back(body);
            } else if (type == tag("IEND")) {
                break;
            }
            // An IHDR of 13 bytes at position 8 leads to 8 + 13 + 12 = 33.
            pos += int64_t(length) + 12;
        }
        return haveHeader_ && !idat_.empty();
    }

    const PngHeader& header() const { return header_; }
    const std::vector<ConstByteView>& idat() const { return idat_; }

private:
    // CRC over type and data; a computed 0 counts as a mismatch.
    bool crcMatches(int64_t pos, uint32_t length, uint32_t stored) const
    {
        const uint8_t* p = data_.ptr(pos + 4, int64_t(length) + 4);
        if (!p)
            return false;
        const uint32_t crc = zlibaccess::crc32(p, size_t(length) + 4);
        return crc != 0 && crc == stored;
    }

    // Returns 0 on success, -1 for a CRC mismatch and 1 for values that cannot be used; run stops
    // on either failure.
    int readIHDR(int64_t pos, ConstByteView d, uint32_t storedCrc)
    {
        if (storedCrc != 0 && !crcMatches(pos, uint32_t(d.size()), storedCrc))
            return -1;
        if (d.size() < 13)
            return 1;
        PngHeader h;
        h.width = d.i32be(0);
        h.height = d.i32be(4);
        h.depth = d.u8(8);
        h.colourType = d.u8(9);
        h.interlace = d.u8(12);
        // The sizes are read as signed, so a stored 0x80000000 or more turns negative and fails
        // here too. Bytes 10 and 11 are the compression and filter methods, for which PNG defines
        // only 0.
        if (h.width < 1 || h.height < 1 || d.u8(10) != 0 || d.u8(11) != 0)
            return 1;
        if (!depthAllowed(h.colourType, h.depth) || h.interlace > 1)
            return 1;
        if (!pixelsWithinCap(h.width, h.height))
            return 1;
        // Palette and transparency read before the header stay as they were.
        h.palette = std::move(header_.palette);
        h.transparency = std::move(header_.transparency);
        h.transparentKey = header_.transparentKey;
        header_ = std::move(h);
        if (pngExpectedDataSize(header_) <= 0)
            return 1;
        haveHeader_ = true;
        return 0;
    }

    int readPLTE(int64_t pos, ConstByteView d, uint32_t storedCrc)
    {
        // Greyscale images need no palette, so the chunk is passed over before its CRC is compared
        // and damage in it cannot fail the image. A PLTE ahead of IHDR ends here as well, because
        // colourType is still 0.
        if (header_.colourType == 0 || header_.colourType == 4)
            return 0;
        if (storedCrc != 0 && !crcMatches(pos, uint32_t(d.size()), storedCrc))
            return -1;
        if (d.size() % 3 != 0)
            return 1;
        header_.palette.assign(d.data(), d.data() + d.size());
        return 0;
    }

    void readTRNS(int64_t pos, ConstByteView d, uint32_t storedCrc)
    {
        if (header_.colourType == 4 || header_.colourType == 6)
            return;
        if (storedCrc != 0 && !crcMatches(pos, uint32_t(d.size()), storedCrc))
            return;
        header_.transparency.assign(d.data(), d.data() + d.size());
        // A grey or RGB chunk too short for its key leaves this at -1, meaning no transparency.
        header_.transparentKey = -1;
        // Before IHDR the colour type and depth are unknown, so the raw bytes are kept but no key
        // is made from them.
        if (!haveHeader_)
            return;
        switch (header_.colourType) {
        case 0:
            // Below 16 bits the key is cut to the sample's depth: at depth 2 the mask is 3, so a
            // stored byte 0x07 gives key 3.
            if (d.size() >= 2)
                header_.transparentKey =
                    header_.depth == 16 ? d.u8(1) : int32_t(d.u8(1) & ((1u << header_.depth) - 1));
            break;
        case 2:
            if (d.size() >= 6)
                header_.transparentKey = int32_t(d.u8(1)) << 16 | int32_t(d.u8(3)) << 8 | d.u8(5);
            break;
        case 3:
            // Palette entries without a stored alpha are opaque: 10 stored values are followed by
            // 246 times 255.
            if (header_.transparency.size() < 256)
                header_.transparency.resize(256, 255);
            header_.transparentKey = 0;
            break;
        default: break;
        }
    }

    ConstByteView data_;
    bool zlib_;
    bool haveHeader_ = false;
    PngHeader header_;
    std::vector<ConstByteView> idat_; // views of the IDAT chunks' data
};

} // namespace

bool hasPngSignature(ConstByteView data)
{
    const uint8_t* p = data.ptr(0, 8);
    return p && std::memcmp(p, kPngFileSignature, 8) == 0;
}

bool readPngHeader(ConstByteView data, PngHeader& header, bool useZlib)
{
    if (!hasPngSignature(data))
        return false;
    ChunkWalk walk(data, useZlib);
    if (!walk.run())
        return false;
    int64_t idatBytes = 0;
    for (const ConstByteView& part : walk.idat())
        idatBytes += int64_t(part.size());
    // The caller's header is overwritten even when the check on the next line returns false; the
    // earlier failures leave it untouched.
    header = walk.header();
    return pngDataCanGive(header, idatBytes);
}

PngReadResult readPng(ConstByteView data, DecodedImage& out, const PngReadOptions& options)
{
    out.clear();
    PngReadResult r;
    if (!hasPngSignature(data))
        return r;
    if (options.platformDecoder && options.platformDecoder(data)) {
        r.result = ReadResult::Image;
        r.platformDecoded = true;
        return r;
    }
    ChunkWalk walk(data, options.useZlib);
    // The signature has matched by now, so a failure of the walk or of the decoding is NoImage and
    // no longer NotRecognised.
    r.result = (walk.run() && buildPngImage(walk.header(), walk.idat(), options.useZlib, out, options.allocate)) ? ReadResult::Image
                                                                                               : ReadResult::NoImage;
    return r;
}

} // namespace faunora
