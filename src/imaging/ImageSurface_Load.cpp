// Loading members of the image surface: the reader dispatch, the loading entries (files, byte
// arrays, resources, pictures, clipboard, dropped and pasted files), the source copy and the icon
// size table.
#include "imaging/ImageSurface.h"

#include "imaging/DeviceContext.h"
#include "imaging/ImagingBridge.h"
#include "imaging/ImagingSwitches.h"
#include "imaging/readers/BmpCodec.h"
#include "imaging/readers/GifReader.h"
#include "imaging/readers/IconReader.h"
#include "imaging/readers/PixelBudget.h"
#include "imaging/readers/PngReader.h"
#include "imaging/readers/ReaderAlpha.h"
#include "imaging/readers/TgaReader.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>

#include <bit>
#include <cstring>
#include <exception>

namespace faunora {

// Fills a surface with an image from files, byte arrays, resources, pictures, the clipboard or
// dropped files, and hands its pixels, alpha mask, region or a scaled copy back out. Encoded
// sources are packed into this request and go through LoadFromSource, which drops the old image,
// tries the readers in a fixed order, then the imaging service or the TGA reader. Sources that are
// decoded already go through LoadPicture_StdPicture instead. Whether the surface has a handle
// afterwards decides if a load succeeded. Pixels lie in memory as blue, green, red, alpha with the
// bottom row first and colours premultiplied, which the export and pixel methods convert from and
// to.
struct ImageSurface::LoadRequest {
    QString fileName;        // empty for a byte source
    QByteArray inStream;     // the whole source (a file's whole content)
    int iconCx = 32;
    int iconCy = 32;
    int streamStart = 0;
    int streamLength = 0;
    bool saveFormat = false;
    int iconBitDepth = 32;
};

namespace {

// Smallest file offered to the readers, and smallest byte slice.
constexpr qint64 kMinFileSize = 57;
constexpr int kMinStreamLength = 20;

// The slice the readers see; a slice that runs past the array is cut at its end.
ConstByteView sliceOf(const QByteArray& bytes, int start, int length)
{
    // The view only points into the array, so the array must stay alive and unchanged for as long
    // as a reader uses the slice.
    const ConstByteView whole(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
    if (start < 0 || length <= 0 || start >= bytes.size())
        return ConstByteView();
    // Counting in 64 bits and comparing with what is left avoids adding start and length, which
    // could overflow. With 100 bytes, start 90 and length 20, 10 bytes are available and the slice
    // is 10 long.
    const int64_t available = int64_t(bytes.size()) - start;
    return whole.slice(start, length < available ? length : available);
}

// Wraps the view without copying. The memory behind the view must outlive the returned array and
// anything that still shares its data.
QByteArray toByteArray(ConstByteView view)
{
    return QByteArray::fromRawData(reinterpret_cast<const char*>(view.data()), qsizetype(view.size()));
}

// Local files named by the data object, in order; other URLs are not files of this machine.
QStringList localFiles(const QMimeData* data)
{
    QStringList files;
    if (!data || !data->hasUrls())
        return files;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            files << url.toLocalFile();
    return files;
}

const QMimeData* clipboardData()
{
    // The clipboard belongs to the GUI application object. In a console program, or before an
    // application object exists, the cast gives null and callers see an empty clipboard.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return nullptr;
    QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard ? clipboard->mimeData() : nullptr;
}

// Straight-alpha pixels of an image, top row first.
PixelBuffer straightPixels(const QImage& source)
{
    // Converting to ARGB32 also undoes premultiplication when the source has it. A null image
    // converts to a null image, so the buffer comes out with size 0 and callers test isEmpty.
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    PixelBuffer buffer;
    buffer.width = image.width();
    buffer.height = image.height();
    buffer.pixels.resize(size_t(buffer.width) * size_t(buffer.height));
    for (int y = 0; y < buffer.height; ++y) {
        const auto* line = reinterpret_cast<const uint32_t*>(image.constScanLine(y));
        std::copy(line, line + buffer.width, buffer.pixels.begin() + qsizetype(y) * buffer.width);
    }
    return buffer;
}

// A reader's pixels into the surface: 0xAARRGGBB words are the surface's blue, green, red, alpha
// bytes on this (little-endian) platform, so rows move as blocks; only their order flips.
bool takePixels(ImageSurface& surface, const PixelBuffer& buffer)
{
    static_assert(std::endian::native == std::endian::little);
    // The pixel count must match the dimensions, because the loop below trusts them when it reads.
    // InitializeSurface stands last in the test so that a refused buffer does not touch the
    // surface.
    if (buffer.isEmpty() || buffer.pixels.size() != size_t(buffer.width) * size_t(buffer.height) ||
        !surface.InitializeSurface(buffer.width, buffer.height))
        return false;
    const size_t rowBytes = size_t(buffer.width) * 4;
    // pixelAddress counts y from the top while memory starts with the bottom row, so copying row
    // by row through it does the flip.
    for (int y = 0; y < buffer.height; ++y)
        std::memcpy(surface.pixelAddress(0, y), buffer.pixels.data() + size_t(y) * size_t(buffer.width), rowBytes);
    return true;
}

// The imaging service, asked afresh for every call: loading into the surface destroys the surface
// first, and with it a kept service object.
bool viaService(ImageSurface& surface, const QString& fileName, const QByteArray& bytes)
{
    // Declared here so that whatever bridgeForCall places in it lives until the load has returned.
    std::unique_ptr<PlatformImaging> scratch;
    return surface.bridgeForCall(scratch).LoadViaGDIplus(fileName, bytes, surface, surface.gdiToken());
}

// Copies a reader's result to the surface, or does nothing when the reader produced no image, so
// it can be called after each reader without testing first. Alpha kind and image type are set only
// once the pixels are in.
void takeDecoded(ImageSurface& surface, const DecodedImage& image)
{
    if (!image.hasImage() || !takePixels(surface, image.pixels))
        return;
    surface.setAlpha(image.alphaKind);
    surface.SetImageType(image.imageType);
}

// PNG first: offered to the imaging service (by file name when there is one), else decoded straight
// into the surface's memory (top row last in memory).
ReadResult readPngInto(ImageSurface& surface, ConstByteView slice, const QString& fileName)
{
    PngReadOptions png;
    png.useZlib = zlibAvailable();
    // With a file name the service gets the name and an empty array; without one it gets the
    // bytes. The lambda holds references to the surface and the name, so it must not be used after
    // this function returns.
    png.platformDecoder = [&](ConstByteView data) {
        return viaService(surface, fileName, fileName.isEmpty() ? toByteArray(data) : QByteArray());
    };
    png.allocate = [&surface](int width, int height) {
        if (!surface.InitializeSurface(width, height))
            return PixelTarget();
        // The target begins at the top row, which is last in memory, and the stride is negative
        // and counted in pixels. For a 4 by 3 image the decoder starts at memory row 2 and steps
        // back 4 pixels for each further row.
        return PixelTarget{reinterpret_cast<uint32_t*>(surface.pixelAddress(0, 0)), -ptrdiff_t(width)};
    };
    DecodedImage decoded;
    const PngReadResult r = readPng(slice, decoded, png);
    // inTarget tells that the pixels were decoded into the memory handed out by allocate. Only
    // then do alpha kind and type come from the decoded description.
    if (r.result == ReadResult::Image && decoded.inTarget) {
        surface.setAlpha(decoded.alphaKind);
        surface.SetImageType(decoded.imageType);
    } else if (r.result == ReadResult::NoImage && surface.Handle() != 0) {
        // LoadFromSource judges success by the handle alone, so a partly filled surface left here
        // would pass as a loaded image.
        surface.DestroySurface(); // a decode that failed half-way
    }
    return r.result;
}

// Then GIF, icon and cursor, BMP, each only while the ones before did not recognise the data.
void readOtherFormats(ImageSurface& surface, ConstByteView slice, int iconCx, int iconCy, int iconBitDepth)
{
    DecodedImage decoded;
    const ReadResult gif = readGif(slice, decoded);
    takeDecoded(surface, decoded);
    // Data recognised as GIF stops here even if no image came out of it. The icon and BMP readers
    // are not offered it, but LoadFromSource can still try its fallbacks.
    if (gif != ReadResult::NotRecognised)
        return;
    IconRequest icon;
    icon.desiredWidth = iconCx;
    icon.desiredHeight = iconCy;
    icon.bitDepth = iconBitDepth;
    icon.png.useZlib = zlibAvailable();
    // An icon's PNG entry is handed over as bytes: a file name would name the whole icon.
    icon.png.platformDecoder = [&](ConstByteView data) { return viaService(surface, QString(), toByteArray(data)); };
    const IconReadResult iconResult = readIcon(slice, icon, decoded);
    takeDecoded(surface, decoded);
    // When the service decoded the entry, the pixels went into the surface directly and not
    // through decoded, so takeDecoded could not set the type.
    if (iconResult.platformDecoded && surface.Handle() != 0)
        surface.SetImageType(11);
    if (iconResult.result != ReadResult::NotRecognised)
        return;
    // The result can be dropped because no reader follows and the caller looks at the handle.
    readBmp(slice, decoded);
    takeDecoded(surface, decoded);
}

} // namespace

// ---- Dispatch ----

bool ImageSurface::LoadFromSource(LoadRequest& request)
{
    // The former image goes before anything is read, so a failed load leaves an empty surface and
    // not the old picture. The kept source bytes go with it.
    DestroySurface();
    if (request.iconCx < 0)
        request.iconCx = 0;
    if (request.iconCy < 0)
        request.iconCy = 0;
    // Depths outside 0 to 32 fall back to 32; 0 is passed on to the icon reader as it is.
    if (request.iconBitDepth < 0 || request.iconBitDepth > 32)
        request.iconBitDepth = 32;
    const QString& serviceName = request.fileName;
    // The slice points into request.inStream. That array is replaced further down when the service
    // result is saved as PNG, so the slice must not be read after that point.
    const ConstByteView slice = sliceOf(request.inStream, request.streamStart, request.streamLength);
    // Only unrecognised data moves on to the other readers. A damaged PNG is recognised but yields
    // no image, so it goes straight to the fallbacks below.
    if (readPngInto(*this, slice, serviceName) == ReadResult::NotRecognised)
        readOtherFormats(*this, slice, request.iconCx, request.iconCy, request.iconBitDepth);

    if (m_handle == 0) {
        if (isGDIplusEnabled() &&
            viaService(*this, serviceName, serviceName.isEmpty() ? request.inStream : QByteArray())) {
            // What only the imaging service could read is kept as PNG of the decoded pixels.
            if (request.saveFormat) {
                QByteArray encoded;
                std::unique_ptr<PlatformImaging> scratch;
                // If encoding fails, inStream is emptied, which makes the test at the end skip
                // storing. The image still counts as loaded, only without a source copy.
                if (bridgeForCall(scratch).SaveToPNG(QString(), encoded, *this, m_gdiToken))
                    request.inStream = encoded;
                else
                    request.inStream.clear();
            }
            SetImageType(10);
        } else {
            // TGA comes last because the format has no signature at its start, so other data could
            // be mistaken for it. It is reached when the service is switched off or could not read
            // the source.
            DecodedImage decoded;
            readTga(slice, decoded);
            takeDecoded(*this, decoded);
        }
    }
    if (m_handle == 0)
        return false;
    // Storing has to wait until the pixels are in, since creating the image starts with destroying
    // the surface and its former source copy.
    if (request.saveFormat && !request.inStream.isEmpty())
        StoreSourceBytes(request.inStream);
    return true;
}

// ---- Loading entries ----

bool ImageSurface::LoadPicture_File(const QString& FileName, int iconCx, int iconCy, bool SaveFormat, int iconBitDepth)
{
    // Exceptions while reading or decoding, such as running out of memory, turn into false. A
    // missing, too short or too long file is refused before LoadFromSource, so the former image
    // survives; once the readers have started it is gone.
    try {
        QFile file(FileName);
        // Files the byte-array readers cannot address (2 GiB and more) are not images here.
        if (FileName.isEmpty() || !file.open(QIODevice::ReadOnly) || file.size() < kMinFileSize ||
            file.size() > INT32_MAX)
            return false;
        LoadRequest request;
        request.fileName = FileName;
        request.inStream = file.readAll();
        file.close();
        // The upper limit tested above is what lets the length fit an int.
        request.streamLength = int(request.inStream.size());
        request.iconCx = iconCx;
        request.iconCy = iconCy;
        request.saveFormat = SaveFormat;
        request.iconBitDepth = iconBitDepth;
        return LoadFromSource(request);
    } catch (const std::exception&) {
        return false;
    }
}

// Loads from part of a byte array. A negative start counts as 0, and a length of 0 means
// everything from the start onwards: 100 bytes with start 40 give 60. A start beyond the end makes
// that length negative and is refused by the minimum. A given length that runs past the end is cut
// later by sliceOf. Refusals here leave the former image in place.
bool ImageSurface::LoadPicture_Stream(const QByteArray& inStream, int iconCx, int iconCy, int streamStart,
                                      int streamLength, bool SaveFormat, int iconBitDepth)
{
    if (inStream.isEmpty())
        return false;
    if (streamStart < 0)
        streamStart = 0;
    if (streamLength == 0)
        streamLength = int(inStream.size()) - streamStart;
    if (streamLength < kMinStreamLength)
        return false;
    LoadRequest request;
    request.inStream = inStream;
    request.iconCx = iconCx;
    request.iconCy = iconCy;
    request.streamStart = streamStart;
    request.streamLength = streamLength;
    request.saveFormat = SaveFormat;
    request.iconBitDepth = iconBitDepth;
    return LoadFromSource(request);
}

bool ImageSurface::LoadPicture_Resource(const QVariant& ResIndex, const QVariant& ResSection, QObject* resourceOwner,
                                        int iconCx, int iconCy, int streamStart, int streamLength, int iconBitDepth)
{
    // Resources are compiled into the program (Qt's resource system); they are one set for the
    // whole program, so the owner does not choose among modules.
    Q_UNUSED(resourceOwner);
    try {
        const QString index = ResIndex.toString();
        if (index.isEmpty())
            return false;
        // A text section names a folder and the raw bytes go through the readers. Any other
        // section is taken as a kind number, and Qt decodes the resource, so icon size, bit depth
        // and the stream range play no part there.
        if (ResSection.typeId() == QMetaType::QString) {
            QFile file(QStringLiteral(":/%1/%2").arg(ResSection.toString(), index));
            if (!file.open(QIODevice::ReadOnly))
                return false;
            LoadPicture_Stream(file.readAll(), iconCx, iconCy, streamStart, streamLength, false, iconBitDepth);
        } else {
            // Picture resources by kind: 0 bitmap, 1 icon, 2 cursor.
            static const char* const kinds[] = {"bitmap", "icon", "cursor"};
            // A value that does not convert to a number gives 0 and so selects the bitmap folder.
            // The range test protects the index into kinds.
            const int kind = ResSection.toInt();
            if (kind < 0 || kind > 2)
                return false;
            const QImage image(QStringLiteral(":/%1/%2").arg(QLatin1String(kinds[kind]), index));
            const Picture picture = ImageHelpers::PictureFromHandle(image, kind == 0 ? 1 : 3);
            LoadPicture_StdPicture(&picture);
        }
        return m_handle != 0;
    } catch (const std::exception&) {
        return false;
    }
}

// Takes over a picture that is decoded already. The old image is dropped first, even when the
// picture is null or too large. Alpha kind and image type are worked out from the picture's type
// and pixels before the copy, but written to the surface only after the copy has succeeded.
bool ImageSurface::LoadPicture_StdPicture(const Picture* picture)
{
    DestroySurface();
    // A picture comes decoded already; the surface takes none that its readers would refuse by size.
    if (!picture || picture->isNull() || !pixelsWithinCap(picture->image.width(), picture->image.height()))
        return false;
    PixelBuffer pixels = straightPixels(picture->image);
    if (pixels.isEmpty())
        return false;
    const bool hasAlpha = picture->image.hasAlphaChannel();
    int alphaKind = AlphaNone;
    int imageType = picture->type;
    // Types 2 and 4 do not keep partial alpha: each pixel ends up either fully clear or fully
    // opaque.
    if (picture->type == 2 || picture->type == 4) {
        // A metafile leaves transparent wherever it drew nothing; what it drew is opaque.
        bool anyClear = false;
        for (uint32_t& p : pixels.pixels) {
            const uint32_t a = p >> 24;
            if (a == 0) {
                // Clears any colour left under zero alpha, since premultiplied pixels must have
                // none there.
                p = 0;
                anyClear = true;
            } else {
                // Blends the straight colour over white. With c = 100 and a = 128 this is 50 + 127
                // = 177. The product part is at most a, so the sum stays within 255 and cannot
                // spill into the neighbouring channel when shifted.
                const auto over = [a](uint32_t c) { return c * a / 255 + (255 - a); };
                p = 0xFF000000u | over((p >> 16) & 255) << 16 | over((p >> 8) & 255) << 8 | over(p & 255);
            }
        }
        // Simple alpha is enough here because the loop has left only alpha 0 and 255.
        alphaKind = anyClear ? AlphaSimple : AlphaNone;
    } else if (hasAlpha) {
        const AlphaVerdict v = analyzeAlpha(pixels, true);
        alphaKind = v.alphaKind;
        // An icon becomes type 8 when it has an alpha channel and type 3 when it has none;
        // SourceIconSizes accepts both. Other pictures take the type found by the analysis.
        imageType = picture->type == 3 ? 8 : v.imageKind;
    } else {
        // The verdict is not used: without an alpha channel the kind stays AlphaNone and the type
        // follows from the picture alone.
        analyzeAlpha(pixels, true, true);
        imageType = picture->type == 3 ? 3 : 1;
    }
    if (!CopyFromPixelBuffer(pixels))
        return false;
    m_alpha = alphaKind;
    m_imageType = imageType;
    return true;
}

bool ImageSurface::LoadPicture_ByHandle(const Picture& Handle)
{
    DestroySurface();
    if (Handle.isNull())
        return false;
    return LoadPicture_StdPicture(&Handle);
}

bool ImageSurface::LoadPicture_ClipBoard()
{
    try {
        const QMimeData* data = clipboardData();
        if (!data || !data->hasImage())
            return false;
        // Without an image on the clipboard the method has already returned and the former picture
        // stays. Data that cannot be cast to QImage gives a null image, and that load fails after
        // dropping the old picture.
        const Picture picture = ImageHelpers::PictureFromHandle(qvariant_cast<QImage>(data->imageData()), 1);
        return LoadPicture_StdPicture(&picture);
    } catch (const std::exception&) {
        return false;
    }
}

// Only reports whether the data object names at least one local file; the names themselves are not
// handed out.
bool ImageSurface::GetDroppedFileNames(const QMimeData* OLEDragDrop_DataObject)
{
    return !localFiles(OLEDragDrop_DataObject).isEmpty();
}

bool ImageSurface::LoadPicture_DropedFiles(const QMimeData* DragDrop_DataObject, int FileIndex, int iconCx,
                                           int iconCy, bool SaveFormat, int iconBitDepth)
{
    if (!GetDroppedFileNames(DragDrop_DataObject))
        return false;
    const QStringList files = localFiles(DragDrop_DataObject);
    // FileIndex counts from 1 and only among local files. If a web address is dropped together
    // with one file, that file has index 1. An index out of range leaves the former image alone.
    if (FileIndex < 1 || FileIndex > files.size())
        return false;
    return LoadPicture_File(files.at(FileIndex - 1), iconCx, iconCy, SaveFormat, iconBitDepth);
}

int ImageSurface::GetPastedFileNames(QStringList& ListOfFiles)
{
    // Replaces the caller's list, so it comes back empty when there is no clipboard or it holds no
    // local files.
    ListOfFiles = localFiles(clipboardData());
    return int(ListOfFiles.size());
}

bool ImageSurface::LoadPicture_PastedFiles(int FileIndex, int iconCx, int iconCy, bool SaveFormat, int iconBitDepth,
                                           int* FileCount)
{
    QStringList files;
    const int count = GetPastedFileNames(files);
    // Written before the index is checked, so the caller learns the count even when the call then
    // fails.
    if (FileCount)
        *FileCount = count;
    // Index 0 asks for the count only. It returns true without loading anything, even when the
    // count is 0.
    if (FileIndex == 0)
        return true;
    if (FileIndex < 0 || FileIndex > count)
        return false;
    return LoadPicture_File(files.at(FileIndex - 1), iconCx, iconCy, SaveFormat, iconBitDepth);
}

// ---- Source copy ----

bool ImageSurface::GetOrginalFormat(QByteArray& outStream) const
{
    // Without a kept source the caller's array is emptied as well as false being returned.
    outStream = m_sourceCopy;
    return !m_sourceCopy.isEmpty();
}

bool ImageSurface::LoadPicture_FromOrignalFormat(int iconCx, int iconCy, int iconBitDepth)
{
    if (m_sourceCopy.isEmpty())
        return false;
    // The reload destroys the surface and with it the source copy: work on a copy.
    const QByteArray source = m_sourceCopy;
    // Start 0 and length 0 select the whole copy, and the save flag makes a successful reload
    // store the source again. Without that flag a second reload would find nothing.
    return LoadPicture_Stream(source, iconCx, iconCy, 0, 0, true, iconBitDepth);
}

// Fills one row for each icon in the kept source: width, height, bit depth and colour count. The
// list is cleared first, so it is empty when there is no image or the image type is not one of
// those listed.
int ImageSurface::SourceIconSizes(std::vector<std::array<int32_t, 4>>& sizeArray)
{
    sizeArray.clear();
    if (m_handle == 0)
        return 0;
    switch (m_imageType) {
    case 3: case 5: case 8: case 11: case 12: break;
    default: return 0;
    }
    // Without the source bytes the other sizes cannot be known, so the surface's own size is
    // reported as a single 32-bit entry with -1 in the colour column.
    if (m_sourceCopy.isEmpty()) {
        sizeArray.push_back({m_width, m_height, 32, -1});
        return 1;
    }
    IconRequest request;
    // Only the list of entries is wanted; the decoded image is there because readIcon needs the
    // argument.
    request.directoryOnly = true;
    DecodedImage unused;
    const IconReadResult r =
        readIcon(sliceOf(m_sourceCopy, 0, int(m_sourceCopy.size())), request, unused);
    if (r.result == ReadResult::NotRecognised)
        return 0;
    for (const IconEntryInfo& e : r.entries)
        sizeArray.push_back({e.width, e.height, e.bitDepth, iconColourCount(e.bitDepth)});
    return int(sizeArray.size());
}

// ---- Pixel access, masks, regions and copies ----

namespace {

// Row length of exported/imported 24- or 32-bit rows.
int pixelRowBytes(int width, bool as32bpp, bool asWordAligned)
{
    // Rows of 4-byte pixels always end on a 4-byte boundary, so the alignment flag matters only
    // for 24-bit rows. Width 5 gives 20 bytes here and 15 for packed 24-bit rows.
    if (as32bpp)
        return width * 4;
    return asWordAligned ? ImageHelpers::AlignedScanWidth(24, width) : width * 3;
}

// Cuts the rectangle at the right and bottom edges; false when it is empty or starts outside.
bool clipRect(int surfaceWidth, int surfaceHeight, int x, int y, int& w, int& h)
{
    if (x < 0 || y < 0 || x >= surfaceWidth || y >= surfaceHeight)
        return false;
    // A size of 0 or less stands for the full surface, which the next steps then cut. On a surface
    // 100 wide, x = 30 and w = 0 first give 100 and end as 70.
    if (w <= 0)
        w = surfaceWidth;
    if (h <= 0)
        h = surfaceHeight;
    // The sum is made in 64 bits because a caller may pass a very large width to mean "up to the
    // edge", which would overflow an int.
    if (int64_t(x) + w > surfaceWidth)
        w = surfaceWidth - x;
    if (int64_t(y) + h > surfaceHeight)
        h = surfaceHeight - y;
    return w > 0 && h > 0;
}

} // namespace

// Returns the colour and sets AlphaValue, or returns -1 with alpha 0 when there is no image or no
// pixel at that place.
int32_t ImageSurface::GetPixel(int X, int Y, int& AlphaValue, bool asPreMultiplied) const
{
    AlphaValue = 0;
    const uint8_t* p = m_handle ? pixelAddress(X, Y) : nullptr;
    if (!p)
        return -1;
    AlphaValue = p[3];
    int blue = p[0], green = p[1], red = p[2];
    // Undoes premultiplication: a stored blue of 64 at alpha 128 becomes 64 * 255 / 128 = 127.
    // Alpha 0 is left out because it would divide by zero, and at 255 there is nothing to undo.
    if (!asPreMultiplied && AlphaValue != 0 && AlphaValue != 255) {
        blue = blue * 255 / AlphaValue;
        green = green * 255 / AlphaValue;
        red = red * 255 / AlphaValue;
    }
    return int32_t(makeColor(red, green, blue));
}

// Returns the address of the written pixel, or null when the place or the alpha is not valid. That
// address points into the surface's own memory and does not outlive it.
uint8_t* ImageSurface::SetPixel(int X, int Y, ColorRef Color, int AlphaValue, bool isPreMultiplied)
{
    uint8_t* p = m_handle ? pixelAddress(X, Y) : nullptr;
    if (!p || AlphaValue < 0 || AlphaValue > 255)
        return nullptr;
    // A fully clear pixel must have zero colour under premultiplication, so the given colour is
    // ignored.
    if (AlphaValue == 0) {
        std::memset(p, 0, 4);
        m_alpha = AlphaPartial;
        return p;
    }
    int red = colorRed(Color), green = colorGreen(Color), blue = colorBlue(Color);
    const bool straight = !isPreMultiplied && AlphaValue != 255;
    // Keeps every stored colour at or below its alpha. A straight 200 at alpha 128 becomes 100. A
    // value given as premultiplied is kept if it fits, but 200 at alpha 128 is scaled to 100 as
    // well.
    const auto scale = [&](int c) { return (straight || c > AlphaValue) ? c * AlphaValue / 255 : c; };
    const uint8_t pixel[4] = {uint8_t(scale(blue)), uint8_t(scale(green)), uint8_t(scale(red)), uint8_t(AlphaValue)};
    std::memcpy(p, pixel, 4);
    // An opaque pixel does not reset the alpha kind, since other pixels may still be transparent.
    if (AlphaValue != 255)
        m_alpha = AlphaPartial;
    return p;
}

bool ImageSurface::GetSurfaceBits(QByteArray& outStream, bool /*as2dArray*/, bool asBGRformat, bool as32bpp,
                                  bool asWordAligned, bool asBottomUp, int X, int Y, int Width, int Height,
                                  bool asPreMultiplied) const
{
    if (m_handle == 0 || !clipRect(m_width, m_height, X, Y, Width, Height))
        return false;
    const int rowBytes = pixelRowBytes(Width, as32bpp, asWordAligned);
    const int bpp = as32bpp ? 4 : 3;
    // The requested layout is exactly the one in memory, so the whole image is copied in one
    // piece. The array gets its own copy and does not follow later changes to the surface.
    if (as32bpp && asBGRformat && asBottomUp && asPreMultiplied && X == 0 && Y == 0 && Width == m_width &&
        Height == m_height) {
        outStream = QByteArray(reinterpret_cast<const char*>(m_bits.data()), qsizetype(m_bits.size()));
        return true;
    }
    // Filled with zeros so that padding at the end of aligned rows has a defined value.
    QByteArray out(qsizetype(rowBytes) * Height, '\0');
    for (int k = 0; k < Height; ++k) {
        const uint8_t* src = pixelAddress(X, Y + k);
        // k counts image rows from the top. For a bottom-up result of height 3, row 0 goes to
        // output row 2.
        auto* dst = reinterpret_cast<uint8_t*>(out.data()) + qsizetype(asBottomUp ? Height - 1 - k : k) * rowBytes;
        for (int x = 0; x < Width; ++x, src += 4, dst += bpp) {
            const int a = src[3];
            int c[3] = {src[0], src[1], src[2]};
            if (!asPreMultiplied && a != 255) {
                if (a != 0) {
                    for (int& v : c) {
                        v = v * 255 / a;
                        // Colours above their alpha break the premultiplied rule: refused.
                        if (v > 255)
                            return false;
                    }
                } else {
                    // Dividing by alpha 0 is not possible, and a clear pixel has no colour to
                    // recover, so it is exported as black.
                    c[0] = c[1] = c[2] = 0;
                }
            }
            dst[0] = uint8_t(asBGRformat ? c[0] : c[2]);
            dst[1] = uint8_t(c[1]);
            dst[2] = uint8_t(asBGRformat ? c[2] : c[0]);
            if (as32bpp)
                dst[3] = uint8_t(a);
        }
    }
    // Assigned only after the last pixel, so a refusal inside the loop leaves the caller's array
    // as it was.
    outStream = out;
    return true;
}

bool ImageSurface::SetSurfaceBits(const QByteArray& inStream, bool isBGRformat, bool is32bpp, bool isWordAligned,
                                  bool isBottomUp, int dstX, int dstY, int dstWidth, int dstHeight)
{
    if (m_handle == 0 || inStream.isEmpty() || !clipRect(m_width, m_height, dstX, dstY, dstWidth, dstHeight))
        return false;
    const int rowBytes = pixelRowBytes(dstWidth, is32bpp, isWordAligned);
    // Compared in 64 bits because the product can exceed an int. The loop below reads without
    // further checks and relies on this test.
    if (int64_t(inStream.size()) < int64_t(rowBytes) * dstHeight)
        return false;
    const int bpp = is32bpp ? 4 : 3;
    for (int k = 0; k < dstHeight; ++k) {
        uint8_t* dst = pixelAddress(dstX, dstY + k);
        const auto* src =
            reinterpret_cast<const uint8_t*>(inStream.constData()) + qsizetype(isBottomUp ? dstHeight - 1 - k : k) * rowBytes;
        for (int x = 0; x < dstWidth; ++x, dst += 4, src += bpp) {
            dst[0] = isBGRformat ? src[0] : src[2];
            dst[1] = src[1];
            dst[2] = isBGRformat ? src[2] : src[0];
            // With 24-bit input the alpha byte already on the surface stays.
            if (is32bpp)
                dst[3] = src[3];
        }
    }
    int alphaKind = 0, imageKind = 0;
    // The surface as a whole is analysed, not just the written rectangle, because pixels outside
    // it also decide the alpha kind. The image kind is not wanted here.
    ImageHelpers::AnalyzeAlpha(ImageHelpers::MapSurfaceBits(*this), true, alphaKind, imageKind);
    m_alpha = alphaKind;
    return true;
}

bool ImageSurface::GetAlphaMask(QByteArray& outStream, bool /*as2dArray*/, bool asWordAligned, bool asBottomUp, int X,
                                int Y, int Width, int Height) const
{
    if (m_handle == 0 || !clipRect(m_width, m_height, X, Y, Width, Height))
        return false;
    const int rowBytes = asWordAligned ? ImageHelpers::AlignedScanWidth(8, Width) : Width;
    QByteArray out(qsizetype(rowBytes) * Height, '\0');
    for (int k = 0; k < Height; ++k) {
        const uint8_t* src = pixelAddress(X, Y + k);
        char* dst = out.data() + qsizetype(asBottomUp ? Height - 1 - k : k) * rowBytes;
        // One byte is written for each pixel, taken from the fourth byte of its group of four.
        // Padding in aligned rows stays 0.
        for (int x = 0; x < Width; ++x)
            dst[x] = char(src[x * 4 + 3]);
    }
    outStream = out;
    return true;
}

// Builds the region from the surface's alpha and then moves it by the offsets. Without an image,
// or with a style outside 0 to 2, the region is empty.
QRegion ImageSurface::CreateRegion(int Style, int xOffset, int yOffset)
{
    if (m_handle == 0 || Style < 0 || Style > 2)
        return QRegion();
    QRegion region = ImageHelpers::CreateAlphaRegion(*this, Style);
    if (xOffset != 0 || yOffset != 0)
        region.translate(xOffset, yOffset);
    return region;
}

void ImageSurface::CopyImageTo(std::unique_ptr<ImageSurface>& targetSurface, int newWidth, int newHeight,
                               bool CopyOriginalFormat)
{
    if (m_handle == 0)
        return;
    if (newWidth == 0)
        newWidth = m_width;
    if (newHeight == 0)
        newHeight = m_height;
    // A negative size asks for a mirrored copy, so the target itself gets the size without its
    // sign.
    const int absWidth = newWidth < 0 ? -newWidth : newWidth;
    const int absHeight = newHeight < 0 ? -newHeight : newHeight;
    if (!targetSurface) {
        targetSurface = std::make_unique<ImageSurface>();
        // Only a target created here takes over the drawing settings. One passed in by the caller
        // keeps its own and receives just the token.
        targetSurface->setGdiToken(m_gdiToken);
        targetSurface->setIsGDIplusEnabled(isGDIplusEnabled());
        targetSurface->setHighQualityInterpolation(m_highQualityInterpolation);
        targetSurface->InitializeSurface(absWidth, absHeight);
    } else {
        targetSurface->setGdiToken(m_gdiToken);
        // A target that already has the right size keeps its memory and is simply overwritten.
        if (targetSurface->Width() != absWidth || targetSurface->Height() != absHeight ||
            targetSurface->Handle() == 0)
            targetSurface->InitializeSurface(absWidth, absHeight);
    }
    ImageSurface& target = *targetSurface;
    if (target.Handle() == 0)
        return;
    target.setAlpha(m_alpha);
    target.SetImageType(m_imageType);
    // The signed sizes are compared, so a mirrored copy of equal size does not take this path.
    // Both pixel blocks then have the same length and row order, and one block copy is enough.
    if (newWidth == m_width && newHeight == m_height) {
        std::memcpy(target.BitsPointer(), m_bits.data(), m_bits.size());
    } else {
        const bool blendFriendly = isAlphaBlendFriendly();
        // The flag is changed on this surface only while scaling and is restored after the
        // branches. A return added in between would leave it switched off.
        setIsAlphaBlendFriendly(false);
        if (isGDIplusEnabled()) {
            std::unique_ptr<PlatformImaging> scratch;
            PlatformImaging& bridge = bridgeForCall(scratch);
            // Remembers whether the bitmap was in its device context beforehand, so that a
            // selection made by someone else is not undone afterwards.
            const bool wasSelected = m_bitmapSelected;
            DeviceContext* dc = target.LoadSurfaceInDC(true);
            if (!wasSelected)
                LoadSurfaceInDC(true);
            bridge.RenderViaGDIplus(*this, dc, 0, 100, 0, 0, newWidth, newHeight, 0, 0, m_width, m_height, true, -1,
                                    m_gdiToken, 0);
            if (!wasSelected)
                LoadSurfaceInDC(false);
            target.LoadSurfaceInDC(false);
        } else if (newWidth < 0 || newHeight < 0) {
            int srcX = 0, srcY = 0, w = newWidth, h = newHeight;
            float light = 0;
            PixelBlock unused;
            MirrorPixels(srcX, srcY, m_width, m_height, w, h, unused, &target, light);
        } else {
            int w = newWidth, h = newHeight;
            float light = 0;
            PixelBlock out, none;
            ResamplePixels(nullptr, out, none, &target, 0, 0, m_width, m_height, 0, 0, w, h, light);
        }
        setIsAlphaBlendFriendly(blendFriendly);
    }
    if (CopyOriginalFormat)
        target.StoreSourceBytes(m_sourceCopy);
}

} // namespace faunora
