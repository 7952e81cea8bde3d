// The clinic's RTF codec: round trips through a text document, the stored form of pictures and
// embedded files, and damaged data.
#include "clinic/ClinicTextEdit.h"
#include "clinic/rtf/RtfBudget.h"
#include "clinic/rtf/RtfFields.h"
#include "clinic/rtf/RtfObjects.h"
#include "clinic/rtf/RtfPackage.h"
#include "clinic/rtf/RtfPicture.h"
#include "clinic/rtf/RtfReader.h"
#include "clinic/rtf/RtfWriter.h"
#include "support/Pictures.h"
#include "support/ReadBudget.h"

#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QUrl>
#include <QtTest/QTest>
#include <functional>
#include <gtest/gtest.h>

using namespace faunora;
using faunora::test::imageBytes;

namespace {

QByteArray fixture(const char* name)
{
    QFile f(QStringLiteral(FAUNORA_TEST_SOURCE_DIR "/tests/fixtures/rtf/") + name);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return f.readAll();
}

// What a picture's check finds of its size alone, for data that is not read here.
PictureCheck ownSize(const QSize& pixels)
{
    PictureCheck check;
    check.pixels = pixels;
    return check;
}

QImage sample()
{
    QImage image(6, 4, QImage::Format_RGB32);
    image.fill(QColor(200, 30, 40));
    return image;
}

// The fragments of the document: text (or "<obj>") with its format.
struct Piece {
    QString text;
    QTextCharFormat format;
    Qt::Alignment alignment;
};
QList<Piece> pieces(const QTextDocument& doc)
{
    QList<Piece> out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            out.append({it.fragment().text(), it.fragment().charFormat(), b.blockFormat().alignment()});
    return out;
}

} // namespace

TEST(RtfCodec, RoundTripsThroughATextDocument)
{
    struct Case {
        const char* what;
        std::function<void(QTextCursor&)> build;
        std::function<void(const QList<Piece>&)> check;
    };
    const QImage image = sample();
    const QByteArray fileBytes("\x00\x01\xff{}\\ conteúdo", 16);
    const Case cases[] = {
        {"bold, italic, underline",
         [](QTextCursor& c) {
             QTextCharFormat f;
             f.setFontWeight(QFont::Bold);
             c.insertText("N", f);
             f = QTextCharFormat();
             f.setFontItalic(true);
             c.insertText("I", f);
             f = QTextCharFormat();
             f.setFontUnderline(true);
             c.insertText("U", f);
         },
         [](const QList<Piece>& p) {
             ASSERT_EQ(p.size(), 3);
             EXPECT_EQ(p[0].format.fontWeight(), QFont::Bold);
             EXPECT_TRUE(p[1].format.fontItalic());
             EXPECT_FALSE(p[1].format.fontWeight() > QFont::Normal);
             EXPECT_TRUE(p[2].format.fontUnderline());
         }},
        {"sizes",
         [](QTextCursor& c) {
             for (int size : {10, 12, 14, 16}) {
                 QTextCharFormat f;
                 f.setFontPointSize(size);
                 c.insertText(QString::number(size), f);
             }
         },
         [](const QList<Piece>& p) {
             ASSERT_EQ(p.size(), 4);
             for (int i = 0; i < 4; ++i)
                 EXPECT_EQ(p[i].format.fontPointSize(), 10 + 2 * i);
         }},
        {"alignment and paragraphs",
         [](QTextCursor& c) {
             c.insertText("esquerda");
             QTextBlockFormat centre;
             centre.setAlignment(Qt::AlignHCenter);
             c.insertBlock(centre);
             c.insertText("centro {chaves} \\barra\ttab");
         },
         [](const QList<Piece>& p) {
             ASSERT_EQ(p.size(), 2);
             EXPECT_EQ(p[0].alignment, Qt::AlignLeft);
             EXPECT_EQ(p[1].alignment, Qt::AlignHCenter);
             EXPECT_EQ(p[1].text, "centro {chaves} \\barra\ttab");
         }},
        {"Windows-1252 and other characters, a colour and a font",
         [](QTextCursor& c) {
             QTextCharFormat f;
             f.setForeground(QColor(255, 0, 0));
             f.setFontFamilies({"Arial"});
             c.insertText(QString::fromUtf8("ção€ Ωmega"), f);
         },
         [](const QList<Piece>& p) {
             ASSERT_EQ(p.size(), 1);
             EXPECT_EQ(p[0].text, QString::fromUtf8("ção€ Ωmega"));
             EXPECT_EQ(p[0].format.foreground().color(), QColor(255, 0, 0));
             EXPECT_EQ(p[0].format.fontFamilies().toStringList(), QStringList{"Arial"});
         }},
        {"a PNG and a JPEG picture",
         [&image](QTextCursor& c) {
             const std::pair<const char*, QSizeF> pictures[] = {{"png", {12, 8}}, {"jpeg", {6, 4}}};
             for (const auto& [kind, shown] : pictures) {
                 const QByteArray data = imageBytes(image, kind);
                 insertPicture(c, shown, checkDocumentPicture(kind, data), data, kind);
             }
             // A picture the document holds only as pixels is written as PNG.
             c.document()->addResource(QTextDocument::ImageResource, QUrl("pixels:1"), image);
             QTextImageFormat pixels;
             pixels.setName("pixels:1");
             pixels.setWidth(3);
             pixels.setHeight(2);
             c.insertImage(pixels);
         },
         [](const QList<Piece>& p) {
             int pictures = 0;
             for (const Piece& piece : p)
                 if (piece.format.isImageFormat()) {
                     ++pictures;
                     EXPECT_GT(piece.format.toImageFormat().width(), 0);
                 }
             EXPECT_EQ(pictures, 3);
             EXPECT_EQ(p[0].format.toImageFormat().width(), 12);
             EXPECT_EQ(p[1].format.property(kRtfBlipKind).toString(), "jpeg");
         }},
        {"an embedded file",
         [&fileBytes](QTextCursor& c) {
             c.insertText("antes ");
             insertEmbeddedFile(c, QString::fromUtf8("laudo ção.pdf"), fileBytes);
         },
         [&fileBytes](const QList<Piece>& p) {
             ASSERT_EQ(p.size(), 2);
             EXPECT_EQ(p[1].format.objectType(), kRtfEmbeddedFile);
             EXPECT_EQ(p[1].format.property(kRtfFileName).toString(), QString::fromUtf8("laudo ção.pdf"));
             EXPECT_EQ(p[1].format.property(kRtfFileBytes).toByteArray(), fileBytes);
         }},
    };
    for (const Case& c : cases) {
        QTextDocument first;
        QTextCursor cursor(&first);
        c.build(cursor);
        const QByteArray written = writeRtf(&first);
        QTextDocument second;
        QString error;
        ASSERT_TRUE(readRtf(written, &second, &error)) << c.what << qPrintable(error);
        c.check(pieces(second));
        // Our own output reads and writes back to the same text.
        EXPECT_EQ(writeRtf(&second), written) << c.what;
    }
}

TEST(RtfCodec, StoredDocumentsKeepWhatTheyCannotShow)
{
    const QByteArray stored = fixture("stored_exam.rtf");
    QTextDocument doc;
    ASSERT_TRUE(readRtf(stored, &doc));
    EXPECT_TRUE(doc.toPlainText().startsWith(QString::fromUtf8("Exame de sangue: coleta ção negrito\ncentro")));
    EXPECT_TRUE(doc.toPlainText().endsWith(QString::fromUtf8("Ωmega\n"))); // the last \par opens an empty paragraph
    QList<int> kinds;
    QByteArray kept;
    for (const Piece& p : pieces(doc)) {
        if (p.format.objectType() == kRtfEmbeddedFile) {
            EXPECT_EQ(p.format.property(kRtfFileName).toString(), "hemograma.pdf");
            EXPECT_EQ(p.format.property(kRtfFileBytes).toByteArray(), QByteArray("%PDF-1.4 exame de teste\n"));
        }
        if (p.format.objectType() >= kRtfEmbeddedFile)
            kinds << p.format.objectType();
        if (p.format.objectType() == kRtfKeptGroup)
            kept += p.format.property(kRtfRawGroup).toByteArray();
    }
    EXPECT_EQ(kinds, (QList<int>{kRtfEmbeddedFile, kRtfKeptGroup, kRtfKeptGroup}));
    EXPECT_TRUE(kept.startsWith("{\\pict\\wmetafile8"));
    // The metafile, the unknown object and the embedded file go back byte for byte.
    const QByteArray written = writeRtf(&doc);
    for (const char* start : {"{\\pict\\wmetafile8\\picw100", "{\\object\\objemb{\\*\\objclass Word.Document.8}",
                              "{\\object\\objemb{\\*\\objclass Package}"}) {
        const qsizetype at = stored.indexOf(start);
        ASSERT_GE(at, 0) << start;
        const qsizetype end = stored.indexOf("}\\par", at) + 1;
        EXPECT_TRUE(written.contains(stored.mid(at, end - at))) << start;
    }
    QTextDocument again;
    ASSERT_TRUE(readRtf(written, &again));
    EXPECT_EQ(writeRtf(&again), written);
}

// A picture goes back as it was read, byte for byte, however its group lays out its hex digits. A
// group that is its data in lines of one length between a head and a tail is not held beside the data
// (a document holds its pictures' bytes once, not again as the hex they were read from); any other is
// held as read.
TEST(RtfCodec, PicturesGoBackAsReadHoldingTheirDataOnce)
{
    const QByteArray jpeg = imageBytes(sample(), "JPEG");
    const QByteArray hex = jpeg.toHex();
    const auto lines = [&hex](qsizetype width, const QByteArray& lineBreak, bool upper = false) {
        QByteArrayList out;
        for (qsizetype i = 0; i < hex.size(); i += width)
            out << (upper ? hex.mid(i, width).toUpper() : hex.mid(i, width));
        return out.join(lineBreak);
    };
    const QByteArray head("{\\pict\\jpegblip\\picwgoal600\\pichgoal450 ");
    const struct {
        const char* what;
        QByteArray group;
        bool heldAsRead;
    } cases[] = {
        {"as this program writes it", "{\\pict\\jpegblip\\picw6\\pich4\\picwgoal90\\pichgoal60\n" + lines(128, "\n") + "\n}", false},
        {"on one line", head + hex + "}", false},
        {"in lines of 64 ended by CR LF, after the picture's properties",
         "{\\pict{\\*\\picprop{\\sp{\\sn wzName}{\\sv Foto 1}}}\\jpegblip\\picwgoal600\\pichgoal450\r\n" + lines(64, "\r\n")
             + "\r\n}",
         false},
        {"in upper case", head + lines(78, "\n", true) + "}", false},
        {"in lines of two lengths", head + hex.left(100) + "\n" + hex.mid(100, 50) + "\n" + hex.mid(150) + "}", true},
        {"with a blank inside a line", head + hex.left(10) + " " + hex.mid(10) + "}", true},
    };
    for (const auto& c : cases) {
        const QByteArray rtf = "{\\rtf1\\ansi antes " + c.group + " depois}";
        QTextDocument doc;
        ASSERT_TRUE(readRtf(rtf, &doc)) << c.what;
        QList<QTextImageFormat> pictures;
        for (const Piece& p : pieces(doc))
            if (p.format.isImageFormat())
                pictures << p.format.toImageFormat();
        ASSERT_EQ(pictures.size(), 1) << c.what;
        EXPECT_EQ(pictures[0].property(kRtfBlipBytes).toByteArray(), jpeg) << c.what;
        EXPECT_EQ(pictures[0].hasProperty(kRtfRawGroup), c.heldAsRead) << c.what;
        const QByteArray written = writeRtf(&doc);
        EXPECT_TRUE(written.contains(c.group)) << c.what;
        QTextDocument again;
        ASSERT_TRUE(readRtf(written, &again)) << c.what;
        EXPECT_EQ(writeRtf(&again), written) << c.what;
    }
}

// The digest a screen keeps to tell a changed document follows what the document would write: each
// edit changes it exactly when it changes the written text, pictures kept in either form and embedded
// files included. It is taken without writing the document: its pictures' data count by the digests
// taken when they were read, so a document of many photos costs little memory to digest.
TEST(RtfCodec, TheDigestFollowsWhatIsWrittenWithoutWritingIt)
{
    const QByteArray jpeg = imageBytes(sample(), "JPEG");
    const QByteArray hex = jpeg.toHex();
    const QByteArray stored = fixture("stored_exam.rtf");
    // A picture as this program writes it, one whose lines differ in length (kept as read) and the
    // exam's metafile, embedded file and unknown object.
    const QByteArray rtf = stored.left(stored.lastIndexOf('}')) + "\\par {\\pict\\jpegblip\\picwgoal90\\pichgoal60\n"
                           + hex + "\n}{\\pict\\jpegblip\\picwgoal90\\pichgoal60 " + hex.left(100) + "\n" + hex.mid(100)
                           + "} fim}";
    // The n-th picture of the document, selected.
    const auto picture = [](QTextDocument& doc, int n) {
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it)
                if (it.fragment().charFormat().isImageFormat() && n-- == 0) {
                    QTextCursor c(&doc);
                    c.setPosition(it.fragment().position());
                    c.setPosition(it.fragment().position() + 1, QTextCursor::KeepAnchor);
                    return c;
                }
        ADD_FAILURE() << "no such picture";
        return QTextCursor(&doc);
    };
    const auto resize = [&picture](QTextDocument& doc, int n, double factor) {
        QTextCursor c = picture(doc, n);
        QTextImageFormat f = c.charFormat().toImageFormat();
        f.setWidth(f.width() * factor);
        f.setHeight(f.height() * factor);
        c.setCharFormat(f);
    };
    const struct {
        const char* what;
        std::function<void(QTextDocument&)> edit;
    } edits[] = {
        {"nothing", [](QTextDocument&) {}},
        {"a letter typed and taken back", [](QTextDocument& doc) {
             QTextCursor c(&doc);
             c.insertText("x");
             c.deletePreviousChar();
         }},
        {"a letter typed", [](QTextDocument& doc) { QTextCursor(&doc).insertText("x"); }},
        {"a word made bold", [](QTextDocument& doc) {
             QTextCursor c(&doc);
             c.movePosition(QTextCursor::EndOfWord, QTextCursor::KeepAnchor);
             QTextCharFormat bold;
             bold.setFontWeight(QFont::Bold);
             c.mergeCharFormat(bold);
         }},
        {"a picture resized", [&resize](QTextDocument& doc) { resize(doc, 0, 1.1); }},
        {"a picture resized and sized back", [&resize](QTextDocument& doc) {
             resize(doc, 0, 2);
             resize(doc, 0, 0.5);
         }},
        {"a picture kept as read resized", [&resize](QTextDocument& doc) { resize(doc, 1, 0.9); }},
        {"a picture put in place of another of its size", [&picture, &jpeg](QTextDocument& doc) {
             QTextCursor c = picture(doc, 0);
             c.removeSelectedText();
             QByteArray other = jpeg;
             other[other.size() / 2] = char(other[other.size() / 2] ^ 1);
             insertPicture(c, QSizeF(6, 4), ownSize(QSize(6, 4)), other, "jpeg");
         }},
        {"the same picture put in again", [&picture, &jpeg](QTextDocument& doc) {
             QTextCursor c = picture(doc, 0);
             c.removeSelectedText();
             insertPicture(c, QSizeF(6, 4), ownSize(QSize(6, 4)), jpeg, "jpeg");
         }},
        {"a file embedded", [](QTextDocument& doc) {
             QTextCursor c(&doc);
             insertEmbeddedFile(c, "laudo.pdf", "%PDF-1.4 laudo");
         }},
    };
    QTextDocument original;
    ASSERT_TRUE(readRtf(rtf, &original));
    const QByteArray written = writeRtf(&original), digest = rtfDigest(&original);
    for (const auto& e : edits) {
        QTextDocument doc;
        ASSERT_TRUE(readRtf(rtf, &doc));
        e.edit(doc);
        EXPECT_EQ(rtfDigest(&doc) != digest, writeRtf(&doc) != written) << e.what;
    }

    // Forty megabytes of photos are digested in the memory of a few of their lines.
    QTextDocument photos;
    QTextCursor cursor(&photos);
    QByteArray data(5'000'000, '\0');
    for (int i = 0; i < 8; ++i) {
        data[0] = char(i);
        insertPicture(cursor, QSizeF(400, 300), ownSize(QSize(4000, 3000)), QByteArray(data), "jpeg");
    }
    QByteArray taken;
    const test::ReadCost cost = test::measureRead([&] { taken = rtfDigest(&photos); });
    EXPECT_LT(cost.peakGrowthMiB, 8);
    EXPECT_EQ(taken.size(), 20);
}

TEST(RtfCodec, DeviceIndependentBitmapsShow)
{
    QTextDocument doc;
    ASSERT_TRUE(readRtf(fixture("stored_dib.rtf"), &doc));
    const QList<Piece> p = pieces(doc);
    ASSERT_EQ(p.size(), 2);
    EXPECT_EQ(p[0].format.fontPointSize(), 10);
    ASSERT_TRUE(p[1].format.isImageFormat());
    EXPECT_EQ(p[1].format.toImageFormat().width(), 20);
    const QImage picture = pictureOf(&doc, p[1].format.toImageFormat());
    EXPECT_EQ(picture.size(), QSize(2, 2));
    EXPECT_EQ(QColor(picture.pixel(0, 1)), QColor(255, 0, 0)); // bottom row first in the bitmap
}

// A report saved by another word processor: font names with their descriptions ({\\*\\falt ...}), a
// footnote, a table, struck, raised, lowered and hidden text.
TEST(RtfCodec, DocumentsOfOtherWritersKeepTheirStructure)
{
    const QByteArray stored = fixture("laudo_outro_editor.rtf");
    QTextDocument doc;
    QString error;
    ASSERT_TRUE(readRtf(stored, &doc, &error)) << qPrintable(error);
    QString shown;
    QList<Piece> all = pieces(doc);
    for (const Piece& p : all)
        if (p.format.objectType() == QTextFormat::NoObject)
            shown += p.text;
    EXPECT_TRUE(shown.contains("Hemograma completo")) << qPrintable(shown);
    EXPECT_FALSE(shown.contains("Coletado em jejum")) << "the footnote stays out of the running text";
    EXPECT_TRUE(shown.contains("Deep A\tDeep B")) << qPrintable(shown);
    EXPECT_FALSE(shown.contains("nota interna")) << "hidden text is not shown";
    const auto piece = [&](const QString& text) {
        for (const Piece& p : all)
            if (p.text == text)
                return p.format;
        ADD_FAILURE() << qPrintable(text);
        return QTextCharFormat();
    };
    EXPECT_TRUE(piece("antiga").fontStrikeOut());
    int raised = 0, lowered = 0, hidden = 0, footnotes = 0;
    for (const Piece& p : all) {
        raised += p.text == "2" && p.format.verticalAlignment() == QTextCharFormat::AlignSuperScript;
        lowered += p.text == "2" && p.format.verticalAlignment() == QTextCharFormat::AlignSubScript;
        if (p.format.objectType() == kRtfHiddenText) {
            ++hidden;
            EXPECT_EQ(p.format.property(kRtfHiddenCharacters).toString(), " nota interna");
        }
        footnotes += p.format.objectType() == kRtfKeptGroup &&
                     p.format.property(kRtfRawGroup).toByteArray().contains("Coletado em jejum");
    }
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(lowered, 1);
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(footnotes, 1);
    for (const Piece& p : all)
        for (const QString& family : p.format.fontFamilies().toStringList())
            EXPECT_FALSE(family.contains("Times New Roman") && family != "Times New Roman") << qPrintable(family);

    // Written and read again, all of it stays: struck, raised, lowered, hidden, the footnote.
    const QByteArray written = writeRtf(&doc);
    EXPECT_FALSE(written.contains("falt")) << "no font name carries its description";
    QTextDocument again;
    ASSERT_TRUE(readRtf(written, &again));
    EXPECT_EQ(writeRtf(&again), written);
    EXPECT_EQ(again.toPlainText(), doc.toPlainText());
    for (const char* word : {"\\strike", "\\super", "\\sub", "\\v ", "Coletado em jejum"})
        EXPECT_TRUE(written.contains(word)) << word;
}

// Hidden text with a tab, a line break and a character written as \u in it stays one hidden run,
// read as typed or as written back.
TEST(RtfCodec, HiddenTextKeepsItsTabsInOneRun)
{
    for (const QByteArray& rtf : {QByteArray("{\\rtf1 {\\v a\tb\\tab c\\line d\\u937?e}}"), QByteArray("{\\v \xff\t}")}) {
        QTextDocument doc, again;
        ASSERT_TRUE(readRtf(rtf, &doc)) << rtf.constData();
        ASSERT_TRUE(readRtf(writeRtf(&doc), &again));
        for (const QTextDocument* d : {&doc, &again}) {
            QStringList hidden;
            for (const Piece& p : pieces(*d))
                if (p.format.objectType() == kRtfHiddenText)
                    hidden << p.format.property(kRtfHiddenCharacters).toString();
            EXPECT_EQ(hidden.size(), 1) << rtf.constData() << " " << hidden.join('|').toStdString();
        }
        EXPECT_EQ(again.toPlainText(), doc.toPlainText()) << rtf.constData();
    }
}

// A paragraph of as many formatted runs as a paragraph may hold reads in about the time of the same
// runs each in a paragraph of its own, with every run as written (laid out again at every run, such a
// paragraph takes the square of its runs).
TEST(RtfCodec, LongParagraphsReadInTheTimeOfTheirRuns)
{
    const auto rtfOf = [](const QByteArray& run, int times, const QByteArray& after) {
        QByteArray rtf("{\\rtf1\\ansi ");
        for (int i = 0; i < times; ++i)
            rtf += run + after;
        return rtf + "}";
    };
    const auto timedRead = [](const QByteArray& rtf, QTextDocument* doc) {
        QElapsedTimer clock;
        clock.start();
        EXPECT_TRUE(readRtf(rtf, doc));
        return clock.elapsed();
    };
    const struct {
        const char* run;
        int times;
        const char* text;
        int fragments; // adjacent runs that look alike are one fragment
    } cases[] = {{"\\b x\\b0 y", int(kRtfMaxParagraphRuns / 2), "xy", int(kRtfMaxParagraphRuns)},
                 {"{\\b x}", int(kRtfMaxParagraphRuns), "x", 1}};
    for (const auto& c : cases) {
        QTextDocument paragraphs, oneParagraph;
        const qint64 split = timedRead(rtfOf(c.run, c.times, "\\par "), &paragraphs);
        const qint64 one = timedRead(rtfOf(c.run, c.times, ""), &oneParagraph);
        EXPECT_LT(one, 4 * split + 2000) << c.run << ": " << one << " ms in one paragraph, " << split << " ms in paragraphs";

        EXPECT_EQ(paragraphs.blockCount(), c.times + 1) << c.run;
        ASSERT_EQ(oneParagraph.blockCount(), 1) << c.run;
        const QList<Piece> runs = pieces(oneParagraph);
        EXPECT_EQ(runs.size(), c.fragments) << c.run;
        QString text;
        for (const Piece& p : runs) {
            text += p.text;
            EXPECT_EQ(p.format.fontWeight() == QFont::Bold, p.text.startsWith('x')) << c.run << " " << qPrintable(p.text);
        }
        EXPECT_EQ(text, QString(c.text).repeated(c.times)) << c.run;
        EXPECT_EQ(paragraphs.toPlainText().remove('\n'), text) << c.run;
    }
}

TEST(RtfCodec, FontDescriptionsSeveralDocumentsAndWhatItCannotRead)
{
    // A font table as another writer makes it, with the font's classification in {\*\panose ...}.
    QTextDocument doc;
    ASSERT_TRUE(readRtf("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0\\fprq2"
                        "{\\*\\panose 020b0604020202020204}Helvetica;}{\\f1\\fnil Courier New;}}"
                        "\\f0 um}{\\rtf1\\ansi\\f0 dois}\r\n",
                        &doc));
    EXPECT_EQ(doc.toPlainText(), "um\ndois") << "every document of the file is read";
    const QList<Piece> p = pieces(doc);
    ASSERT_FALSE(p.isEmpty());
    EXPECT_EQ(p[0].format.fontFamilies().toStringList(), QStringList{"Helvetica"});
    EXPECT_TRUE(writeRtf(&doc).contains(" Helvetica;}"));

    // What the reader cannot read is refused with a message, never dropped.
    const struct {
        const char* rtf;
        const char* message;
    } refused[] = {{"{\\rtf1\\ansi\\ansicpg1251 x}", "o documento usa a página de código 1251, que não é lida aqui"},
                   {"{\\rtf1\\mac x}", "o documento usa um conjunto de caracteres que não é lido aqui"},
                   {"{\\rtf1 x} resto", "há dados depois do fim do documento"}};
    for (const auto& r : refused) {
        QString error;
        EXPECT_FALSE(readRtf(r.rtf, &doc, &error)) << r.rtf;
        EXPECT_EQ(error, QString::fromUtf8(r.message)) << r.rtf;
    }
}

TEST(RtfCodec, DamagedDataFailsCleanly)
{
    const char* damaged[] = {
        "{\\rtf1 sem fim",
        "texto solto",
        "{\\rtf1{\\pict\\pngblip 89504e4}}",
        "{\\rtf1{\\pict\\pngblip 89504e4g}}",
        "{\\rtf1 \\bin999999999 x}",
        "{\\rtf1{\\pict\\bin40 abc}}",
        "{\\rtf1 \\'4",
        "{\\rtf1 \\fs99999999999 x}",
        "{\\rtf1{\\object{\\*\\objclass Package}{\\*\\objdata 0105}}",
        "",
    };
    for (const char* data : damaged) {
        QTextDocument doc;
        doc.setPlainText("antes");
        QString error;
        EXPECT_FALSE(readRtf(QByteArray(data), &doc, &error)) << data;
        EXPECT_FALSE(error.isEmpty()) << data;
        EXPECT_TRUE(doc.isEmpty()) << data;
    }
    // A package whose lengths run past its data is no file: the object is kept as it is.
    QByteArray package = writePackagedFile({"a.txt", "abc"});
    EXPECT_TRUE(readPackagedFile(package).has_value());
    for (qsizetype cut : {package.size() - 1, qsizetype(20), qsizetype(3)})
        EXPECT_FALSE(readPackagedFile(package.left(cut)).has_value()) << cut;
}

namespace {

// The format of the run of the document that shows `text` (after a letter typed before it).
QTextCharFormat runShowing(const QTextDocument& doc, const QString& text)
{
    for (const Piece& p : pieces(doc))
        if (p.text.endsWith(text))
            return p.format;
    ADD_FAILURE() << "no run shows " << qPrintable(text);
    return QTextCharFormat();
}

// A document whose text after "Paciente: " is `bytes` in a font of that charset.
QByteArray inCharset(int charset, const QByteArray& bytes)
{
    return "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}{\\f1\\fnil\\fcharset" + QByteArray::number(charset)
           + " Fonte;}}\\f0 Paciente: \\f1 " + bytes + "\\f0 .}";
}

// The document's characters as they are, a paragraph a line (plain text would turn a non-breaking
// space into a space).
QString charactersOf(const QTextDocument& doc) { return doc.toRawText().replace(QChar::ParagraphSeparator, u'\n'); }

} // namespace

// What other editors write, and what pasted text brings, as staff found it: each document read into
// the clinic's box shows what it says (symbol words, the 8-bit text of each font's charset, breaks,
// a link, highlighting, capitals; no first-page header or footer), and with one letter typed and
// saved, what is stored reads back the same, the letter before it, and writes again as it was.
TEST(RtfCodec, EveryWordAnotherEditorWritesIsShownAndSavedAsItReads)
{
    const auto underlinedLink = [](const QTextDocument& doc) {
        const QTextCharFormat link = runShowing(doc, QString::fromUtf8("laudo do laboratório"));
        EXPECT_TRUE(link.isAnchor());
        EXPECT_EQ(link.anchorHref(), "http://lab.example/laudo/98765");
        EXPECT_TRUE(link.fontUnderline());
        EXPECT_FALSE(runShowing(doc, "Ver ").isAnchor());
    };
    const struct {
        const char* what;
        QByteArray rtf;
        const char* shown;
        std::function<void(const QTextDocument&)> check = {};
    } cases[] = {
        {"the exam's dashes, bullet and quotes",
         "{\\rtf1\\ansi Retorno \\endash dia 20\\par \\bullet Amoxicilina\\par Tutora disse: \\ldblquote ela n\\'e3o come\\rdblquote "
         "\\emdash observar.}",
         "Retorno –dia 20\n•Amoxicilina\nTutora disse: “ela não come”—observar."},
        {"the other symbol words",
         "{\\rtf1 a\\emspace b\\enspace c\\qmspace d\\lquote e\\rquote f\\zwj g\\zwnj h\\zwbj i\\zwnbo j\\ltrmark k\\rtlmark l\\~m\\_n\\-o}",
         "a\u2003b\u2002c\u2005d‘e’f\u200Dg\u200Ch\u200Bi\u2060j\u200Ek\u200Fl\u00A0m\u2011n\u00ADo"},
        {"Central European", inCharset(238, "\\'c8esk\\'e1"), "Paciente: Česká."},
        {"Central European in raw bytes", inCharset(238, "\xc8" "esk\xe1"), "Paciente: Česká."},
        {"Greek", inCharset(161, "\\'d9\\'f4\\'df\\'f4\\'e9\\'e4\\'e1"), "Paciente: Ωτίτιδα."},
        {"Cyrillic", inCharset(204, "\\'d1\\'ee\\'e1\\'e0\\'ea\\'e0"), "Paciente: Собака."},
        {"Turkish", inCharset(162, "Kedi a\\'fe\\'fds\\'fd"), "Paciente: Kedi aşısı."},
        {"Baltic", inCharset(186, "\\'d0un\\'f8"), "Paciente: Šunų."},
        {"Shift-JIS, a pair's second byte as a letter", inCharset(128, "\\'8c\\'a2\\'82\\'cc\\'8e\\'a8 \\'83A"), "Paciente: 犬の耳 ア."},
        {"Simplified Chinese", inCharset(134, "\\'c3\\'a8"), "Paciente: 猫."},
        {"Traditional Chinese", inCharset(136, "\\'aa\\'af"), "Paciente: 狗."},
        {"Korean", inCharset(129, "\\'b0\\'ed\\'be\\'e7\\'c0\\'cc"), "Paciente: 고양이."},
        {"Johab", inCharset(130, "\\'88\\'81"), "Paciente: 개."},
        {"the Symbol font", "{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1\\ftech\\fcharset2 Symbol;}}\\f0 {\\f1 \\'b7\\tab}dose \\f1 a\\'b1\\'b0}",
         "•\tdose α±°"},
        {"a page, a section and a column", "{\\rtf1 Resultado parcial\\page Resultado final\\sect Anexo\\column Coluna}",
         "Resultado parcial\nResultado final\nAnexo\nColuna"},
        {"a link", "{\\rtf1{\\colortbl;\\red0\\green0\\blue255;}Ver {\\field{\\*\\fldinst{HYPERLINK \"http://lab.example/laudo/98765\"}}"
                   "{\\fldrslt{\\ul\\cf1 laudo do laborat\\'f3rio}}} hoje.}",
         "Ver laudo do laboratório hoje.", underlinedLink},
        {"a date field", "{\\rtf1 Em {\\field{\\*\\fldinst DATE \\\\@ \"dd/MM/yyyy\"}{\\fldrslt 05/03/2024}}.}", "Em 05/03/2024.",
         [](const QTextDocument& doc) {
             const QTextCharFormat date = runShowing(doc, "05/03/2024");
             EXPECT_EQ(date.property(kRtfFieldInstruction).toString(), "DATE \\@ \"dd/MM/yyyy\"");
             EXPECT_FALSE(date.isAnchor());
         }},
        {"highlighting", "{\\rtf1{\\colortbl;\\red255\\green255\\blue0;\\red0\\green255\\blue0;}Alergia: {\\highlight1 DIPIRONA} e {\\cb2 L\\'c1TEX}}",
         "Alergia: DIPIRONA e LÁTEX",
         [](const QTextDocument& doc) {
             EXPECT_EQ(runShowing(doc, "DIPIRONA").background().color(), QColor(255, 255, 0));
             EXPECT_EQ(runShowing(doc, QString::fromUtf8("LÁTEX")).background().color(), QColor(0, 255, 0));
             EXPECT_FALSE(runShowing(doc, "Alergia: ").hasProperty(QTextFormat::BackgroundBrush));
         }},
        {"capitals", "{\\rtf1 Diagn\\'f3stico: {\\caps otite externa}}", "Diagnóstico: otite externa",
         [](const QTextDocument& doc) {
             EXPECT_EQ(runShowing(doc, "otite externa").fontCapitalization(), QFont::AllUppercase);
             EXPECT_EQ(runShowing(doc, QString::fromUtf8("Diagnóstico: ")).fontCapitalization(), QFont::MixedCase);
         }},
        {"first-page header and footer", "{\\rtf1{\\headerf cabec}{\\footerf rodape}{\\header outro}corpo}", "corpo"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ClinicTextEdit box(nullptr, QStringLiteral("rtxt_Teste"));
        box.show();
        QString error;
        ASSERT_TRUE(box.loadRtf(c.rtf, &error)) << qPrintable(error);
        EXPECT_EQ(charactersOf(*box.document()), QString::fromUtf8(c.shown));
        if (c.check)
            c.check(*box.document());

        QTest::keyClick(&box, Qt::Key_X);
        const QByteArray stored = box.rtf();
        QTextDocument again;
        ASSERT_TRUE(readRtf(stored, &again, &error)) << qPrintable(error);
        EXPECT_EQ(charactersOf(again), "x" + QString::fromUtf8(c.shown));
        if (c.check)
            c.check(again);
        EXPECT_EQ(writeRtf(&again), stored);
    }
}
