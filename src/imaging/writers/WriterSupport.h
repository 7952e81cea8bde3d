#pragma once
// Small pieces shared by the format writers: the pixel form they read and the all-or-nothing file
// output (a failed save never leaves a partial or empty file behind).
#include <cstddef>

#include "imaging/PixelBuffer.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

namespace faunora {

// The writers read premultiplied pixels (the surface's own form). Returns `in` itself when it is
// already premultiplied, else fills `scratch` with a premultiplied copy and returns that.
const PixelBuffer& PremultipliedPixels(const PixelBuffer& in, PixelBuffer& scratch);

// Writes `size` bytes to `path` as platform/FileWrite.h does: the target is replaced only once every
// byte reached the disk. Returns false (and leaves any former file untouched) on failure.
bool WriteFileAtomically(const QString& path, const char* data, qint64 size);
inline bool WriteFileAtomically(const QString& path, const QByteArray& bytes)
{
    return WriteFileAtomically(path, bytes.constData(), bytes.size());
}
inline bool WriteFileAtomically(const QString& path, const std::vector<uint8_t>& bytes)
{
    return WriteFileAtomically(path, reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
}

// Byte helpers for the big- and little-endian layouts of the formats.
inline void PutBE16(std::vector<uint8_t>& v, unsigned x)
{
    v.push_back(uint8_t(x >> 8));
    v.push_back(uint8_t(x));
}
inline void PutBE32(std::vector<uint8_t>& v, uint32_t x)
{
    v.push_back(uint8_t(x >> 24));
    v.push_back(uint8_t(x >> 16));
    v.push_back(uint8_t(x >> 8));
    v.push_back(uint8_t(x));
}
inline void PutLE16(std::vector<uint8_t>& v, unsigned x)
{
    v.push_back(uint8_t(x));
    v.push_back(uint8_t(x >> 8));
}

// Position of `value` in the ascending (signed) list, or where it would be inserted; `found` tells
// which. The writers keep their colour lists sorted this way.
size_t SortedFind(const std::vector<int32_t>& list, int32_t value, bool& found);

// The cores this process may run on (its CPU affinity), not the machine's: more threads than that
// only take turns on the same cores.
size_t UsableCoreCount();

// Runs work(first, end) over consecutive ranges of [0, items) on up to UsableCoreCount() threads
// (fewer when the job is small: `costPerItem` is a rough count of pixels per item). Returns when every
// range is done; an exception of any range is rethrown.
void RunInParallel(int items, size_t costPerItem, const std::function<void(int, int)>& work);

} // namespace faunora
