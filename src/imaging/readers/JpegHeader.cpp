#include "imaging/readers/JpegHeader.h"

#include "imaging/readers/PixelBudget.h"

#include <algorithm>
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

// The frame's components as scans name them, with their sampling.
struct Frame {
    int count = 0;
    int ids[4] = {};
    int horizontal[4] = {}, vertical[4] = {};
    int maxH = 1, maxV = 1;

    int indexOf(int id) const
    {
        for (int i = 0; i < count; ++i)
            if (ids[i] == id)
                return i;
        return -1;
    }
};

// The frame's size and components. Only Huffman-coded frames read here: baseline, extended, progressive.
bool readFrame(ConstByteView segment, int marker, JpegHeader& h, Frame& f)
{
    if (marker != kBaseline && marker != kExtended && marker != kProgressive)
        return false;
    const int components = segment.u8(5);
    if (components < 1 || components > 4 || !segment.contains(0, 6 + 3 * int64_t(components)))
        return false;
    h.height = segment.u16be(1);
    h.width = segment.u16be(3);
    if (h.width < 1 || h.height < 1)
        return false;
    for (int i = 0; i < components; ++i) {
        const int sampling = segment.u8(6 + 3 * i + 1);
        f.ids[i] = segment.u8(6 + 3 * i);
        f.horizontal[i] = sampling >> 4;
        f.vertical[i] = sampling & 15;
        if (f.horizontal[i] < 1 || f.horizontal[i] > 4 || f.vertical[i] < 1 || f.vertical[i] > 4)
            return false;
        f.maxH = std::max(f.maxH, f.horizontal[i]);
        f.maxV = std::max(f.maxV, f.vertical[i]);
    }
    f.count = components;
    // Each component's 8 x 8 blocks of 64 two-byte coefficients, whole groups of its sampling factors.
    for (int i = 0; i < components; ++i) {
        const int64_t across = ceilDiv(ceilDiv(int64_t(h.width) * f.horizontal[i], f.maxH), 8);
        const int64_t down = ceilDiv(ceilDiv(int64_t(h.height) * f.vertical[i], f.maxV), 8);
        h.coefficientBytes += ceilDiv(across, f.horizontal[i]) * f.horizontal[i] * ceilDiv(down, f.vertical[i]) * f.vertical[i] * 128;
    }
    h.components = components;
    h.blocks = h.coefficientBytes / 128;
    h.progressive = marker == kProgressive;
    return true;
}

// The blocks a scan's decode walks: its one component's blocks, or, interleaved, every MCU's blocks
// of the components it names. -1 when it names a component the frame lacks.
int64_t scanBlocks(ConstByteView scan, const Frame& f, const JpegHeader& h)
{
    const int inScan = scan.u8(0);
    if (inScan < 1 || inScan > f.count || !scan.contains(0, 1 + 2 * int64_t(inScan)))
        return -1;
    int64_t blocks = 0;
    for (int i = 0; i < inScan; ++i) {
        const int c = f.indexOf(scan.u8(1 + 2 * i));
        if (c < 0)
            return -1;
        if (inScan == 1)
            return ceilDiv(ceilDiv(int64_t(h.width) * f.horizontal[c], f.maxH), 8) *
                   ceilDiv(ceilDiv(int64_t(h.height) * f.vertical[c], f.maxV), 8);
        blocks += f.horizontal[c] * f.vertical[c];
    }
    return blocks * ceilDiv(h.width, 8 * f.maxH) * ceilDiv(h.height, 8 * f.maxV);
}

// The visits a scan's decode makes, as its header declares it (see the work rule): its blocks, each
// walked once, or, for a scan that refines a band of AC coefficients, kJpegVisitsPerRefinedBlock plus
// an eighth of the band's coefficients. -1 when the header is short or names a component the frame lacks.
int64_t scanVisits(ConstByteView scan, const Frame& f, const JpegHeader& h)
{
    const int64_t blocks = scanBlocks(scan, f, h);
    const int64_t band = 1 + 2 * int64_t(scan.u8(0)); // Ss, Se, then Ah and Al
    if (blocks < 0 || !scan.contains(band, 3))
        return -1;
    const int first = scan.u8(band), last = scan.u8(band + 1), refined = scan.u8(band + 2) >> 4;
    if (!h.progressive || first == 0 || refined == 0)
        return blocks;
    const int64_t coefficients = std::max(1, std::min(last, 63) - first + 1);
    return blocks * (kJpegVisitsPerRefinedBlock + coefficients / 8);
}

// Charges a marker segment to the header's work.
void countSegment(JpegHeader& h)
{
    ++h.segments;
    h.blockVisits += kJpegVisitsPerSegment;
}

// Where the marker after `pos` is, as the decoder finds it: coded data and anything between
// segments skipped to an 0xFF that is neither a stuffed byte, a fill byte, a restart nor TEM (which
// carry no length and end no scan); the offset of the marker's code, or -1 when the data ends first.
int64_t nextMarker(ConstByteView data, int64_t pos)
{
    while (data.contains(pos, 1)) {
        const auto* ff = static_cast<const uint8_t*>(std::memchr(data.data() + pos, 0xFF, data.size() - size_t(pos)));
        if (!ff)
            return -1;
        pos = ff - data.data() + 1;
        while (data.u8(pos) == 0xFF)
            ++pos;
        if (!data.contains(pos, 1))
            return -1;
        const int code = data.u8(pos);
        if (code != 0x00 && !standsAlone(code))
            return pos;
    }
    return -1;
}

// The file from the first scan's coded data on, as the decoder reads it to its end marker or the
// data's end: each scan counted with the blocks it walks, the segments between skipped by their
// length, the coded data between them counted in bytes. False where the decoder stops with an error
// (a second start or frame, a scan naming a component the frame lacks) or a segment runs past the data.
bool walkScans(ConstByteView data, int64_t pos, const Frame& frame, JpegHeader& h)
{
    for (;;) {
        const int64_t code = nextMarker(data, pos);
        h.codedBytes += (code < 0 ? int64_t(data.size()) : code - 1) - pos;
        if (code < 0)
            return true;
        const int marker = data.u8(code);
        if (marker == kEndOfImage)
            return true;
        if (marker == kStartOfImage || isFrame(marker))
            return false;
        const int64_t length = data.u16be(code + 1);
        if (length < 2 || !data.contains(code + 1, length))
            return false;
        countSegment(h);
        if (marker == kStartOfScan) {
            const int64_t visits = scanVisits(data.slice(code + 3, length - 2), frame, h);
            if (visits < 0)
                return false;
            ++h.scans;
            h.blockVisits += visits;
        }
        pos = code + 1 + length;
    }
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
    Frame frame;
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
        countSegment(out);
        if (marker == kExifSegment && out.orientation == 1) {
            if (const int orientation = exifOrientation(segment))
                out.orientation = orientation;
        } else if (isFrame(marker)) {
            if (frame.count > 0 || !readFrame(segment, marker, out, frame))
                return false;
        } else if (marker == kStartOfScan) {
            const int64_t visits = frame.count > 0 ? scanVisits(segment, frame, out) : -1;
            if (visits < 0)
                return false;
            out.severalScans = out.progressive || segment.u8(0) < out.components;
            out.scanStart = markerAt;
            out.scans = 1;
            // Every block once more, when the coefficients are turned into pixels.
            out.blockVisits += visits + out.blocks;
            return walkScans(data, pos + length, frame, out);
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
    return pictureWithinBounds(header.width, header.height, dataBytes, best) && header.segments <= kJpegMostSegments &&
           header.blockVisits <= kJpegVisitsAllowed + kJpegVisitsPerBlock * header.blocks;
}

} // namespace faunora
