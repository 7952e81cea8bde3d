#pragma once
// The bytes of a PNG file as they are built: signature, then chunks framed as length (big-endian,
// data only), type, data and the CRC-32 of type and data.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace faunora {

class PngChunkStream {
public:
    void writeSignature();
    void writeChunk(std::string_view type, const uint8_t* data, size_t length);
    void writeChunk(std::string_view type, const std::vector<uint8_t>& data)
    {
        writeChunk(type, data.data(), data.size());
    }
    const std::vector<uint8_t>& bytes() const { return m_bytes; }
    std::vector<uint8_t>& bytes() { return m_bytes; }

private:
    std::vector<uint8_t> m_bytes;
};

} // namespace faunora
