#pragma once
// What a JPEG file says of itself before any pixel is decoded: its size, its components, how its
// scans are coded and which way up it is shown, read from the markers up to the first scan, and the
// work its decode takes, from every scan's marker to the end of the picture. The pictures Qt decodes
// for us are held to the pixel rule (PixelBudget.h) and to the work rule below with it, since Qt's
// decoder makes up whatever data is missing.
#include <cstdint>

#include "imaging/readers/ByteView.h"

namespace faunora {

struct JpegHeader {
    int width = 0;
    int height = 0;
    int components = 0;
    bool progressive = false;
    bool severalScans = false;    // the first scan holds only some components: the decoder keeps them all
    int64_t coefficientBytes = 0; // what a decoder that keeps the whole picture's coefficients holds
    int64_t scanStart = 0;        // offset of the first scan's marker: the coded data follows
    int scans = 0;                // every scan up to the end marker
    int64_t codedBytes = 0;       // the scans' coded data, in bytes
    int64_t blockVisits = 0;      // the decode's work: each scan's blocks, and every block once more for its pixels
    // How the stored picture lies against the scene, as its EXIF data says (1 to 8; 1 when it says
    // nothing): 2 to 4 mirrored or upside down, 5 to 8 on its side (a phone held upright stores 6).
    int orientation = 1;

    bool sideways() const { return orientation >= 5; }
    // The size the picture is shown at, upright: what anything that lays out a box for it asks.
    int uprightWidth() const { return sideways() ? height : width; }
    int uprightHeight() const { return sideways() ? width : height; }
};

// The work rule. Qt's decoder walks every 8 x 8 block a scan covers, once for each scan, whatever the
// scan holds (an empty one, or a run of 32767 blocks ended in 15 bits, costs the walk all the same),
// and keeps a progressive picture's coefficients until the last scan; a picture's decode work is
// therefore counted in block visits: each scan's blocks (its component's, or each MCU's blocks of the
// components it interleaves) and every block once more to make its pixels. A picture may visit at
// most kJpegVisitsPerCodedByte blocks for each byte of its scans' coded data, plus kJpegVisitsAllowed:
// its decode work is proportional to its bytes, as a real photo's is. Every first DC scan spends at
// least a bit on each block, so even a flat picture of up to 15 scans a component keeps it (libjpeg's
// progressive script has 10 scans, 6 for grey: a flat white 8000 x 6000 photo makes 25 visits a coded
// byte, a flat grey one 28, a 12 MP photo about one); 500 empty scans of an 8192 x 8191 picture in
// 62 kB make about 9,200.
constexpr int64_t kJpegVisitsPerCodedByte = 128;
constexpr int64_t kJpegVisitsAllowed = int64_t(1) << 20;

// The header of the file's frame, and the scans walked to the end marker (or the end of the data);
// false when the data is not a JPEG read here: no start marker, a marker segment that runs past the
// data or bytes where a marker should be before the first scan, a frame coded arithmetically,
// losslessly or hierarchically, a height given only after the data, no scan, a scan naming a
// component the frame lacks, or a second start or frame after the first scan.
bool readJpegHeader(ConstByteView data, JpegHeader& out);

// True when the picture keeps the pixel rule and the work rule: its pixels within the cap, no more than
// `dataBytes` bytes from its first scan on can give at the best ratio of its coding (a baseline scan
// spends at least two bits on every 8 x 8 block it covers; progressive scans may skip 32767 blocks in
// 15 bits), for a decoder that keeps the coefficients of the whole picture no more of them than the
// cap's pixel memory, and its block visits within the work rule.
bool jpegWithinBounds(const JpegHeader& header, int64_t dataBytes);

} // namespace faunora
