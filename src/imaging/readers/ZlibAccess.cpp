#include "imaging/readers/ZlibAccess.h"

#include <climits>
#include <zlib.h>

namespace faunora::zlibaccess {

bool uncompress(const uint8_t* src, size_t srcSize, uint8_t* dst, size_t dstSize, size_t& produced)
{
    produced = 0;
    if (srcSize > ULONG_MAX || dstSize > ULONG_MAX)
        return false;
    uLongf destLen = uLongf(dstSize);
    uLong srcLen = uLong(srcSize);
    // uncompress2 rejects a null destination even for an empty output; give it a byte to point at.
    Bytef spare = 0;
    const int rc = ::uncompress2(dst ? dst : &spare, &destLen, src ? src : &spare, &srcLen);
    if (rc != Z_OK)
        return false;
    produced = size_t(destLen);
    return true;
}

uint32_t crc32(const uint8_t* data, size_t size)
{
    uLong crc = ::crc32(0L, Z_NULL, 0);
    while (size > 0) {
        const uInt chunk = size > UINT_MAX ? UINT_MAX : uInt(size);
        crc = ::crc32(crc, data, chunk);
        data += chunk;
        size -= chunk;
    }
    return uint32_t(crc);
}

} // namespace faunora::zlibaccess
