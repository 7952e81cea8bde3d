#pragma once
// PNG reader: signature, hand-over to the platform decoder, chunk walk with the CRC rules and the
// IHDR/PLTE/tRNS readers; the pixels are decoded by PngPixels.
#include <functional>

#include "imaging/readers/ByteView.h"
#include "imaging/readers/DecodedImage.h"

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

} // namespace faunora
