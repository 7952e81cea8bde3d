// The clinic's documents are bounded where they are read and where they are shown: every element the
// reader reads (its pictures in test_rtf_picture_repeats.cpp), repeated many times, is refused with a message or read and shown in the box within
// the budget of time and memory; each bound refuses the document with its reason; every picture a
// document holds shows, and one the pixel rule leaves out is told and kept as read.
#include "RtfShownInBox.h"

#include "clinic/rtf/RtfBudget.h"
#include "clinic/rtf/RtfObjects.h"
#include "clinic/rtf/RtfReader.h"
#include "clinic/rtf/RtfWriter.h"
#include "fuzz/repeats/RtfRepeats.h"
#include "support/Pictures.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QImageReader>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextImageFormat>
#include <gtest/gtest.h>

#include <cstdio>

using namespace faunora;
using namespace faunora::test;

namespace {

QList<QTextImageFormat> picturesOf(const QTextDocument& document)
{
    QList<QTextImageFormat> pictures;
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                pictures << it.fragment().charFormat().toImageFormat();
    return pictures;
}

QByteArray pictGroup(const char* word, const QByteArray& data, const char* size = "\\picwgoal6000\\pichgoal6000")
{
    return QByteArray("{\\pict\\") + word + size + " " + data.toHex() + "}";
}

} // namespace

// Each element of the generator but its pictures (test_rtf_picture_repeats.cpp), repeated, after a long text.
TEST(RtfBounds, EveryRepeatedElementIsRefusedOrShownWithinTheBudget)
{
    showEachRepeated([](const repeats::RtfElement& element) { return !element.repeated.contains("\\pict"); });
}

// Just within each bound a document reads; one more of the part refuses it, naming the bound.
TEST(RtfBounds, EachBoundRefusesTheDocumentWithItsReason)
{
    const auto document = [](const QByteArray& body) { return "{\\rtf1 " + body + "}"; };
    const QByteArray run("\\b x\\b0 y"); // two runs
    const QByteArray longWord(kRtfMaxParagraphCharacters, 'w');
    const struct {
        const char* part;
        QByteArray within;
        QByteArray over;
        const char* reason;
    } cases[] = {
        {"controls", document(QByteArray("\\b").repeated(kRtfMaxControls - 3)), document(QByteArray("\\b").repeated(kRtfMaxControls - 2)),
         "o documento tem mais de 2.000.000 palavras de controle e grupos, o máximo que esta tela mostra"},
        {"depth", document(QByteArray("{").repeated(kRtfMaxDepth - 1) + QByteArray("}").repeated(kRtfMaxDepth - 1)),
         document(QByteArray("{").repeated(kRtfMaxDepth) + QByteArray("}").repeated(kRtfMaxDepth)),
         "o documento tem grupos dentro de grupos em mais de 256 níveis"},
        {"characters", document((longWord + "\\par ").repeated(15) + QByteArray(kRtfMaxCharacters - 15 * longWord.size(), 'c')),
         document((longWord + "\\par ").repeated(15) + QByteArray(kRtfMaxCharacters - 15 * longWord.size() + 1, 'c')),
         "o documento tem mais de 1.000.000 caracteres de texto, o máximo que esta tela mostra"},
        {"characters of a paragraph", document("\\par " + longWord), document("\\par " + longWord + "w"),
         "o parágrafo 2 do documento tem mais de 65.536 caracteres, o máximo que esta tela mostra num parágrafo"},
        {"runs", document((run.repeated(kRtfMaxParagraphRuns / 2) + "\\par ").repeated(kRtfMaxRuns / kRtfMaxParagraphRuns)),
         document((run.repeated(kRtfMaxParagraphRuns / 2) + "\\par ").repeated(kRtfMaxRuns / kRtfMaxParagraphRuns) + "z"),
         "o documento tem mais de 200.000 trechos de formatação, imagens e objetos, o máximo que esta tela mostra"},
        {"runs of a paragraph", document(run.repeated(kRtfMaxParagraphRuns / 2)), document(run.repeated(kRtfMaxParagraphRuns / 2) + "\\b z"),
         "o parágrafo 1 do documento tem mais de 2.000 trechos de formatação, imagens e objetos, o máximo que esta tela mostra "
         "num parágrafo"},
        {"paragraphs", document(QByteArray("\\par ").repeated(kRtfMaxParagraphs - 1)),
         document(QByteArray("\\par ").repeated(kRtfMaxParagraphs)),
         "o documento tem mais de 100.000 parágrafos, o máximo que esta tela mostra"},
        {"table entries", document("{\\colortbl" + QByteArray(";").repeated(kRtfMaxTableEntries) + "}"),
         document("{\\colortbl" + QByteArray(";").repeated(kRtfMaxTableEntries + 1) + "}"),
         "o documento tem mais de 10.000 fontes e cores nas suas tabelas, o máximo que esta tela mostra"},
    };
    for (const auto& c : cases) {
        QTextDocument doc;
        QString error;
        EXPECT_TRUE(readRtf(c.within, &doc, &error)) << c.part << ": " << qPrintable(error);
        const ReadCost cost = measureRead([&] { EXPECT_FALSE(readRtf(c.over, &doc, &error)) << c.part; });
        EXPECT_EQ(error, QString::fromUtf8(c.reason)) << c.part;
        EXPECT_TRUE(doc.isEmpty()) << c.part;
        EXPECT_LE(cost.seconds, kSecondsAllowed) << c.part;
    }

    // The bytes, made in place (a document as large as the bound, a group of blanks skipped): it reads;
    // a byte more is refused before anything is read.
    QByteArray rtf(kRtfMaxBytes, ' ');
    const QByteArray head("{\\rtf1 {\\*\\x ");
    rtf.replace(0, head.size(), head).replace(rtf.size() - 2, 2, "}}");
    QTextDocument doc;
    QString error;
    ReadCost cost = measureRead([&] { EXPECT_TRUE(readRtf(rtf, &doc, &error)) << qPrintable(error); });
    std::printf("[ figures  ] a document of %lld MiB read: %.2f s\n", static_cast<long long>(kRtfMaxBytes / (1024 * 1024)), cost.seconds);
    EXPECT_LE(cost.seconds, kSecondsAllowed);
    rtf += ' ';
    EXPECT_FALSE(readRtf(rtf, &doc, &error));
    EXPECT_EQ(error, QString::fromUtf8("o documento tem 640,1 MB, mais que os 640 MB que esta tela lê"));
}

// A stored report of eight phone photos (4000 x 3000) shows all eight: no picture is left out for the
// others', each is decoded at the size it is drawn, and the document writes back as it was read.
TEST(RtfBounds, EveryPhotoOfAStoredDocumentShows)
{
    QByteArray rtf("{\\rtf1\\ansi Fotos do exame\\par ");
    QList<QByteArray> photos;
    for (int i = 0; i < 8; ++i) {
        photos << faunora::test::photoJpeg(4000, 3000, QColor(20 + 25 * i, 120, 200 - 20 * i));
        rtf += pictGroup("jpegblip", photos.last(), "\\picwgoal6000\\pichgoal4500") + "\\par ";
    }
    rtf += "fim}";
    const Shown shown = showInBox(rtf);
    std::printf("[ figures  ] eight photos of 4000 x 3000: %.2f s, %lld MiB\n", shown.cost.seconds,
                static_cast<long long>(shown.cost.peakGrowthMiB));
    ASSERT_TRUE(shown.ok) << qPrintable(shown.error);
    EXPECT_TRUE(shown.notices.isEmpty()) << qPrintable(shown.notices.join('\n'));
    EXPECT_LE(shown.cost.seconds, kSecondsAllowed);
    EXPECT_LE(shown.cost.peakGrowthMiB, kMiBAllowed);

    QTextDocument doc;
    ASSERT_TRUE(readRtf(rtf, &doc));
    const QList<QTextImageFormat> pictures = picturesOf(doc);
    ASSERT_EQ(pictures.size(), 8);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(picturePixels(&doc, pictures[i]), QSize(4000, 3000));
        const QImage drawn = pictureOf(&doc, pictures[i]);
        EXPECT_EQ(drawn.size(), QSize(400, 300));
        EXPECT_NEAR(QColor(drawn.pixel(200, 150)).red(), 20 + 25 * i, 6) << i;
    }
    const QByteArray written = writeRtf(&doc);
    for (const QByteArray& photo : photos)
        EXPECT_TRUE(written.contains(pictGroup("jpegblip", photo, "\\picwgoal6000\\pichgoal4500")));
}

// Pictures the rule refuses, whatever their size says, are told and kept as they were read.
TEST(RtfBounds, PicturesOverTheRuleAreToldAndKept)
{
    using namespace repeats::rtfdetail;
    const struct {
        const char* what;
        QByteArray group;
        const char* notice;
    } cases[] = {
        {"PNG over the cap", pictGroup("pngblip", pngClaiming(60000, 60000)),
         "A imagem 1 do documento tem 60000 x 60000 pixels, mais que os 67,1 milhões de pixels que uma imagem pode ter."},
        {"JPEG over the cap", pictGroup("jpegblip", jpegClaiming(65000, 65000, false)),
         "A imagem 1 do documento tem 65000 x 65000 pixels, mais que os 67,1 milhões de pixels que uma imagem pode ter."},
        {"bitmap over the cap", pictGroup("dibitmap0", dib(30000, 30000, false)),
         "A imagem 1 do documento tem 30000 x 30000 pixels, mais que os 67,1 milhões de pixels que uma imagem pode ter."},
        {"PNG of little data", pictGroup("pngblip", pngClaiming(8192, 8191)),
         "A imagem 1 do documento está danificada ou num formato que não é lido aqui."},
        {"JPEG of little data", pictGroup("jpegblip", jpegClaiming(8000, 8000, false)),
         "A imagem 1 do documento está danificada ou num formato que não é lido aqui."},
        {"bitmap of little data", pictGroup("dibitmap0", dib(8000, 8000, false)),
         "A imagem 1 do documento está danificada ou num formato que não é lido aqui."},
    };
    for (const auto& c : cases) {
        const QByteArray rtf = "{\\rtf1 antes " + c.group + " depois}";
        QTextDocument doc;
        QStringList notices;
        const ReadCost cost = measureRead([&] { ASSERT_TRUE(readRtf(rtf, &doc, nullptr, &notices)) << c.what; });
        EXPECT_EQ(notices, QStringList{QString::fromUtf8(c.notice)}) << c.what;
        EXPECT_LT(cost.peakGrowthMiB, 32) << c.what;
        EXPECT_TRUE(picturesOf(doc).isEmpty()) << c.what;
        EXPECT_TRUE(writeRtf(&doc).contains(c.group)) << c.what;
    }
}

// A camera's photo of 8000 x 6000 reads within the cap and is decoded at what the document shows; its
// JPEG data goes back as it was read, resized or not.
TEST(RtfBounds, APhotoFromACameraReadsAndKeepsItsData)
{
    const QByteArray jpeg = faunora::test::photoJpeg(8000, 6000, QColor(180, 120, 60));
    const QByteArray rtf = "{\\rtf1 " + pictGroup("jpegblip", jpeg, "\\picwgoal6000\\pichgoal4500") + "}";
    const Shown shown = showInBox(rtf);
    std::printf("[ figures  ] a photo of 8000 x 6000: %.2f s, %lld MiB\n", shown.cost.seconds,
                static_cast<long long>(shown.cost.peakGrowthMiB));
    ASSERT_TRUE(shown.ok) << qPrintable(shown.error);
    EXPECT_TRUE(shown.notices.isEmpty()) << qPrintable(shown.notices.join('\n'));
    EXPECT_LE(shown.cost.peakGrowthMiB, kMiBAllowed);

    QTextDocument doc;
    ASSERT_TRUE(readRtf(rtf, &doc));
    const QList<QTextImageFormat> pictures = picturesOf(doc);
    ASSERT_EQ(pictures.size(), 1);
    EXPECT_EQ(pictureOf(&doc, pictures[0]).size(), QSize(400, 300));
    EXPECT_EQ(QColor(pictureOf(&doc, pictures[0]).pixel(200, 150)).red() / 10, 18);
    EXPECT_TRUE(writeRtf(&doc).contains(pictGroup("jpegblip", jpeg, "\\picwgoal6000\\pichgoal4500")));
    QTextCursor cursor(&doc);
    cursor.setPosition(0);
    cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
    QTextImageFormat bigger = pictures[0];
    bigger.setWidth(440);
    cursor.setCharFormat(bigger);
    const QByteArray written = writeRtf(&doc);
    EXPECT_TRUE(written.contains("\\jpegblip\\picw8000\\pich6000\\picwgoal6600")) << written.left(200).constData();
    QTextDocument again;
    ASSERT_TRUE(readRtf(written, &again));
    EXPECT_EQ(picturesOf(again)[0].property(kRtfBlipBytes).toByteArray(), jpeg);
}
