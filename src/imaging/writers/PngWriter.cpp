/*
 * Assembles a complete PNG in memory and hands it over as a byte array or a file. The pixels are
 * first reduced to a palette, grey or truecolour form, which fixes the colour type that the
 * header, palette, background and transparency chunks and the row filter all depend on. Chunks are
 * appended in the order they must appear in the file, and output is delivered only after the end
 * chunk, so a failed save yields no partial image.
 */
#include "imaging/writers/PngWriter.h"

#include "imaging/ImageSurface.h"
#include "imaging/writers/PngChunkStream.h"
#include "imaging/writers/PngColourAnalysis.h"
#include "imaging/writers/PngFilter.h"
#include "imaging/writers/PngZlib.h"
#include "imaging/writers/WriterSupport.h"

#include <exception>

namespace faunora {

bool PngWriter::SaveAsPNG(ImageSurface& hostSurface, const QString& FileName, QByteArray& outStream)
{
    if (hostSurface.Handle() == 0)
        return false;
    PixelBuffer pixels = hostSurface.CopyToPixelBuffer();
    pixels.premultiplied = true; // the surface's own form
    return SaveAsPNG(pixels, hostSurface.Alpha(), FileName, outStream);
}

bool PngWriter::SaveAsPNG(const PixelBuffer& source, int alphaKind, const QString& FileName, QByteArray& outStream)
{
    if (source.isEmpty() || !PngZlib::AttachZlibDeflate())
        return false;
    bool ok = false;
    try {
        PixelBuffer scratch;
        const PixelBuffer& image = PremultipliedPixels(source, scratch);
        PngImageData data;
        // The compact form is tried first; truecolour analysis runs only when it is refused, and
        // may throw, which the handler below turns into a failed save.
        if (!PngColourAnalysis::BuildPaletteImage(image, alphaKind, data))
            PngColourAnalysis::BuildTrueColorImage(image, alphaKind, data);

        PngChunkStream out;
        writeHeader(out, image, data.colourType);
        WriteKeywordTexts(out, true);
        int backgroundIndex = -1;
        // Must run before the background chunk, which needs the index found or added here. PNG
        // also wants PLTE ahead of bKGD and tRNS, and all three ahead of IDAT.
        writePalette(out, data, backgroundIndex);
        WriteBackgroundChunk(out, data.colourType, backgroundIndex);
        writeTransparency(out, data);
        if (writeImageData(out, data, image.height)) {
            WriteTimeChunk(out);
            WriteKeywordTexts(out, false);
            WriteCustomTexts(out);
            out.writeChunk("IEND", nullptr, 0);
            // An empty file name selects the byte array as the target.
            if (FileName.isEmpty()) {
                outStream = QByteArray(reinterpret_cast<const char*>(out.bytes().data()), qsizetype(out.bytes().size()));
                ok = true;
            } else {
                ok = WriteFileAtomically(FileName, out.bytes());
            }
        }
    } catch (const std::exception&) {
        ok = false;
    }
    if (!ok && FileName.isEmpty())
        outStream.clear();
    return ok;
}

void PngWriter::writeHeader(PngChunkStream& out, const PixelBuffer& image, int colourType) const
{
    out.writeSignature();
    std::vector<uint8_t> ihdr;
    PutBE32(ihdr, uint32_t(image.width));
    PutBE32(ihdr, uint32_t(image.height));
    // After width and height come bit depth 8, the colour type, and zeros for deflate compression,
    // filter method 0 and no interlacing.
    ihdr.insert(ihdr.end(), {8, uint8_t(colourType), 0, 0, 0});
    out.writeChunk("IHDR", ihdr);
}

void PngWriter::writePalette(PngChunkStream& out, PngImageData& data, int& backgroundIndex) const
{
    if (data.colourType != 3)
        return;
    if (hasBackground()) {
        const std::array<uint8_t, 3> bg{uint8_t(background()), uint8_t(background() >> 8), uint8_t(background() >> 16)};
        for (size_t i = 0; i < data.palette.size() && backgroundIndex < 0; ++i)
            if (data.palette[i] == bg)
                backgroundIndex = int(i);
        // Adding at the end keeps the existing pixel indices valid: with 3 entries the background
        // becomes index 3. The new entry has no alpha in the tRNS list, and PNG treats such
        // entries as opaque. With 256 entries the index stays -1 and no background chunk is
        // written.
        if (backgroundIndex < 0 && data.palette.size() < 256) {
            data.palette.push_back(bg);
            backgroundIndex = int(data.palette.size()) - 1;
        }
    }
    std::vector<uint8_t> plte;
    plte.reserve(data.palette.size() * 3);
    for (const auto& e : data.palette)
        plte.insert(plte.end(), e.begin(), e.end());
    out.writeChunk("PLTE", plte);
}

void PngWriter::writeTransparency(PngChunkStream& out, const PngImageData& data) const
{
    const int32_t key = data.transparentKey;
    if (key == -1 || data.colourType == 6)
        return;
    switch (data.colourType) {
    case 0:
        out.writeChunk("tRNS", std::vector<uint8_t>{0, uint8_t(key)});
        break;
    case 2:
        // The key holds red in its lowest byte, and each level is widened to two bytes: 33023
        // (0x80FF) gives red 255, green 128, blue 0.
        out.writeChunk("tRNS", std::vector<uint8_t>{0, uint8_t(key), 0, uint8_t(key >> 8), 0, uint8_t(key >> 16)});
        break;
    case 3:
        out.writeChunk("tRNS", data.paletteAlpha);
        break;
    }
}

bool PngWriter::writeImageData(PngChunkStream& out, PngImageData& data, int rows) const
{
    std::vector<uint8_t> filtered = PngFilter::FilterRows(data.pixels.data(), data.rowBytes, rows, data.bytesPerPixel,
                                                          data.colourType, filterChoice());
    // Swapping with an empty vector really releases the memory, which clear would not, before
    // compression allocates its output. The samples can't be read from data after this.
    std::vector<uint8_t>().swap(data.pixels); // the samples are no longer needed
    std::vector<uint8_t> packed;
    if (!PngZlib::ZlibCompress(filtered.data(), filtered.size(), packed))
        return false;
    std::vector<uint8_t>().swap(filtered);
    out.writeChunk("IDAT", packed);
    return true;
}

} // namespace faunora
