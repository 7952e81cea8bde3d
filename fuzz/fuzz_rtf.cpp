// The clinic's rich-text reader on arbitrary data, and the writer over what it read: a document it
// reads writes out and reads back with the same text, and from then on writes the same bytes again
// (the first write may join runs whose looks only the writer makes alike).
// fuzz-qt: Core Gui Widgets
// fuzz-sources: clinic/rtf/RtfReader.cpp clinic/rtf/RtfWriter.cpp clinic/rtf/RtfObjects.cpp clinic/rtf/RtfPackage.cpp platform/Text1252.cpp
#include "clinic/rtf/RtfReader.h"
#include "clinic/rtf/RtfWriter.h"

#include <QApplication>
#include <QTextDocument>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // Text documents need fonts, and fonts an application: on the offscreen platform.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication application(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace faunora;
    QTextDocument document;
    if (!readRtf(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), &document))
        return 0;
    QTextDocument again, third;
    if (!readRtf(writeRtf(&document), &again) || again.toPlainText() != document.toPlainText())
        abort();
    const QByteArray written = writeRtf(&again);
    if (!readRtf(written, &third) || writeRtf(&third) != written)
        abort();
    return 0;
}
