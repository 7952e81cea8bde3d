#include "imaging/writers/PngZlib.h"

#include "imaging/ImagingSwitches.h"

#include <algorithm>
#include <zlib.h>

namespace faunora::PngZlib {

bool AttachZlibDeflate()
{
    return zlibAvailable();
}

uint32_t ChunkCrc(const uint8_t* data, size_t count)
{
    uLong crc = crc32(0L, Z_NULL, 0);
    while (count > 0) {
        uInt piece = uInt(std::min<size_t>(count, 1u << 30));
        crc = crc32(crc, data, piece);
        data += piece;
        count -= piece;
    }
    return uint32_t(crc);
}

bool ZlibCompress(const uint8_t* source, size_t sourceLength, std::vector<uint8_t>& destination)
{
    if (!zlibAvailable())
        return false;
    uLongf capacity = compressBound(uLong(sourceLength));
    destination.resize(capacity);
    if (compress2(destination.data(), &capacity, source, uLong(sourceLength), 9) != Z_OK) {
        destination.clear();
        return false;
    }
    destination.resize(capacity);
    return true;
}

} // namespace faunora::PngZlib
