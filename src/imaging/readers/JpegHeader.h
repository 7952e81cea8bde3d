#pragma once
// What a JPEG file says of itself before any pixel is decoded: its size, its components, how its
// scans are coded and which way up it is shown, read from the markers up to the first scan, and the
// work its decode takes, from what every scan and marker segment declares up to the end marker. The
// pictures Qt decodes for us are held to the pixel rule (PixelBudget.h) and to the work rule below
// with it, since Qt's decoder makes up whatever data is missing.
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
    int segments = 0;             // every marker segment (each with its length) up to the end marker
    int64_t blocks = 0;           // the picture's 8 x 8 blocks, of every component
    int64_t codedBytes = 0;       // the scans' coded data, in bytes
    // The decode's work as the file declares it, in block visits: each scan's blocks at its kind's
    // weight, each marker segment, and every block once more for its pixels.
    int64_t blockVisits = 0;
    // How the stored picture lies against the scene, as its EXIF data says (1 to 8; 1 when it says
    // nothing): 2 to 4 mirrored or upside down, 5 to 8 on its side (a phone held upright stores 6).
    int orientation = 1;

    bool sideways() const { return orientation >= 5; }
    // The size the picture is shown at, upright: what anything that lays out a box for it asks.
    int uprightWidth() const { return sideways() ? height : width; }
    int uprightHeight() const { return sideways() ? width : height; }
};

// The work rule. Qt's decoder walks every 8 x 8 block a scan covers, once for each scan, whatever
// the scan holds (an empty one, or a run of 32767 blocks ended in 15 bits, costs the walk all the
// same), and keeps a progressive picture's coefficients until the last scan. A picture's decode work
// is therefore counted in block visits from what it declares before any pixel is made: each scan's
// blocks (its component's, or each MCU's blocks of the components it interleaves) once, or, for a
// scan that refines a band of AC coefficients, kJpegVisitsPerRefinedBlock times plus an eighth of the
// band's coefficients (the decoder goes over the band of every block, nothing or not: measured, from
// about two plain walks for a band of one coefficient to six for all 63, more on a large picture whose
// coefficients pass the processor's cache); each marker
// segment kJpegVisitsPerSegment (a scan's start and its tables; comments and the like, which Qt's
// decoder keeps in a list it walks to its end for each new one); and every block once more to make
// its pixels. What the scans' bytes hold earns nothing: padding costs the decoder nothing, and an
// empty scan costs it a whole walk.
//
// A picture may take kJpegVisitsPerBlock visits for each of its blocks, plus kJpegVisitsAllowed: what
// a picture of its pixels takes from any ordinary encoder, whatever it shows. libjpeg's progressive
// script takes 20 to 25 a block, and every scan script of up to 32 scans a component keeps the rule
// (a component's refinements cover at most 13 x 63 coefficients together, so 31 of them take at most
// 4 x 31 + 819 / 8 = 226), so a flat page of many scans reads; 430 empty refinements of single
// coefficients take 1,720 and are refused. A file of more than kJpegMostSegments marker segments,
// which no encoder writes, is refused too.
constexpr int64_t kJpegVisitsPerBlock = 256;
constexpr int64_t kJpegVisitsAllowed = int64_t(1) << 20;
constexpr int64_t kJpegVisitsPerRefinedBlock = 4;
constexpr int64_t kJpegVisitsPerSegment = 128;
constexpr int kJpegMostSegments = 1024;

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
// cap's pixel memory, its marker segments no more than kJpegMostSegments and its block visits within
// the work rule.
bool jpegWithinBounds(const JpegHeader& header, int64_t dataBytes);

} // namespace faunora
