/*
 * Adapts zlib to size_t lengths and byte views: a one-shot uncompress, a CRC-32 and a pull-style
 * inflater. InflateStream keeps the zlib state and its list of input parts in State; readSome
 * draws output and moves to the next part when zlib runs dry, while ok and ended carry the outcome
 * between calls. Callers read what they expect, then ask finish whether the stream really ended
 * there.
 */
#include "imaging/readers/ZlibAccess.h"

#include <climits>
#include <zlib.h>

namespace faunora::zlibaccess {

bool uncompress(const uint8_t* src, size_t srcSize, uint8_t* dst, size_t dstSize, size_t& produced)
{
    produced = 0;
    // Matters where unsigned long is 32 bits: the casts below would cut a larger size short.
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

struct InflateStream::State {
    z_stream z{};
    std::vector<ConstByteView> parts;
    size_t next = 0;
    bool ok = false;
    bool ended = false;
};

InflateStream::InflateStream(const std::vector<ConstByteView>& parts) : state_(new State)
{
    state_->parts = parts;
    state_->ok = inflateInit(&state_->z) == Z_OK;
    // The result can be ignored: with no input at all, the first inflate answers Z_BUF_ERROR and
    // the stream fails then.
    nextPart();
}

// Moves the input on to the next non-empty part; false when there is none.
bool InflateStream::nextPart()
{
    while (state_->next < state_->parts.size()) {
        const ConstByteView& part = state_->parts[state_->next++];
        if (part.empty())
            continue;
        if (part.size() > UINT_MAX)
            return state_->ok = false;
        state_->z.next_in = const_cast<Bytef*>(part.data());
        state_->z.avail_in = uInt(part.size());
        return true;
    }
    return false;
}

InflateStream::~InflateStream()
{
    inflateEnd(&state_->z);
    delete state_;
}

size_t InflateStream::readSome(uint8_t* dst, size_t n)
{
    z_stream& z = state_->z;
    const uInt chunk = n > UINT_MAX ? UINT_MAX : uInt(n);
    while (chunk > 0 && state_->ok && !state_->ended) {
        z.next_out = dst;
        z.avail_out = chunk;
        const int rc = inflate(&z, Z_NO_FLUSH);
        const size_t got = chunk - z.avail_out;
        if (rc == Z_STREAM_END)
            state_->ended = true;
        else if (rc == Z_BUF_ERROR)
            // No progress with room for output: the input part is used up.
            state_->ok = nextPart();
        else if (rc != Z_OK)
            state_->ok = false;
        // May be fewer than n bytes, so callers must loop. Output made just before an error is
        // still handed out; the next call returns 0.
        if (got > 0)
            return got;
    }
    return 0;
}

bool InflateStream::finish()
{
    if (!state_->ok)
        return false;
    if (state_->ended)
        return true;
    // The last data byte can come out before zlib has read the checksum, so inflate must run on to
    // Z_STREAM_END. If this spare byte gets filled, there was more data than the caller read.
    uint8_t extra;
    z_stream& z = state_->z;
    for (;;) {
        z.next_out = &extra;
        z.avail_out = 1;
        const int rc = inflate(&z, Z_NO_FLUSH);
        if (rc == Z_STREAM_END)
            return z.avail_out == 1;
        if (z.avail_out == 0 || (rc != Z_OK && rc != Z_BUF_ERROR))
            return false;
        if (z.avail_in == 0 && !nextPart())
            return false;
    }
}

} // namespace faunora::zlibaccess
