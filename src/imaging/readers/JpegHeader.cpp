#include "imaging/readers/JpegHeader.h"

#include "imaging/readers/PixelBudget.h"

#include <cstring>

namespace faunora {

namespace {

constexpr int kStartOfImage = 0xD8, kEndOfImage = 0xD9, kStartOfScan = 0xDA;
constexpr int kBaseline = 0xC0, kExtended = 0xC1, kProgressive = 0xC2;
constexpr int kExifSegment = 0xE1;

// Start-of-frame markers of every coding; C4 (Huffman tables), C8 and CC (arithmetic conditioning)
// share the range.
bool isFrame(int marker) { return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC; }
// TEM and the restart markers carry no length.
bool standsAlone(int marker) { return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7); }

int64_t ceilDiv(int64_t a, int64_t b) { return (a + b - 1) / b; }

// The frame's size and components. Only Huffman-coded frames read here: baseline, extended, progressive.
bool readFrame(ConstByteView frame, int marker, JpegHeader& h)
{
    if (marker != kBaseline && marker != kExtended && marker != kProgressive)
        return false;
    const int components = frame.u8(5);
    if (components < 1 || components > 4 || !frame.contains(0, 6 + 3 * int64_t(components)))
        return false;
    h.height = frame.u16be(1);
    h.width = frame.u16be(3);
    if (h.width < 1 || h.height < 1)
        return false;
    int horizontal[4], vertical[4], maxH = 1, maxV = 1;
    for (int i = 0; i < components; ++i) {
        const int sampling = frame.u8(6 + 3 * i + 1);
        horizontal[i] = sampling >> 4;
        vertical[i] = sampling & 15;
        if (horizontal[i] < 1 || horizontal[i] > 4 || vertical[i] < 1 || vertical[i] > 4)
            return false;
        maxH = horizontal[i] > maxH ? horizontal[i] : maxH;
        maxV = vertical[i] > maxV ? vertical[i] : maxV;
    }
    // Each component's 8 x 8 blocks of 64 two-byte coefficients, whole groups of its sampling factors.
    for (int i = 0; i < components; ++i) {
        const int64_t across = ceilDiv(ceilDiv(int64_t(h.width) * horizontal[i], maxH), 8);
        const int64_t down = ceilDiv(ceilDiv(int64_t(h.height) * vertical[i], maxV), 8);
        h.coefficientBytes += ceilDiv(across, horizontal[i]) * horizontal[i] * ceilDiv(down, vertical[i]) * vertical[i] * 128;
    }
    h.components = components;
    h.progressive = marker == kProgressive;
    return true;
}

// The orientation an APP1 segment's EXIF data gives (its first directory's tag 0x112, a short of 1
// to 8), or 0 when the segment holds none.
int exifOrientation(ConstByteView segment)
{
    const uint8_t* id = segment.ptr(0, 6);
    if (!id || std::memcmp(id, "Exif\0\0", 6) != 0)
        return 0;
    const ConstByteView tiff = segment.from(6);
    const bool little = tiff.u16be(0) == 0x4949; // "II", else "MM"
    if (!little && tiff.u16be(0) != 0x4D4D)
        return 0;
    const auto u16 = [&](int64_t at) { return little ? tiff.u16le(at) : tiff.u16be(at); };
    const int64_t directory = little ? tiff.u32le(4) : tiff.u32be(4);
    if (u16(2) != 42)
        return 0;
    for (int i = 0, entries = u16(directory); i < entries; ++i) {
        const int64_t entry = directory + 2 + 12 * int64_t(i);
        if (!tiff.contains(entry, 12))
            return 0;
        if (u16(entry) == 0x112) {
            const int value = u16(entry + 8);
            return u16(entry + 2) == 3 && value >= 1 && value <= 8 ? value : 0;
        }
    }
    return 0;
}

} // namespace

bool readJpegHeader(ConstByteView data, JpegHeader& out)
{
    out = JpegHeader();
    if (data.u8(0) != 0xFF || data.u8(1) != kStartOfImage)
        return false;
    bool haveFrame = false;
    for (int64_t pos = 2;;) {
        if (!data.contains(pos, 2) || data.u8(pos) != 0xFF)
            return false;
        const int64_t markerAt = pos;
        while (data.contains(pos + 1, 1) && data.u8(pos + 1) == 0xFF) // fill bytes before a marker
            ++pos;
        if (!data.contains(pos + 1, 1))
            return false;
        const int marker = data.u8(pos + 1);
        pos += 2;
        if (standsAlone(marker))
            continue;
        if (marker == 0x00 || marker == kStartOfImage || marker == kEndOfImage)
            return false;
        const int64_t length = data.u16be(pos);
        if (length < 2 || !data.contains(pos, length))
            return false;
        const ConstByteView segment = data.slice(pos + 2, length - 2);
        if (marker == kExifSegment && out.orientation == 1) {
            if (const int orientation = exifOrientation(segment))
                out.orientation = orientation;
        } else if (isFrame(marker)) {
            if (haveFrame || !readFrame(segment, marker, out))
                return false;
            haveFrame = true;
        } else if (marker == kStartOfScan) {
            const int inScan = segment.u8(0);
            if (!haveFrame || inScan < 1 || inScan > out.components)
                return false;
            out.severalScans = out.progressive || inScan < out.components;
            out.scanStart = markerAt;
            return true;
        }
        pos += length;
    }
}

bool jpegWithinBounds(const JpegHeader& header, int64_t dataBytes)
{
    // A decoder that reads several scans keeps every coefficient of the picture until the last one.
    if (header.severalScans && header.coefficientBytes > kMaxImagePixels * 4)
        return false;
    // The fewest bits a scan can spend: two per block (a DC and an end-of-block code) in one scan of
    // every component; the same for a scan of only the smallest component (1/16 of the blocks); an
    // end-of-block run of 32767 blocks in 15 bits in a progressive scan of it.
    const BestRatio best = header.progressive ? BestRatio{int64_t(64) * 16 * 32767, 15}
                           : header.severalScans ? BestRatio{64 * 16, 2}
                                                 : BestRatio{64, 2};
    return pictureWithinBounds(header.width, header.height, dataBytes, best);
}

} // namespace faunora
