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
    // weight and its restarts, each marker segment, and every block once more for its pixels.
    int64_t blockVisits = 0;
    // What libjpeg's default progressive script over the same frame declares, its AC first scans
    // writing every block as a photo's do: the work of an ordinary encoder's picture of these pixels
    // and this sampling.
    int64_t ordinaryVisits = 0;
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
// is therefore counted from what it declares before any pixel is made, each scan charged what it
// costs the decoder for each block it covers at the least data the scan can hold, in block visits:
// about 5 ns of an optimised build, an AC first scan's step over a block at an end-of-band run.
// Measured on Qt's decoder at a tile's size, where the scans dominate, over a picture whose
// coefficients pass every cache (bench_imaging_jpeg_scans; the figures in docs/architecture.md):
//   an AC first scan                     kJpegVisitsFirstAc a block (it steps over the block at an
//                                        end-of-band run), and kJpegVisitsWrittenAc more for each block
//                                        its data gives a coefficient (it writes the block): as many as
//                                        its data can, kJpegBlocksWrittenPerByte a byte (a one-bit code
//                                        and the coefficient's bit), no more than its blocks;
//   an AC refinement                     kJpegVisitsRefinedAc plus an eighth of its band a block (it
//                                        reads the block, and every coefficient of the band in it);
//   a DC first scan or a sequential one  kJpegVisitsDc a block of one component, kJpegVisitsDcInterleaved
//                                        of an interleaved MCU (it writes the block);
//   a DC refinement                      kJpegVisitsRefinedDc a block (a bit a block);
//   a restart                            kJpegVisitsPerRestart (one every restart interval of MCUs,
//                                        whether the data holds its marker or not);
//   a marker segment                     kJpegVisitsPerSegment (a scan's start and its tables; comments,
//                                        which Qt's decoder keeps in a list it walks to its end for each new one);
//   the pixels                           every block once more, kJpegVisitsKeptOutput, when several scans
//                                        kept its coefficients (their memory cleared, read back, smoothed);
//   a picture of one scan                kJpegVisitsOnePass a block for that scan and its pixels: the
//                                        decoder makes each block's pixels as it decodes it.
// What the scans' bytes hold earns nothing: padding costs the decoder nothing, and an empty scan
// costs it a whole walk (its data is charged apart, DecodeWork.h).
//
// A picture may declare kJpegOrdinaryFactor times what libjpeg's default progressive script (ten scans
// for colour, six for grey) declares over the same frame, its AC first scans writing every block as a
// photo's do, plus kJpegVisitsAllowed (about 5 ms, for small pictures' segments): no more than a few
// times what an ordinary encoder's picture of its pixels costs, whatever it shows. Photos take at most
// that once (baseline ones a twentieth), flat pages coded by jpegtran with 20 scans a component 1.7 to
// 1.9 times, a grey A4 page of 32 scans 2.4, a detailed photo of 32 scans 2.8; a DC scan then 250
// empty AC first scans a component takes 5.1, 62 refinements of single coefficients a component 7.6,
// 23 full refinements 4.8: refused. A file of more than kJpegMostSegments marker segments, which no
// encoder writes, is refused too.
constexpr int64_t kJpegVisitsFirstAc = 1;
constexpr int64_t kJpegVisitsWrittenAc = 8;
constexpr int64_t kJpegBlocksWrittenPerByte = 4;
constexpr int64_t kJpegVisitsRefinedAc = 6;
constexpr int64_t kJpegVisitsDc = 8;
constexpr int64_t kJpegVisitsDcInterleaved = 4;
constexpr int64_t kJpegVisitsRefinedDc = 2;
constexpr int64_t kJpegVisitsPerRestart = 3;
constexpr int64_t kJpegVisitsPerSegment = 200;
constexpr int64_t kJpegVisitsKeptOutput = 16;
constexpr int64_t kJpegVisitsOnePass = 3;
constexpr int64_t kJpegOrdinaryFactor = 4;
constexpr int64_t kJpegVisitsAllowed = int64_t(1) << 20;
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
