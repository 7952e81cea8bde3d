#pragma once
// The readers' access to zlib. zlib is linked; whether a reader may use it is the caller's choice
// (the library's switch says whether zlib counts as present), so these calls take no decision.
#include <cstddef>
#include <cstdint>

namespace faunora::zlibaccess {

// zlib's uncompress into dst[0..dstSize): true exactly when zlib answers Z_OK; produced is the byte
// count written.
bool uncompress(const uint8_t* src, size_t srcSize, uint8_t* dst, size_t dstSize, size_t& produced);

// CRC-32 (zlib's polynomial, initial value 0) of the bytes.
uint32_t crc32(const uint8_t* data, size_t size);

} // namespace faunora::zlibaccess
