#pragma once
// The readers' access to zlib. zlib is linked; whether a reader may use it is the caller's choice
// (the library's switch says whether zlib counts as present), so these calls take no decision.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "imaging/readers/ByteView.h"

namespace faunora::zlibaccess {

// zlib's uncompress into dst[0..dstSize): true exactly when zlib answers Z_OK; produced is the byte
// count written.
bool uncompress(const uint8_t* src, size_t srcSize, uint8_t* dst, size_t dstSize, size_t& produced);

// CRC-32 (zlib's polynomial, initial value 0) of the bytes.
uint32_t crc32(const uint8_t* data, size_t size);

// zlib's inflate over a whole zlib stream, read out piece by piece. Any refusal by zlib, and data
// that ends early, make finish() false.
class InflateStream {
public:
    // The stream's bytes may come in several parts (the data of consecutive PNG chunks).
    explicit InflateStream(const std::vector<ConstByteView>& parts);
    ~InflateStream();
    InflateStream(const InflateStream&) = delete;
    InflateStream& operator=(const InflateStream&) = delete;

    // Up to n bytes of output into dst; 0 once the stream has ended or zlib refused it (finish()
    // tells which).
    size_t readSome(uint8_t* dst, size_t n);
    // True when the stream ends here: no further output, checksum verified.
    bool finish();

private:
    bool nextPart();

    struct State;
    State* state_;
};

} // namespace faunora::zlibaccess
