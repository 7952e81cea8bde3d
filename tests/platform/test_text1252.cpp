#include "platform/Text1252.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace faunora;

namespace {
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}
} // namespace

TEST(Text1252, EncodesAndDecodesTheCodePage)
{
    const struct {
        const char16_t* text;
        QByteArray bytes;
    } cases[] = {
        {u"ção€", QByteArray("\xE7\xE3o\x80")},
        {u"“Ração” – 5‰ Š™", QByteArray("\x93Ra\xE7\xE3o\x94 \x96 5\x89 \x8A\x99")},
        {u"ÿ ß ñ", QByteArray("\xFF \xDF \xF1")},
        {u"", QByteArray()},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(toWindows1252(text), c.bytes) << text.toStdString();
        EXPECT_EQ(fromWindows1252(c.bytes), text) << text.toStdString();
    }
}

TEST(Text1252, CharactersOutsideTheCodePageBecomeQuestionMarks)
{
    EXPECT_EQ(toWindows1252(QString::fromUtf16(u"a中b🐶c")), QByteArray("a?b?c"));
    EXPECT_EQ(toWindows1252(QString::fromUtf16(u"Ő")), QByteArray("?"));
}

TEST(Text1252, EveryByteDecodesAndEncodesBack)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all += char(b);
    EXPECT_EQ(toWindows1252(fromWindows1252(all)), all);
}

TEST(Text1252, WritesCrLfAndReadsBothLineEnds)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("PEDIDO.CSV");
    QString error;
    ASSERT_TRUE(writeTextFile(path, {QString::fromUtf16(u"ção€;1"), "", "fim"}, &error)) << error.toStdString();
    EXPECT_EQ(fileBytes(path), QByteArray("\xE7\xE3o\x80;1\r\n\r\nfim\r\n"));

    ASSERT_TRUE(appendTextLine(path, "mais"));
    EXPECT_EQ(fileBytes(path).right(6), QByteArray("mais\r\n"));

    bool ok = false;
    EXPECT_EQ(readTextFileLines(path, &ok), QStringList({QString::fromUtf16(u"ção€;1"), "", "fim", "mais"}));
    EXPECT_TRUE(ok);

    QFile lfFile(dir.filePath("lfFile.txt"));
    ASSERT_TRUE(lfFile.open(QIODevice::WriteOnly));
    lfFile.write("um\ndois\r\ntr\xEAs");
    lfFile.close();
    EXPECT_EQ(readTextFileLines(lfFile.fileName()), QStringList({"um", "dois", QString::fromUtf16(u"três")}));
}

// The file is read a piece at a time: a line, or its CR LF, that spans two pieces is one line with its
// end removed, as when the bytes are split whole.
TEST(Text1252, LinesAcrossReadPiecesAreWhole)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("lista.txt");
    const QByteArray bytes = QByteArray(65535, 'a') + "\r\n" + QByteArray(70000, 'b') + "\r\n\r\nfim\r";
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    bool ok = false;
    const QStringList lines = readTextFileLines(path, &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(lines, QStringList({QString(65535, 'a'), QString(70000, 'b'), "", "fim"}));
    EXPECT_EQ(textLines1252(bytes), lines);
}

// A list of other bounds (the campaign's phone list) is read within its own, and what a writer checks
// against those bounds is exactly what the reader then takes back: at the bound it is read whole, one
// line or one character past it, refused, naming the bounds.
TEST(Text1252, AListOfItsOwnBoundsIsReadBackExactlyWhenItsWriterFindsItWithinThem)
{
    QTemporaryDir dir;
    const TextListBounds bounds{3, 10};
    const struct {
        QStringList lines;
        bool within;
    } cases[] = {
        {{"1234", "5678", "90"}, true},
        {{"1234", "5678", "901"}, false},
        {{"1", "2", "3", "4"}, false},
        {{"", "", ""}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines.join('|').toStdString());
        EXPECT_EQ(withinTextListBounds(c.lines, bounds), c.within);
        const QString path = dir.filePath("CELULARES.CSV");
        ASSERT_TRUE(writeTextFile(path, c.lines));
        bool ok = false;
        QString tooLarge;
        const QStringList read = readTextFileLines(path, &ok, &tooLarge, bounds);
        EXPECT_EQ(ok, c.within);
        EXPECT_EQ(read, c.within ? c.lines : QStringList());
        EXPECT_EQ(tooLarge, c.within ? QString()
                                     : QString::fromUtf8("O arquivo %1 é grande demais: passa de 3 linhas ou de 10 caracteres.").arg(path));
    }
}

TEST(Text1252, ReportsFilesThatCannotBeReadOrWritten)
{
    QTemporaryDir dir;
    bool ok = true;
    EXPECT_TRUE(readTextFileLines(dir.filePath("nao_existe.txt"), &ok).isEmpty());
    EXPECT_FALSE(ok);

    QString error;
    EXPECT_FALSE(writeTextFile(dir.filePath("sem_pasta/arquivo.txt"), {"x"}, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(appendTextLine(dir.filePath("sem_pasta/arquivo.txt"), "x", &error));
    // A line that cannot reach the disk when the file is closed (a full disk) is no line written.
    if (QFileInfo::exists("/dev/full")) {
        EXPECT_FALSE(appendTextLine("/dev/full", "x"));
    }
}
