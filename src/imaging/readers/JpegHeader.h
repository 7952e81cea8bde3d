#pragma once
// What a JPEG file says of itself before any pixel is decoded: its size, its components, how its
// scans are coded and which way up it is shown, read from the markers up to the first scan. The
// pictures Qt decodes for us are held to the pixel rule (PixelBudget.h) with it, since Qt's decoder
// makes up whatever data is missing.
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
    // How the stored picture lies against the scene, as its EXIF data says (1 to 8; 1 when it says
    // nothing): 2 to 4 mirrored or upside down, 5 to 8 on its side (a phone held upright stores 6).
    int orientation = 1;

    bool sideways() const { return orientation >= 5; }
    // The size the picture is shown at, upright: what anything that lays out a box for it asks.
    int uprightWidth() const { return sideways() ? height : width; }
    int uprightHeight() const { return sideways() ? width : height; }
};

// The header of the file's frame; false when the data is not a JPEG read here: no start marker, a
// marker segment that runs past the data or bytes where a marker should be, a frame coded
// arithmetically, losslessly or hierarchically, a height given only after the data, or no scan.
bool readJpegHeader(ConstByteView data, JpegHeader& out);

// True when the picture keeps the pixel rule: its pixels within the cap, no more than `dataBytes`
// bytes from its first scan on can give at the best ratio of its coding (a baseline scan spends at
// least two bits on every 8 x 8 block it covers; progressive scans may skip 32767 blocks in 15 bits),
// and, for a decoder that keeps the coefficients of the whole picture, no more of them than the
// cap's pixel memory.
bool jpegWithinBounds(const JpegHeader& header, int64_t dataBytes);

} // namespace faunora
