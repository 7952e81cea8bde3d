// Saving: one front per format and target over the format writers, and the PNG property store.
//
// Every file save encodes into memory first and then replaces the target through a temporary file,
// so a save that fails (or is refused) never costs the picture that was there before.
#include "imaging/ImageSurface.h"

#include "imaging/ImagingBridge.h"
#include "imaging/readers/BmpCodec.h"
#include "imaging/writers/GifWriter.h"
#include "imaging/writers/JpegEncoder.h"
#include "imaging/writers/OverwriteQuestion.h"
#include "imaging/writers/PngWriter.h"
#include "imaging/writers/TgaWriter.h"
#include "imaging/writers/WriterSupport.h"

#include <QFileInfo>
#include <algorithm>

namespace faunora {

namespace {

// The JPEG quality the writers accept: below 1 the scale divides by zero, above 100 nothing changes.
int JpegQuality(int quality)
{
    // The result stays in 1 to 100: a request of 0 becomes 1 and one of 250 becomes 100.
    return std::clamp(quality, 1, 100);
}

PixelBuffer SurfacePixels(const ImageSurface& surface)
{
    PixelBuffer p = surface.CopyToPixelBuffer();
    // The flag is set on the copy so that the encoders taking a PixelBuffer read its colours as
    // already multiplied by alpha.
    p.premultiplied = true;
    return p;
}

} // namespace

// Gate that the SaveToFile methods pass before they encode anything, so a refused save costs no
// encoding work. It returns false for an empty name, a surface without an image, a declined
// question or a target that may not be replaced.
bool ImageSurface::PrepareSaveFile(const QString& FileName, bool PromptOverwrite)
{
    if (FileName.isEmpty() || m_handle == 0)
        return false;
    QFileInfo info(FileName);
    // A symbolic link whose target is gone reports exists() as false, so the link is tested
    // separately. Such a link goes on to the checks below, where isFile() refuses it, and is not
    // treated as a free name.
    if (!info.exists() && !info.isSymLink())
        return true;
    if (PromptOverwrite && !AskOverwrite(FileName))
        return false;
    // The old file is replaced only when the new one is complete. A read-only file stays read-only:
    // its protection is not lifted behind the user's back.
    // (The owner's write bit counts too: a privileged account could otherwise write over it.)
    return info.isFile() && info.isWritable() && (info.permissions() & QFileDevice::WriteOwner);
}

bool ImageSurface::SaveToFile_Bitmap(const QString& FileName, bool KeepPreMultipliedPixels,
                                     ColorRef TransparentFillColor, bool PromptOverwrite)
{
    if (!PrepareSaveFile(FileName, PromptOverwrite))
        return false;
    std::vector<uint8_t> bytes;
    // The && order matters: the target is touched only after encoding has succeeded.
    return encodeBmp(SurfacePixels(*this), KeepPreMultipliedPixels, TransparentFillColor, bytes) &&
           WriteFileAtomically(FileName, bytes);
}

bool ImageSurface::SaveToStream_Bitmap(QByteArray& outStream, bool KeepPreMultipliedPixels,
                                       ColorRef TransparentFillColor)
{
    if (m_handle == 0)
        return false;
    std::vector<uint8_t> bytes;
    if (!encodeBmp(SurfacePixels(*this), KeepPreMultipliedPixels, TransparentFillColor, bytes)) {
        // A failed encode leaves the caller with an empty array, whereas a call on a surface
        // without an image returns earlier and leaves outStream as it was.
        outStream.clear();
        return false;
    }
    // This QByteArray constructor copies the data, so the result stays valid after the local
    // vector is gone.
    outStream = QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
    return true;
}

bool ImageSurface::SaveToStream_PNG(QByteArray& outStream)
{
    if (m_handle == 0)
        return false;
    // Declared at function scope because the lambda captures it by reference and may run at either
    // of two points below.
    std::unique_ptr<PlatformImaging> scratch;
    auto viaBridge = [&] { return bridgeForCall(scratch).SaveToPNG(QString(), outStream, *this, m_gdiToken); };
    // Without stored properties the bridge goes first and a fresh PngWriter is the fallback.
    if (!m_pngProperties) {
        if (viaBridge())
            return true;
        PngWriter plain;
        return plain.SaveAsPNG(*this, QString(), outStream);
    }
    // With properties the library's writer goes first: only it writes them.
    std::shared_ptr<PngWriter> store = m_pngProperties;
    // The local shared_ptr keeps the writer alive for the whole call even if the member is reset
    // meanwhile. If the bridge has to step in, the picture is still saved but without its
    // properties.
    return store->SaveAsPNG(*this, QString(), outStream) || viaBridge();
}

bool ImageSurface::SaveToFile_PNG(const QString& FileName, bool PromptOverwrite)
{
    if (!PrepareSaveFile(FileName, PromptOverwrite))
        return false;
    QByteArray bytes;
    return SaveToStream_PNG(bytes) && WriteFileAtomically(FileName, bytes);
}

bool ImageSurface::SaveToFile_JPG(const QString& FileName, int Quality, ColorRef TransparentFillColor,
                                  bool PromptOverwrite)
{
    if (!PrepareSaveFile(FileName, PromptOverwrite))
        return false;
    // Clamped once here so that the bridge and the fallback encoder work with the same quality.
    const int quality = JpegQuality(Quality);
    QByteArray bytes;
    std::unique_ptr<PlatformImaging> scratch;
    bool encoded = bridgeForCall(scratch).SaveToJPG(QString(), bytes, *this, quality, TransparentFillColor, m_gdiToken);
    if (!encoded) {
        // The fallback takes a pixel copy instead of the surface, with the same fill colour, and
        // fills the same byte array, so the write below does not care which encoder succeeded.
        JpegWriter own;
        encoded = own.SaveAsJPG(QString(), bytes, SurfacePixels(*this), quality, TransparentFillColor);
    }
    return encoded && WriteFileAtomically(FileName, bytes);
}

bool ImageSurface::SaveToStream_JPG(QByteArray& outStream, int Quality)
{
    if (m_handle == 0)
        return false;
    std::unique_ptr<PlatformImaging> scratch;
    // The fill colour is fixed at 0, which is black, since this method has no parameter for it.
    return bridgeForCall(scratch).SaveToJPG(QString(), outStream, *this, JpegQuality(Quality), 0, m_gdiToken);
}

bool ImageSurface::SaveToStream_GIF(QByteArray& outStream, bool UseAdaptivePalette, int OpaquenessTolerance)
{
    if (m_handle == 0)
        return false;
    GifWriter writer;
    bool adaptive = UseAdaptivePalette;
    // Clamping must come before the narrowing cast: 300 becomes 255 here, while a bare cast would
    // wrap it to 44.
    return writer.SaveAsGIF(*this, QString(), outStream, adaptive, uint8_t(std::clamp(OpaquenessTolerance, 0, 255)));
}

bool ImageSurface::SaveToFile_GIF(const QString& FileName, bool UseAdaptivePalette, int OpaquenessTolerance,
                                  bool PromptOverwrite)
{
    if (!PrepareSaveFile(FileName, PromptOverwrite))
        return false;
    QByteArray bytes;
    return SaveToStream_GIF(bytes, UseAdaptivePalette, OpaquenessTolerance) && WriteFileAtomically(FileName, bytes);
}

bool ImageSurface::SaveToStream_TGA(QByteArray& outStream, bool Compress, bool ReduceBitDepth,
                                    bool AllowPreMultipliedPixels)
{
    if (m_handle == 0)
        return false;
    TgaWriter writer;
    // The writer takes AllowPreMultipliedPixels before Compress and ReduceBitDepth, unlike this
    // method. All three are bool, so the compiler would not notice a swap.
    return writer.SaveAsTGA(QString(), outStream, this, AllowPreMultipliedPixels, Compress, ReduceBitDepth);
}

bool ImageSurface::SaveToFile_TGA(const QString& FileName, bool Compress, bool ReduceBitDepth,
                                  bool AllowPreMultipliedPixels, bool PromptOverwrite)
{
    if (!PrepareSaveFile(FileName, PromptOverwrite))
        return false;
    QByteArray bytes;
    return SaveToStream_TGA(bytes, Compress, ReduceBitDepth, AllowPreMultipliedPixels) &&
           WriteFileAtomically(FileName, bytes);
}

bool ImageSurface::PngPropertySet(int PropertyID, const QVariant& PropertyValue, const QString& Caption_Misc)
{
    // An ID of -1 drops the whole store, whatever value is passed, and PNG saves then try the
    // bridge first again.
    if (PropertyID == -1) {
        m_pngProperties.reset();
        return true;
    }
    if (PropertyValue.isNull()) // left out: clear that one property
        return m_pngProperties && m_pngProperties->RemoveProperty(PropertyID, Caption_Misc);
    // The store is created by the first property set. From then on its existence alone makes
    // SaveToStream_PNG prefer PngWriter, even if the properties are later removed one at a time.
    if (!m_pngProperties)
        m_pngProperties = std::make_shared<PngWriter>();
    return m_pngProperties->SetProperty(PropertyID, PropertyValue, Caption_Misc);
}

QVariant ImageSurface::PngPropertyGet(int PropertyID, const QString& Caption_Misc) const
{
    if (m_pngProperties)
        return m_pngProperties->GetProperty(PropertyID, Caption_Misc);
    // With no store, reading answers with a default chosen by ID and does not create one, so a
    // query never changes how the next PNG is saved.
    switch (PropertyID) {
    case PngProperties::BackgroundColour:
        return int32_t(-1);
    case PngProperties::ModificationTime:
        return PngProperties::DayZero();
    default:
        return QString();
    }
}

} // namespace faunora
