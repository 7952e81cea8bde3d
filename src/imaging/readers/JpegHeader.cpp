#include "imaging/readers/JpegHeader.h"

#include "imaging/readers/PixelBudget.h"

#include <algorithm>
#include <cstring>

namespace faunora {

namespace {

constexpr int kStartOfImage = 0xD8, kEndOfImage = 0xD9, kStartOfScan = 0xDA;
constexpr int kBaseline = 0xC0, kExtended = 0xC1, kProgressive = 0xC2;
constexpr int kExifSegment = 0xE1;
constexpr int kRestartInterval = 0xDD;

// Start-of-frame markers of every coding; C4 (Huffman tables), C8 and CC (arithmetic conditioning)
// share the range.
bool isFrame(int marker) { return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC; }
// TEM and the restart markers carry no length.
bool standsAlone(int marker) { return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7); }

int64_t ceilDiv(int64_t a, int64_t b) { return (a + b - 1) / b; }

// The frame's components as scans name them, with their sampling, and the restart interval the
// decoder keeps to as the last DRI segment set it.
struct Frame {
    int count = 0;
    int ids[4] = {};
    int horizontal[4] = {}, vertical[4] = {};
    int maxH = 1, maxV = 1;
    int restartInterval = 0; // MCUs between restarts; 0 for none

    int indexOf(int id) const
    {
        for (int i = 0; i < count; ++i)
            if (ids[i] == id)
                return i;
        return -1;
    }
};

// The blocks of one component, as a scan of it alone covers them.
int64_t componentBlocks(const Frame& f, const JpegHeader& h, int c)
{
    return ceilDiv(ceilDiv(int64_t(h.width) * f.horizontal[c], f.maxH), 8) * ceilDiv(ceilDiv(int64_t(h.height) * f.vertical[c], f.maxV), 8);
}

// The MCUs of a scan that interleaves components.
int64_t interleavedUnits(const Frame& f, const JpegHeader& h) { return ceilDiv(h.width, 8 * f.maxH) * ceilDiv(h.height, 8 * f.maxV); }

// The visits a scan's decode makes over `blocks` blocks (see the work rule): a DC scan, or a
// sequential one, writes each block (of one component, or several blocks of an interleaved MCU); a
// DC refinement reads a bit a block; an AC first scan steps over a block at an end-of-band run; an AC
// refinement reads every coefficient of its band in every block.
int64_t scanWork(int64_t blocks, bool interleaved, bool progressive, int first, int last, int refined)
{
    if (!progressive || first == 0) {
        if (progressive && refined > 0)
            return blocks * kJpegVisitsRefinedDc;
        return blocks * (interleaved ? kJpegVisitsDcInterleaved : kJpegVisitsDc);
    }
    if (refined == 0)
        return blocks * kJpegVisitsFirstAc;
    const int64_t band = std::max(1, std::min(last, 63) - first + 1);
    return blocks * kJpegVisitsRefinedAc + blocks * band / 8;
}

// What libjpeg's default progressive script over the same frame declares (its scans, and the kept
// coefficients made into pixels), its AC first scans giving every block a coefficient as a photo's
// do: the DC of every component in one scan, then refined; for a colour picture of three components,
// the first one's AC in bands 1-5 and 6-63 refined twice over 1-63 and the other two's over 1-63
// refined once (ten scans); for any other, each component's AC as the first's (six scans for grey).
int64_t ordinaryWork(const Frame& f, const JpegHeader& h)
{
    const bool interleaved = f.count > 1;
    int64_t dcBlocks = componentBlocks(f, h, 0);
    if (interleaved) {
        dcBlocks = 0;
        for (int c = 0; c < f.count; ++c)
            dcBlocks += int64_t(f.horizontal[c]) * f.vertical[c];
        dcBlocks *= interleavedUnits(f, h);
    }
    int64_t work = scanWork(dcBlocks, interleaved, true, 0, 0, 0) + scanWork(dcBlocks, interleaved, true, 0, 0, 1);
    for (int c = 0; c < f.count; ++c) {
        const int64_t b = componentBlocks(f, h, c);
        const int64_t first = scanWork(b, false, true, 1, 63, 0) + b * kJpegVisitsWrittenAc;
        const int64_t refined = scanWork(b, false, true, 1, 63, 1);
        work += f.count == 3 && c > 0 ? first + refined : 2 * first + 2 * refined;
    }
    return work + h.blocks * kJpegVisitsKeptOutput;
}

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
    h.ordinaryVisits = ordinaryWork(f, h);
    return true;
}

// What a scan's header declares: the visits its decode makes (see the work rule), and the blocks its
// data may give a coefficient beyond what its kind is charged for (an AC first scan's blocks, each
// written only if its data says so); -1 visits when the header is short or names a component the
// frame lacks.
struct ScanCharge {
    int64_t visits = -1;
    int64_t writable = 0;
};

// A scan's blocks at its kind's weight (a scan of one component its blocks, an interleaved one its
// MCUs' blocks), or, for the one scan of a picture decoded in one pass, at that pass's; and each
// restart the decoder makes in it.
ScanCharge scanCharge(ConstByteView scan, const Frame& f, const JpegHeader& h, bool onePass = false)
{
    const int inScan = scan.u8(0);
    const int64_t band = 1 + 2 * int64_t(inScan); // Ss, Se, then Ah and Al
    if (inScan < 1 || inScan > f.count || !scan.contains(band, 3))
        return {};
    int64_t unitBlocks = 0;
    int component = -1;
    for (int i = 0; i < inScan; ++i) {
        component = f.indexOf(scan.u8(1 + 2 * i));
        if (component < 0)
            return {};
        unitBlocks += int64_t(f.horizontal[component]) * f.vertical[component];
    }
    const int64_t units = inScan == 1 ? componentBlocks(f, h, component) : interleavedUnits(f, h);
    const int64_t blocks = inScan == 1 ? units : units * unitBlocks;
    const int64_t restarts = f.restartInterval > 0 ? ceilDiv(units, f.restartInterval) : 0;
    const int first = scan.u8(band), refined = scan.u8(band + 2) >> 4;
    const int64_t work = onePass ? blocks * kJpegVisitsOnePass
                                 : scanWork(blocks, inScan > 1, h.progressive, first, scan.u8(band + 1), refined);
    return {work + restarts * kJpegVisitsPerRestart, !onePass && h.progressive && first > 0 && refined == 0 ? blocks : 0};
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
// data's end: each scan charged as its header declares, and the blocks its data can give a
// coefficient (`writable` of them, for the scan whose data comes next) as written; the segments
// between skipped by their length, the coded data between them counted in bytes. False where the
// decoder stops with an error (a second start or frame, a scan naming a component the frame lacks) or
// a segment runs past the data.
bool walkScans(ConstByteView data, int64_t pos, Frame& frame, JpegHeader& h, int64_t writable)
{
    for (;;) {
        const int64_t code = nextMarker(data, pos);
        const int64_t bytes = (code < 0 ? int64_t(data.size()) : code - 1) - pos;
        h.codedBytes += bytes;
        h.blockVisits += std::min(writable, bytes * kJpegBlocksWrittenPerByte) * kJpegVisitsWrittenAc;
        writable = 0;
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
        if (marker == kRestartInterval)
            frame.restartInterval = data.u16be(code + 3);
        if (marker == kStartOfScan) {
            const ScanCharge scan = scanCharge(data.slice(code + 3, length - 2), frame, h);
            if (scan.visits < 0)
                return false;
            ++h.scans;
            h.blockVisits += scan.visits;
            writable = scan.writable;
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
        if (marker == kRestartInterval) {
            frame.restartInterval = segment.u16be(0);
        } else if (marker == kExifSegment && out.orientation == 1) {
            if (const int orientation = exifOrientation(segment))
                out.orientation = orientation;
        } else if (isFrame(marker)) {
            if (frame.count > 0 || !readFrame(segment, marker, out, frame))
                return false;
        } else if (marker == kStartOfScan) {
            out.severalScans = out.progressive || segment.u8(0) < out.components;
            const ScanCharge scan = frame.count > 0 ? scanCharge(segment, frame, out, !out.severalScans) : ScanCharge();
            if (scan.visits < 0)
                return false;
            out.scanStart = markerAt;
            out.scans = 1;
            // Every block once more when several scans kept its coefficients: made into pixels after the last.
            out.blockVisits += scan.visits + (out.severalScans ? out.blocks * kJpegVisitsKeptOutput : 0);
            return walkScans(data, pos + length, frame, out, scan.writable);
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
           header.blockVisits <= kJpegOrdinaryFactor * header.ordinaryVisits + kJpegVisitsAllowed;
}

} // namespace faunora
