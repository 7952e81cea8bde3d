// The own inflater on arbitrary data, checked against zlib: whatever zlib decodes into an output
// of the same size, the inflater decodes to the same bytes, into a block or handed on in pieces.
#include "imaging/readers/Inflate.h"

#include <cstdlib>
#include <cstring>
#include <vector>
#include <zlib.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    // The first two bytes choose the output size.
    const size_t outSize = size_t(data[0]) << 8 | data[1];
    const faunora::ConstByteView input(data + 2, size - 2);
    std::vector<uint8_t> ours(outSize), theirs(outSize);
    const faunora::InflateOutcome r = faunora::inflateZlibStream(input, ours.data(), ours.size());
    if (r.produced > outSize)
        abort();
    // Handed on piece by piece, the same bytes and the same verdict.
    std::vector<uint8_t> streamed;
    const faunora::InflateOutcome s = faunora::inflateZlibStream(input, outSize, [&](const uint8_t* bytes, size_t count) {
        streamed.insert(streamed.end(), bytes, bytes + count);
        return true;
    });
    if (s.ok != r.ok || (r.ok && (streamed.size() != r.produced ||
                                  (r.produced > 0 && std::memcmp(streamed.data(), ours.data(), r.produced) != 0))))
        abort();
    uLongf produced = uLongf(outSize);
    Bytef spare = 0;
    if (uncompress(outSize ? theirs.data() : &spare, &produced, input.data() ? input.data() : &spare, uLong(input.size())) == Z_OK) {
        if (!r.ok || r.produced != produced || std::memcmp(ours.data(), theirs.data(), produced) != 0)
            abort();
    }
    return 0;
}
