#pragma once
// Decides whether freshly decoded 32-bit pixels carry no alpha, premultiplied or straight alpha, and
// on request brings them into the surface's form (opaque without alpha, premultiplied otherwise).
#include <cstddef>
#include <cstdint>

#include "imaging/PixelBuffer.h"

namespace faunora {

// Image kinds decided here: plain bitmap, straight alpha, premultiplied alpha.
enum AlphaImageKind { KindPlain = 1, KindStraight = 6, KindPremultiplied = 7 };

struct AlphaVerdict {
    int alphaKind = 0; // AlphaKind
    int imageKind = 0; // AlphaImageKind
};

// Scans bottom row first (the surface's storage order). skipScan: the data is known to have no
// alpha (every alpha byte becomes 255 when correct is set).
AlphaVerdict analyzeAlpha(PixelBuffer& buffer, bool correct, bool skipScan = false);
// Classification only; the pixels are not changed.
AlphaVerdict classifyAlpha(const PixelBuffer& buffer);
// Classification of 32-bit pixels stored blue, green, red, alpha: 'rows' rows of 'width' pixels from
// firstRow on, rowStep bytes apart (negative to walk upwards in memory). Rows are judged in that order.
AlphaVerdict classifyAlphaRows(const uint8_t* firstRow, std::ptrdiff_t rowStep, int rows, int width);

} // namespace faunora
