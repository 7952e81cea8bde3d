// The clinic's rich-text reader on arbitrary data, and the writer over what it read: a document it
// reads holds no more than its budget lets it carry to the screen, writes out and reads back with the
// same text, and from then on writes the same bytes again (the first write may join runs whose looks
// only the writer makes alike, and fields side by side of one instruction). Fonts' 8-bit text is read
// in each charset's code page through the system's converters (ICU). Its pictures are checked when
// read and decoded as drawn, through the image readers and Qt's JPEG decoder.
// fuzz-qt: Core Gui Widgets
// fuzz-sources: clinic/rtf/RtfReader.cpp clinic/rtf/RtfWriter.cpp clinic/rtf/RtfCharacters.cpp clinic/rtf/RtfFields.cpp clinic/rtf/RtfObjects.cpp clinic/rtf/RtfPackage.cpp clinic/rtf/RtfBudget.cpp clinic/rtf/RtfPicture.cpp platform/Text1252.cpp platform/VbFormat.cpp imaging/PictureFiles.cpp imaging/ImagingSwitches.cpp imaging/readers/PngReader.cpp imaging/readers/PngPixels.cpp imaging/readers/Inflate.cpp imaging/readers/ZlibAccess.cpp imaging/readers/BmpCodec.cpp imaging/readers/GifReader.cpp imaging/readers/IconReader.cpp imaging/readers/ReaderAlpha.cpp imaging/readers/JpegHeader.cpp imaging/readers/DecodeWork.cpp
#include "clinic/rtf/RtfBudget.h"
#include "clinic/rtf/RtfObjects.h"
#include "clinic/rtf/RtfReader.h"
#include "clinic/rtf/RtfWriter.h"

#include <QApplication>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextImageFormat>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // Text documents need fonts, and fonts an application: on the offscreen platform.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication application(*argc, *argv);
    return 0;
}

// What the document carries to the screen stays within the budget: its paragraphs, and its pictures
// decoded as drawn no larger than a side of kRtfLongestKeptSide nor than their own size.
static bool withinBudget(const QTextDocument& document)
{
    using namespace faunora;
    if (document.blockCount() > kRtfMaxParagraphs)
        return false;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat()) {
                const QTextImageFormat format = it.fragment().charFormat().toImageFormat();
                const QSize size = pictureOf(&document, format).size();
                const QSize own = picturePixels(&document, format);
                if (size.width() > std::min(kRtfLongestKeptSide, own.width()) || size.height() > std::min(kRtfLongestKeptSide, own.height()))
                    return false;
            }
    return true;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace faunora;
    const QByteArray rtf(reinterpret_cast<const char*>(data), qsizetype(size));
    QTextDocument document;
    const bool read = readRtf(rtf, &document);
    // The check of the bounds alone, which decodes no picture, gives the read's verdict.
    if (rtfWithinBounds(rtf, nullptr) != read)
        abort();
    if (!read)
        return 0;
    if (!withinBudget(document))
        abort();
    QTextDocument again, third;
    if (!readRtf(writeRtf(&document), &again) || again.toPlainText() != document.toPlainText())
        abort();
    const QByteArray written = writeRtf(&again);
    if (!readRtf(written, &third) || writeRtf(&third) != written)
        abort();
    return 0;
}
