#pragma once
// zlib as the PNG writer uses it: the CRC-32 of chunks and one-call compression at level 9. zlib is
// linked; the library's zlib switch (ImagingSwitches.h) decides whether the writer may use it, so
// that the "no zlib" behaviour (the writer refuses to save) stays reachable.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace faunora::PngZlib {

// True when compression can be used for this save.
bool AttachZlibDeflate();

// CRC-32 of the bytes (the PNG chunk CRC over type and data).
uint32_t ChunkCrc(const uint8_t* data, size_t count);

// Compresses the source into one complete zlib stream (level 9). False on any zlib error.
bool ZlibCompress(const uint8_t* source, size_t sourceLength, std::vector<uint8_t>& destination);

} // namespace faunora::PngZlib
