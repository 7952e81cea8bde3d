// Picture bytes as the screens read them (ReadPictureBytes): the format told by the content among the
// system's, at the picture's own size and at a small size shown. An image it gives is within the pixel
// cap whichever size it is read at (an icon read to be shown gives its entry nearest that size, which
// may be larger than the entry read at its own size); anything not of the system's formats gives none.
// fuzz-qt: Core Gui
// fuzz-sources: imaging/PictureFiles.cpp imaging/ImagingSwitches.cpp imaging/readers/PngReader.cpp imaging/readers/PngPixels.cpp imaging/readers/Inflate.cpp imaging/readers/ZlibAccess.cpp imaging/readers/BmpCodec.cpp imaging/readers/GifReader.cpp imaging/readers/IconReader.cpp imaging/readers/ReaderAlpha.cpp imaging/readers/JpegHeader.cpp
#include "imaging/PictureFiles.h"
#include "imaging/readers/PixelBudget.h"

#include <QGuiApplication>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication application(*argc, *argv);
    faunora::ImageHelpers::allowQtReadsUpToPixelCap();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace faunora;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QImage own = ImageHelpers::ReadPictureBytes(bytes);
    if (!own.isNull() && (ImageHelpers::pictureFormatOf(bytes).isEmpty() || !pixelsWithinCap(own.width(), own.height())))
        abort();
    const QImage shown = ImageHelpers::ReadPictureBytes(bytes, {}, QSize(40, 30));
    if (!shown.isNull() && (ImageHelpers::pictureFormatOf(bytes).isEmpty() || !pixelsWithinCap(shown.width(), shown.height())))
        abort();
    return 0;
}
