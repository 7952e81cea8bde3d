#include "imaging/writers/PngZlib.h"

#include "imaging/ImagingSwitches.h"
#include "imaging/writers/WriterSupport.h"

#include <algorithm>
#include <zlib.h>

namespace faunora::PngZlib {

namespace {

// Large image data is deflated in slices on several cores. Each slice is primed with the 32 KiB of
// input before it, so the matches it finds are those one long run would find near the slice start;
// slices end on a byte boundary (sync flush) and together form one ordinary zlib stream. The
// slicing does not depend on the core count, so the same image always gives the same bytes.
constexpr size_t kSlice = 1 << 20;
constexpr size_t kWindow = 32 * 1024;

bool DeflateSlice(const uint8_t* data, size_t begin, size_t end, bool last, std::vector<uint8_t>& out)
{
    z_stream z{};
    if (deflateInit2(&z, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return false;
    bool ok = true;
    if (begin > 0) {
        const size_t dict = std::min(kWindow, begin);
        ok = deflateSetDictionary(&z, data + begin - dict, uInt(dict)) == Z_OK;
    }
    out.resize(deflateBound(&z, uLong(end - begin)) + 16);
    z.next_in = const_cast<Bytef*>(data + begin);
    z.avail_in = uInt(end - begin);
    z.next_out = out.data();
    z.avail_out = uInt(out.size());
    if (ok) {
        const int status = deflate(&z, last ? Z_FINISH : Z_SYNC_FLUSH);
        ok = last ? status == Z_STREAM_END : (status == Z_OK && z.avail_in == 0);
    }
    out.resize(z.total_out);
    deflateEnd(&z);
    return ok;
}

bool CompressInSlices(const uint8_t* source, size_t length, std::vector<uint8_t>& destination)
{
    const size_t slices = (length + kSlice - 1) / kSlice;
    std::vector<std::vector<uint8_t>> parts(slices);
    std::vector<char> ok(slices, 0);
    RunInParallel(int(slices), kSlice / 4, [&](int first, int end) {
        for (int i = first; i < end; ++i) {
            const size_t b = size_t(i) * kSlice, e = std::min(length, b + kSlice);
            ok[size_t(i)] = DeflateSlice(source, b, e, size_t(i) + 1 == slices, parts[size_t(i)]);
        }
    });
    if (std::find(ok.begin(), ok.end(), 0) != ok.end())
        return false;
    destination.clear();
    destination.push_back(0x78); // deflate, 32 KiB window
    destination.push_back(0xDA); // level 9, no preset dictionary (check bits make it a multiple of 31)
    for (const auto& p : parts)
        destination.insert(destination.end(), p.begin(), p.end());
    uLong adler = adler32(0L, Z_NULL, 0);
    for (size_t done = 0; done < length;) {
        const uInt piece = uInt(std::min<size_t>(length - done, 1u << 30));
        adler = adler32(adler, source + done, piece);
        done += piece;
    }
    PutBE32(destination, uint32_t(adler));
    return true;
}

} // namespace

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
    if (sourceLength > 2 * kSlice)
        return CompressInSlices(source, sourceLength, destination);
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
