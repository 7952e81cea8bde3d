#pragma once
// The library's own PNG writer. One instance is also the PNG property store of a surface (texts,
// time, background colour, filter choice), so the same object serves many saves and writes its
// properties into each file.
#include <cstddef>

#include "imaging/PixelBuffer.h"
#include "imaging/writers/PngProperties.h"

#include <QByteArray>
#include <QString>

namespace faunora {

class ImageSurface;
class PngChunkStream;
struct PngImageData;

class PngWriter : public PngProperties {
public:
    // Writes the surface to `FileName`, or into `outStream` when the name is empty. False when the
    // surface is empty, zlib may not be used or anything fails; a failed save leaves no file and
    // (after the encoding started) an empty outStream. Properties are never changed by a save.
    bool SaveAsPNG(ImageSurface& hostSurface, const QString& FileName, QByteArray& outStream);
    // The same for premultiplied pixels and their alpha kind (0 none, 1 simple, 2 partial).
    bool SaveAsPNG(const PixelBuffer& image, int alphaKind, const QString& FileName, QByteArray& outStream);

private:
    void writeHeader(PngChunkStream& out, const PixelBuffer& image, int colourType) const;
    // PLTE, with the background colour found or appended; -1 in backgroundIndex when it has no room.
    void writePalette(PngChunkStream& out, PngImageData& data, int& backgroundIndex) const;
    void writeTransparency(PngChunkStream& out, const PngImageData& data) const;
    bool writeImageData(PngChunkStream& out, PngImageData& data, int rows) const;
};

} // namespace faunora
