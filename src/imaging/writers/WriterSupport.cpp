#include "imaging/writers/WriterSupport.h"

#include <QSaveFile>
#include <algorithm>

namespace faunora {

const PixelBuffer& PremultipliedPixels(const PixelBuffer& in, PixelBuffer& scratch)
{
    if (in.premultiplied)
        return in;
    scratch.width = in.width;
    scratch.height = in.height;
    scratch.premultiplied = true;
    scratch.pixels.resize(in.pixels.size());
    for (size_t i = 0; i < in.pixels.size(); ++i) {
        uint32_t p = in.pixels[i];
        uint32_t a = p >> 24;
        if (a == 255) {
            scratch.pixels[i] = p;
        } else if (a == 0) {
            scratch.pixels[i] = 0;
        } else {
            uint32_t r = ((p >> 16) & 0xFF) * a / 255;
            uint32_t g = ((p >> 8) & 0xFF) * a / 255;
            uint32_t b = (p & 0xFF) * a / 255;
            scratch.pixels[i] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
    return scratch;
}

bool WriteFileAtomically(const QString& path, const char* data, qint64 size)
{
    if (path.isEmpty())
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(data, size) != size) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

size_t SortedFind(const std::vector<int32_t>& list, int32_t value, bool& found)
{
    auto it = std::lower_bound(list.begin(), list.end(), value);
    found = it != list.end() && *it == value;
    return size_t(it - list.begin());
}

} // namespace faunora
