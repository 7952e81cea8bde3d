/*
 * Appends to one byte vector in call order, so the signature has to be written before the first
 * chunk.
 */
#include "imaging/writers/PngChunkStream.h"

#include "imaging/writers/PngZlib.h"
#include "imaging/writers/WriterSupport.h"

#include <stdexcept>

namespace faunora {

void PngChunkStream::writeSignature()
{
    m_bytes.insert(m_bytes.end(), {137, 80, 78, 71, 13, 10, 26, 10});
}

void PngChunkStream::writeChunk(std::string_view type, const uint8_t* data, size_t length)
{
    if (type.size() != 4 || length > 0x7FFFFFFFu)
        throw std::length_error("PNG chunk too long");
    PutBE32(m_bytes, uint32_t(length));
    // An offset, not a pointer, because the inserts may move the buffer; the checksum starts after
    // the length field.
    const size_t start = m_bytes.size();
    m_bytes.insert(m_bytes.end(), type.begin(), type.end());
    if (length)
        m_bytes.insert(m_bytes.end(), data, data + length);
    PutBE32(m_bytes, PngZlib::ChunkCrc(m_bytes.data() + start, 4 + length));
}

} // namespace faunora
