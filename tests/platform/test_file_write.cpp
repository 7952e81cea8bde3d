// Files written so that a failure is seen: into a full folder every way of writing a file fails with
// the cause, keeps the earlier file as it was and leaves nothing beside it.
#include "platform/FileWrite.h"
#include "platform/Printing.h"
#include "platform/Text1252.h"
#include "support/FullFolder.h"
#include "support/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

using namespace faunora;
using namespace faunora::test;

namespace {

QString filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name).join(",");
}

// Streams into a file as a library writing to a device does (the PDF writer): small pieces, and now
// and then one larger than a file device's buffer, which a disk that fills part way cuts short.
bool streamInto(const QString& path, QString* error)
{
    FileBeingWritten file(path);
    if (!file.create(error))
        return false;
    for (int piece = 0; piece < 40; ++piece) {
        for (int small = 0; small < 50; ++small)
            file.write(QByteArray(90, char('a' + small % 26)) + "\n");
        file.write(QByteArray(20 * 1024, char('0' + piece % 10)));
    }
    return file.commit(error);
}

// A full folder, and one nearly full, whose disk takes the first pieces of a write and cuts it short
// (a write larger than a file device's buffer then comes back with a short count and no error): every
// way of writing a file fails with the cause, keeps the earlier file as it was (an appended file ends
// where it ended) and leaves nothing beside it.
TEST(FileWrite, AFullFolderIsToldAndKeepsTheEarlierFile)
{
    QImage picture(400, 300, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    QImage grain(300, 300, QImage::Format_RGB32);
    for (int y = 0; y < grain.height(); ++y)
        for (int x = 0; x < grain.width(); ++x)
            grain.setPixel(x, y, qRgb((x * 7919 + y * 104729) % 251, (x * y + 17) % 253, (x ^ y) & 0xff));
    QStringList phones;
    for (int i = 0; i < 3000; ++i)
        phones << QStringLiteral("55119%1").arg(87654321 - i);
    const struct {
        const char* name;
        std::function<bool(const QString&, QString*)> write;
    } writers[] = {
        {"bytes.bin", [](const QString& p, QString* e) { return writeWholeFile(p, QByteArray(64 * 1024, 'n'), e); }},
        {"contrato.bmp", [&](const QString& p, QString* e) { return savePicture(picture, p, "BMP", e); }},
        {"cartaz.png", [&](const QString& p, QString* e) { return savePicture(grain, p, "PNG", e); }},
        {"lista.txt", [&](const QString& p, QString* e) { return writeTextFile(p, phones, e); }},
        {"log.txt", [](const QString& p, QString* e) { return appendTextLine(p, QString(40 * 1024, 'L'), e); }},
        {"impressao.pdf", streamInto},
    };
    for (const qint64 room : {qint64(0), qint64(8 * 1024), qint64(16 * 1024)}) {
        SCOPED_TRACE(room);
        FullFolder folder;
        if (!folder.mounted())
            GTEST_SKIP() << folder.skipReason().toStdString();
        for (const auto& w : writers)
            ASSERT_TRUE(writeWholeFile(folder.filePath(w.name), "ANTIGO")) << w.name;
        ASSERT_TRUE(folder.fill(room));
        for (const auto& w : writers) {
            SCOPED_TRACE(w.name);
            QString error;
            EXPECT_FALSE(w.write(folder.filePath(w.name), &error));
            EXPECT_EQ(error, QString::fromUtf8("sem espaço em disco"));
            EXPECT_EQ(fileContents(folder.filePath(w.name)), "ANTIGO");
        }
        EXPECT_EQ(filesIn(folder.path()), ".enchimento,bytes.bin,cartaz.png,contrato.bmp,impressao.pdf,lista.txt,log.txt");

        // With room again the same writes go through, whole.
        folder.makeRoom();
        for (const auto& w : writers)
            EXPECT_TRUE(w.write(folder.filePath(w.name), nullptr)) << w.name;
        EXPECT_EQ(QImage(folder.filePath("contrato.bmp")).size(), QSize(400, 300));
        EXPECT_EQ(QImage(folder.filePath("cartaz.png")), grain);
        EXPECT_EQ(fileContents(folder.filePath("lista.txt")).count("\r\n"), 3000);
        EXPECT_EQ(fileContents(folder.filePath("log.txt")), "ANTIGO" + QByteArray(40 * 1024, 'L') + "\r\n");
        EXPECT_EQ(QFileInfo(folder.filePath("impressao.pdf")).size(), 40 * (50 * 91 + 20 * 1024));
    }
}

// A new file that its folder does not let the clerk make is told for what it is, whichever way it is
// written (bytes, a picture, a text list or a line added to one, a library's file aside, a print to
// a PDF): a write-protected folder, or a folder of another owner, never "arquivo inexistente".
TEST(FileWrite, ANewFileItsFolderRefusesIsToldForWhatItIs)
{
    std::optional<FullFolder> mounted;
    std::optional<QTemporaryDir> owned;
    QString folder;
    QString cause;
    if (::geteuid() == 0) {
        mounted.emplace();
        if (!mounted->mounted() || !mounted->makeReadOnly())
            GTEST_SKIP() << "no file system of the test's own to protect: " << mounted->skipReason().toStdString();
        folder = mounted->path();
        cause = QString::fromUtf8("a pasta é somente para leitura");
    } else {
        owned.emplace();
        folder = owned->path();
        ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        cause = QString::fromUtf8("sem permissão para criar arquivos na pasta");
    }
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    const struct {
        const char* name;
        std::function<bool(const QString&, QString*)> write;
    } writers[] = {
        {"bytes.bin", [](const QString& p, QString* e) { return writeWholeFile(p, "conteudo", e); }},
        {"cartaz.png", [&](const QString& p, QString* e) { return savePicture(picture, p, "PNG", e); }},
        {"lista.txt", [](const QString& p, QString* e) { return writeTextFile(p, {"5511987654321"}, e); }},
        {"log.txt", [](const QString& p, QString* e) { return appendTextLine(p, "linha", e); }},
        {"giro.xlsx", [](const QString& p, QString* e) { return FileAside(p).create(e); }},
    };
    for (const auto& w : writers) {
        SCOPED_TRACE(w.name);
        QString error;
        EXPECT_FALSE(w.write(QDir(folder).filePath(w.name), &error));
        EXPECT_EQ(error, cause);
    }
    qputenv("FAUNORA_PRINT_DIR", folder.toUtf8());
    const auto unset = qScopeGuard([] { qunsetenv("FAUNORA_PRINT_DIR"); });
    try {
        PrintJob job(QStringLiteral("Balcao"));
        job.painter();
        ADD_FAILURE() << "a print went into a folder that refuses new files";
    } catch (const std::runtime_error& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).endsWith(": " + cause)) << e.what();
    }
}

// A file a library writes by its path: made beside the target, gone unless put in place, and put in
// place with the permissions of any new file.
TEST(FileWrite, AFileAsideTakesTheTargetsNameOnlyWhenPutInPlace)
{
    TempProgramFolder folder;
    const QString target = folder.filePath("giro.xlsx");
    ASSERT_TRUE(writeWholeFile(target, "ANTIGO"));
    {
        FileAside aside(target);
        ASSERT_TRUE(aside.create(nullptr));
        EXPECT_EQ(QFileInfo(aside.path()).absolutePath(), QFileInfo(target).absolutePath());
        ASSERT_TRUE(writeWholeFile(aside.path(), "ABANDONADO"));
    }
    EXPECT_EQ(fileContents(target), "ANTIGO");
    EXPECT_EQ(filesIn(folder.path()), "giro.xlsx");

    FileAside aside(target);
    ASSERT_TRUE(aside.create(nullptr));
    QFile written(aside.path());
    ASSERT_TRUE(written.open(QIODevice::WriteOnly));
    written.write("NOVO");
    written.close();
    QString error;
    ASSERT_TRUE(aside.putInPlace(&error)) << error.toStdString();
    EXPECT_EQ(fileContents(target), "NOVO");
    EXPECT_EQ(filesIn(folder.path()), "giro.xlsx");
    const mode_t mask = umask(0);
    umask(mask);
    struct stat info {};
    ASSERT_EQ(stat(QFile::encodeName(target).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0666 & ~mask);

    FileAside nowhere(folder.filePath("FALTA/giro.xlsx"));
    EXPECT_FALSE(nowhere.create(&error));
    EXPECT_EQ(error, "pasta inexistente");
}

} // namespace
