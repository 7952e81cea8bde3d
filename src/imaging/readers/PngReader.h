#pragma once
// PNG reader: signature, hand-over to the platform decoder, chunk walk with the CRC rules and the
// IHDR/PLTE/tRNS readers; the pixels are decoded by PngPixels.
#include <functional>

#include "imaging/readers/ByteView.h"
#include "imaging/readers/DecodedImage.h"
#include "imaging/readers/PngPixels.h"

namespace faunora {

struct PngReadOptions {
    // zlib counts as present: CRCs of IHDR, PLTE, tRNS and IDAT are compared and zlib inflates first.
    bool useZlib = true;
    // The platform imaging service, offered the whole data first; true when it decoded the image
    // (into the caller's surface, not into the DecodedImage).
    std::function<bool(ConstByteView)> platformDecoder;
    // Where to decode the pixels (see PixelAllocator); empty: into the DecodedImage.
    PixelAllocator allocate;
};

bool hasPngSignature(ConstByteView data);

// NotRecognised: no signature. PlatformDecoded is reported as Image with an empty DecodedImage and
// platformDecoded set. NoImage: PNG data from which no image could be made.
struct PngReadResult {
    ReadResult result = ReadResult::NotRecognised;
    bool platformDecoded = false;
};

PngReadResult readPng(ConstByteView data, DecodedImage& out, const PngReadOptions& options);

// The chunks of PNG data walked and checked as readPng checks them before it decodes (the chunks and
// their CRCs, the pixel rule, what the image data can give), decoding nothing: false for data readPng
// refuses before any pixel memory is taken.
bool readPngHeader(ConstByteView data, PngHeader& header, bool useZlib = true);

} // namespace faunora
