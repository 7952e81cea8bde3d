#pragma once
// The library's own DEFLATE decoder for PNG image data, used when zlib is not available or refuses
// the data. It reads a zlib stream (the two header bytes are skipped unread and the Adler-32 value is
// not checked) into an output block of a size known in advance, or piece by piece.
#include <cstddef>
#include <cstdint>
#include <functional>

#include "imaging/readers/ByteView.h"

namespace faunora {

struct InflateOutcome {
    bool ok = false;      // the final block ended without a fault
    size_t produced = 0;  // bytes written to the output
};

// The input ends at input.size(): running out of data before the final block ends is a failure.
// Writing past outSize, a distance before the start of the output, block type 3, bad stored-block
// lengths and malformed code tables are failures too.
InflateOutcome inflateZlibStream(ConstByteView input, uint8_t* out, size_t outSize);

// Takes each piece of the output as it is made; false stops the inflate (a failure).
using InflateSink = std::function<bool(const uint8_t* bytes, size_t count)>;
// The same read handed to `sink` piece by piece, at most `limit` bytes in all, so that only the last
// 32 KiB (the reach of a back-reference) and the piece being made are held, whatever the output's size.
InflateOutcome inflateZlibStream(ConstByteView input, size_t limit, const InflateSink& sink);

} // namespace faunora
