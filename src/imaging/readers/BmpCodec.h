#pragma once
// Windows bitmap (BMP/DIB) reader and writer. 32-bit uncompressed bitmaps keep their alpha; every
// other kind (1, 4, 8, 16, 24 bits, bit fields, RLE4, RLE8) is decoded opaque. The colour decoding
// of a DIB is shared with the icon reader.
#include <cstdint>
#include <vector>

#include "imaging/readers/ByteView.h"
#include "imaging/readers/DecodedImage.h"

namespace faunora {

// The colour part of a device-independent bitmap.
struct DibLayout {
    int width = 0;
    int height = 0;          // rows, positive
    bool topDown = false;    // first stored row is the image's top row
    int bitCount = 0;
    uint32_t compression = 0; // 0 plain, 1 RLE8, 2 RLE4, 3 bit fields
    ConstByteView palette;    // 4-byte entries blue, green, red, unused
    int64_t paletteEntries = 0;
    uint32_t masks[3] = {0, 0, 0}; // red, green, blue (bit fields)
    ConstByteView bits;       // the pixel data (rows padded to 4 bytes)
};

// Bytes per row padded to 4: ((bits x width + 31) with the low five bits cleared) / 8; 64-bit.
int64_t alignedScanWidth(int bitsPerPixel, int64_t width);

// True when `dataBytes` bytes of pixel data can give a width x height bitmap of that compression:
// every row of plain pixels (bit fields among them), or RLE8 and RLE4 data (1, 2) at their best ratio.
bool dibDataCanGive(int64_t width, int64_t height, int bitCount, uint32_t compression, int64_t dataBytes);

// Decodes the colours into out (top row first, straight colours). 32-bit plain pixels keep their
// alpha byte; every other kind gets alpha 255. Palette indexes outside the palette give black.
// False when the data is too short, the kind is not supported or the picture is beyond the bounds of
// PixelBudget.h (checked before the pixels are allocated).
bool decodeDib(const DibLayout& dib, PixelBuffer& out);

// BMP reader. NotRecognised: not "BM", a refused header, or data that cannot be decoded.
ReadResult readBmp(ConstByteView data, DecodedImage& out);

// BMP writer: an opaque image as 24 bits; one with transparency as 24 bits over fillColor
// (0x00BBGGRR) or, with keep32, as its own 32-bit premultiplied pixels. False for an empty image.
bool encodeBmp(const PixelBuffer& premultiplied, bool keep32, uint32_t fillColor, std::vector<uint8_t>& out);

} // namespace faunora
