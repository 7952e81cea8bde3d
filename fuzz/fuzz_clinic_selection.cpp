// A clinic document's selection as another running program hands it over (a drag, the clipboard),
// then read as a paste is read: the bytes as they are, or a note naming the file its giver wrote.
// Whatever a note says, it is read only as a file the giver made in the user's own folder, of a size a
// document takes, and one naming nothing of the kind is refused at once; what is read goes in as a
// paste beside pictures a document already shows, within the reader's budget.
// fuzz-qt: Core Gui Widgets
// fuzz-sources: clinic/SelectionHandOver.cpp platform/FormHelpers.cpp platform/RunFiles.cpp clinic/rtf/RtfReader.cpp clinic/rtf/RtfWriter.cpp clinic/rtf/RtfCharacters.cpp clinic/rtf/RtfFields.cpp clinic/rtf/RtfObjects.cpp clinic/rtf/RtfPackage.cpp clinic/rtf/RtfBudget.cpp clinic/rtf/RtfPicture.cpp platform/Text1252.cpp platform/VbFormat.cpp imaging/PictureFiles.cpp imaging/ImagingSwitches.cpp imaging/readers/PngReader.cpp imaging/readers/PngPixels.cpp imaging/readers/Inflate.cpp imaging/readers/ZlibAccess.cpp imaging/readers/BmpCodec.cpp imaging/readers/GifReader.cpp imaging/readers/IconReader.cpp imaging/readers/ReaderAlpha.cpp imaging/readers/JpegHeader.cpp imaging/readers/DecodeWork.cpp
#include "clinic/SelectionHandOver.h"
#include "clinic/rtf/RtfBudget.h"
#include "clinic/rtf/RtfPicture.h"
#include "clinic/rtf/RtfReader.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTextDocument>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication application(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace faunora;
    const QByteArray payload(reinterpret_cast<const char*>(data), qsizetype(size));
    QString why;
    QElapsedTimer took;
    took.start();
    const QByteArray rtf = receivedSelection(payload, kRtfMaxBytes, &why);
    // Nothing the giver made is named by what the fuzzer writes: no note is waited for.
    if (took.elapsed() > 1000 || (rtf.isEmpty() && why.isEmpty() && !payload.isEmpty()))
        abort();
    QTextDocument pasted;
    QStringList notices;
    readPastedRtf(rtf, &pasted, kRtfDocumentPictureWork / 2, &why, &notices);
    return 0;
}
