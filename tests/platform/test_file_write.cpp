// Files written so that a failure is seen: into a full folder every way of writing a file fails with
// the cause, keeps the earlier file as it was and leaves nothing beside it.
#include "platform/FileWrite.h"
#include "platform/LocalDb.h"
#include "platform/MsgBox.h"
#include "platform/Printing.h"
#include "platform/RunFiles.h"
#include "platform/Text1252.h"
#include "support/FullFolder.h"
#include "support/NoLinkFolder.h"
#include "support/OrdinaryUser.h"
#include "support/ProgramFolder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <stdexcept>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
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
// place with the permissions of any new file. Unnamed until then where the file system allows, or
// named (a database makes its journal after the name) and then taken away too when the run ends.
TEST(FileWrite, AFileAsideTakesTheTargetsNameOnlyWhenPutInPlace)
{
    TempProgramFolder folder;
    const QString target = folder.filePath("giro.xlsx");
    ASSERT_TRUE(writeWholeFile(target, "ANTIGO"));
    for (const auto naming : {FileAside::Naming::Unnamed, FileAside::Naming::Named}) {
        FileAside aside(target);
        ASSERT_TRUE(aside.create(nullptr, naming));
        EXPECT_EQ(aside.folder(), QFileInfo(target).absolutePath());
        QFile abandoned(aside.path());
        ASSERT_TRUE(abandoned.open(QIODevice::WriteOnly));
        abandoned.write("ABANDONADO");
    }
    EXPECT_EQ(fileContents(target), "ANTIGO");
    EXPECT_EQ(filesIn(folder.path()), "giro.xlsx");

    FileAside named(target);
    ASSERT_TRUE(named.create(nullptr, FileAside::Naming::Named));
    EXPECT_EQ(filesIn(folder.path()), "." + QFileInfo(named.path()).fileName().mid(1) + ",giro.xlsx");
    removeRunFiles(); // as a run ended by a signal does
    EXPECT_EQ(filesIn(folder.path()), "giro.xlsx");

    const mode_t mask = umask(0);
    umask(mask);
    for (const auto naming : {FileAside::Naming::Unnamed, FileAside::Naming::Named}) {
        const QString made = folder.filePath(naming == FileAside::Naming::Named ? "novo.db" : "novo.xlsx");
        FileAside aside(made);
        ASSERT_TRUE(aside.create(nullptr, naming));
        QFile written(aside.path());
        ASSERT_TRUE(written.open(QIODevice::WriteOnly));
        written.write("NOVO");
        written.close();
        QString error;
        ASSERT_TRUE(aside.putInPlace(&error)) << error.toStdString();
        removeRunFiles(); // the name is the target's now, not the run's
        EXPECT_EQ(fileContents(made), "NOVO");
        struct stat info {};
        ASSERT_EQ(stat(QFile::encodeName(made).constData(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0666 & ~mask);
    }
    EXPECT_EQ(filesIn(folder.path()), "giro.xlsx,novo.db,novo.xlsx");

    QString error;
    FileAside nowhere(folder.filePath("FALTA/giro.xlsx"));
    EXPECT_FALSE(nowhere.create(&error));
    EXPECT_EQ(error, "pasta inexistente");
}

// What is written anew, in each way a file is written: whole bytes, a picture, a text list, a stream
// (as the PDF writer writes), a library's file by path, and a line added.
struct Writer {
    const char* name;
    std::function<bool(const QString&, QString*)> write;
};

std::vector<Writer> everyWriter()
{
    static const QImage picture = [] {
        QImage p(4, 4, QImage::Format_RGB32);
        p.fill(Qt::darkGreen);
        return p;
    }();
    return {
        {"bytes", [](const QString& p, QString* e) { return writeWholeFile(p, "NOVO", e); }},
        {"picture", [](const QString& p, QString* e) { return savePicture(picture, p, "PNG", e); }},
        {"text list", [](const QString& p, QString* e) { return writeTextFile(p, {"NOVO"}, e); }},
        {"stream", [](const QString& p, QString* e) {
             FileBeingWritten file(p);
             if (!file.create(e))
                 return false;
             file.write("NOVO");
             return file.commit(e);
         }},
        {"library by path", [](const QString& p, QString* e) {
             FileAside aside(p);
             if (!aside.create(e))
                 return false;
             QFile file(aside.path());
             return file.open(QIODevice::WriteOnly) && file.write("NOVO") == 4 && file.flush() && aside.putInPlace(e);
         }},
        {"line added", [](const QString& p, QString* e) { return appendTextLine(p, "NOVO", e); }},
    };
}

struct FileState {
    bool link = false;
    QByteArray contents;
    mode_t mode = 0;
    uid_t owner = 0;
    gid_t group = 0;
};

FileState stateOf(const QString& path)
{
    FileState state;
    struct stat info {};
    const QByteArray name = QFile::encodeName(path);
    state.link = lstat(name.constData(), &info) == 0 && S_ISLNK(info.st_mode);
    if (stat(name.constData(), &info) == 0)
        state = {state.link, fileContents(path), mode_t(info.st_mode & 07777), info.st_uid, info.st_gid};
    return state;
}

// Written anew by a clerk (an ordinary account, its own group first and the shop's too) in a shop's
// shared program folder, a file keeps what it replaced: a link is written through and stays a link,
// a private or a group's file keeps its mode and group, a shop's file its mode whatever the clerk's
// umask, and a new file gets what the umask gives, the process's umask untouched. Another clerk's
// file, and the clerk's own read-only one, are refused with whose it is and stay as they were; any
// name the file system takes is written, one it does not take is told.
TEST(FileWrite, AFileWrittenAnewKeepsWhatItReplaces)
{
    if (!OrdinaryUser::possible())
        GTEST_SKIP() << OrdinaryUser::skipReason().toStdString();
    constexpr uid_t clerk = OrdinaryUser::kClerk, other = OrdinaryUser::kOtherClerk;
    constexpr gid_t shop = OrdinaryUser::kShopGroup;
    const QString longest = "PEDIDO_" + QString(122, QChar(0xE7)) + ".CSV"; // 255 bytes, "ç" taking two
    ASSERT_EQ(QFile::encodeName(longest).size(), 255);
    const QString tooLong = "PEDIDO_" + QString(122, QChar(0xE7)) + ".CSVX";
    const struct Case {
        const char* what;
        QString name;       // written by the clerk in the shop's folder
        std::function<void(const QString& shop, const QString& elsewhere)> prepare;
        mode_t umask;
        const char* refusal; // the cause told, "%1" the file's name; null when written
        QString checked;     // the file that holds the outcome, in the shop's folder or "elsewhere/…"
        mode_t mode;
        gid_t group;
    } cases[] = {
        {"a link to a shared file", "PEDIDO.CSV",
         [](const QString& s, const QString& e) {
             writeWholeFile(e + "/compartilhado.csv", "ANTIGO");
             OrdinaryUser::give(e + "/compartilhado.csv", clerk, 0664);
             QFile::link("../" + QFileInfo(e).fileName() + "/compartilhado.csv", s + "/PEDIDO.CSV");
         },
         022, nullptr, "elsewhere/compartilhado.csv", 0664, shop},
        {"a private file", "privado.csv",
         [](const QString& s, const QString&) {
             writeWholeFile(s + "/privado.csv", "ANTIGO");
             OrdinaryUser::give(s + "/privado.csv", clerk, 0600, clerk);
         },
         022, nullptr, "privado.csv", 0600, clerk},
        {"a file for the shop's group", "grupo.csv",
         [](const QString& s, const QString&) {
             writeWholeFile(s + "/grupo.csv", "ANTIGO");
             OrdinaryUser::give(s + "/grupo.csv", clerk, 0640);
         },
         077, nullptr, "grupo.csv", 0640, shop},
        {"the shop's file another clerk made", "PEDIDO.CSV",
         [](const QString& s, const QString&) {
             writeWholeFile(s + "/PEDIDO.CSV", "ANTIGO");
             OrdinaryUser::give(s + "/PEDIDO.CSV", other, 0664);
         },
         022, nullptr, "PEDIDO.CSV", 0664, shop},
        {"another clerk's file", "PEDIDO.CSV",
         [](const QString& s, const QString&) {
             writeWholeFile(s + "/PEDIDO.CSV", "ANTIGO");
             OrdinaryUser::give(s + "/PEDIDO.CSV", other, 0644);
         },
         022, "o arquivo %1 pertence a outra conta", "PEDIDO.CSV", 0644, shop},
        {"the clerk's own read-only file", "PEDIDO.CSV",
         [](const QString& s, const QString&) {
             writeWholeFile(s + "/PEDIDO.CSV", "ANTIGO");
             OrdinaryUser::give(s + "/PEDIDO.CSV", clerk, 0444);
         },
         022, "o arquivo %1 é somente leitura", "PEDIDO.CSV", 0444, shop},
        {"a new file under umask 077", "novo.csv", [](const QString&, const QString&) {}, 077, nullptr, "novo.csv", 0600, clerk},
        {"a new file under umask 002", "novo.csv", [](const QString&, const QString&) {}, 002, nullptr, "novo.csv", 0664, clerk},
        {"a name of 255 bytes", longest, [](const QString&, const QString&) {}, 022, nullptr, longest, 0644, clerk},
        {"a name of 256 bytes", tooLong, [](const QString&, const QString&) {}, 022, "o nome do arquivo é longo demais", QString(), 0, 0},
    };
    for (const Case& c : cases) {
        for (const Writer& w : everyWriter()) {
            SCOPED_TRACE(std::string(c.what) + ", " + w.name);
            QTemporaryDir shopFolder, elsewhere;
            ASSERT_TRUE(OrdinaryUser::shareWithShop(shopFolder.path()) && OrdinaryUser::shareWithShop(elsewhere.path()));
            c.prepare(shopFolder.path(), elsewhere.path());
            const QString checked = c.checked.startsWith("elsewhere/") ? elsewhere.filePath(c.checked.mid(10))
                                                                       : shopFolder.filePath(c.checked);
            const FileState before = stateOf(checked);
            const bool wasLink = stateOf(shopFolder.filePath(c.name)).link;
            QStringList filesBefore = QDir(shopFolder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
            QString error;
            bool written = false;
            {
                const UmaskScope mask(c.umask);
                const OrdinaryUser user(clerk);
                ASSERT_TRUE(user.active());
                written = w.write(shopFolder.filePath(c.name), &error);
                EXPECT_EQ(umask(c.umask), c.umask) << "the process's umask is left alone";
            }
            QStringList filesAfter = QDir(shopFolder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
            if (!c.refusal) {
                EXPECT_TRUE(written) << error.toStdString();
                if (!written)
                    continue;
                const FileState after = stateOf(checked);
                EXPECT_NE(after.contents, before.contents);
                EXPECT_TRUE(after.contents.contains("NOVO") || after.contents.startsWith("\x89PNG"));
                EXPECT_EQ(after.mode, c.mode) << std::oct << after.mode;
                EXPECT_EQ(after.group, c.group);
                EXPECT_EQ(stateOf(shopFolder.filePath(c.name)).link, wasLink) << "a link stays a link";
            } else {
                EXPECT_FALSE(written);
                const QString refusal = QString::fromUtf8(c.refusal);
                EXPECT_EQ(error, refusal.contains("%1") ? refusal.arg(c.name) : refusal);
                if (!c.checked.isEmpty()) {
                    const FileState after = stateOf(checked);
                    EXPECT_EQ(after.contents, "ANTIGO");
                    EXPECT_EQ(after.mode, before.mode);
                    EXPECT_EQ(after.owner, before.owner);
                }
            }
            QStringList expected = filesBefore;
            if (written && !expected.contains(c.name))
                expected << c.name;
            expected.sort();
            filesAfter.sort();
            EXPECT_EQ(filesAfter, expected) << "nothing left beside it";
        }
    }
}

// A name free when a clerk starts writing is taken meanwhile by another clerk's file (umask 022, a
// folder both may write), whatever writes it (a stream, a library by its path): the file made
// meanwhile is judged as one there from the start. Replacing, the other clerk's file is refused with
// whose it is and stays, while a file of the shop's group is replaced, keeping its mode and group; a
// file named by the clock is never replaced; one every program goes on with is kept.
TEST(FileWrite, ANameTakenMeanwhileIsJudgedAsAFileThereFromTheStart)
{
    if (!OrdinaryUser::possible())
        GTEST_SKIP() << OrdinaryUser::skipReason().toStdString();
    constexpr uid_t clerk = OrdinaryUser::kClerk, other = OrdinaryUser::kOtherClerk;
    constexpr gid_t shop = OrdinaryUser::kShopGroup;
    const struct {
        const char* what;
        ExistingFile existing;
        mode_t othersMode;
        gid_t othersGroup;
        const char* refusal; // "%1" the file's name; null when written
        const char* left;    // what the file holds after
        mode_t mode;
        gid_t group;
    } cases[] = {
        {"another clerk's file, to replace", ExistingFile::Replace, 0644, other, "o arquivo %1 pertence a outra conta", "OUTRO", 0644, other},
        {"the shop's file, to replace", ExistingFile::Replace, 0664, shop, nullptr, "NOVO", 0664, shop},
        {"the shop's file, named by the clock", ExistingFile::Refuse, 0664, shop, "o arquivo %1 já existe", "OUTRO", 0664, shop},
        {"the shop's file, kept", ExistingFile::Keep, 0664, shop, nullptr, "OUTRO", 0664, shop},
    };
    const struct {
        const char* name;
        std::function<bool(const QString& target, ExistingFile existing, const std::function<void()>& meanwhile, QString* error)> write;
    } writers[] = {
        {"stream", [](const QString& t, ExistingFile e, const std::function<void()>& meanwhile, QString* error) {
             FileBeingWritten file(t, e);
             if (!file.create(error))
                 return false;
             file.write("NOVO");
             meanwhile();
             return file.commit(error);
         }},
        {"library by path", [](const QString& t, ExistingFile e, const std::function<void()>& meanwhile, QString* error) {
             FileAside aside(t, e);
             if (!aside.create(error))
                 return false;
             QFile file(aside.path());
             if (!file.open(QIODevice::WriteOnly) || file.write("NOVO") != 4 || !file.flush())
                 return false;
             meanwhile();
             return aside.putInPlace(error);
         }},
    };
    for (const auto& c : cases) {
        for (const auto& w : writers) {
            SCOPED_TRACE(std::string(c.what) + ", " + w.name);
            QTemporaryDir shopFolder;
            ASSERT_TRUE(OrdinaryUser::shareWithShop(shopFolder.path()));
            const QString target = shopFolder.filePath("PEDIDO.CSV");
            const UmaskScope mask(022);
            QString error;
            std::optional<OrdinaryUser> user(std::in_place, clerk);
            ASSERT_TRUE(user->active());
            const bool written = w.write(target, c.existing, [&] {
                user.reset(); // the other clerk's program, in between
                {
                    const OrdinaryUser otherClerk(other);
                    ASSERT_TRUE(writeWholeFile(target, "OUTRO"));
                }
                OrdinaryUser::give(target, other, c.othersMode, c.othersGroup);
                user.emplace(clerk);
            }, &error);
            user.reset();
            EXPECT_EQ(written, c.refusal == nullptr) << error.toStdString();
            if (c.refusal) {
                EXPECT_EQ(error, QString::fromUtf8(c.refusal).arg("PEDIDO.CSV"));
            }
            const FileState after = stateOf(target);
            EXPECT_EQ(after.contents, c.left);
            EXPECT_EQ(after.mode, c.mode) << std::oct << after.mode;
            EXPECT_EQ(after.group, c.group);
            EXPECT_EQ(filesIn(shopFolder.path()), "PEDIDO.CSV") << "nothing left beside it";
        }
    }
}

// Two clerks (umask 022, a folder both may write) writing one new name at nearly the same moment, 40
// times over, on a disk and on a stick without links: each time exactly one is told it is written,
// and the file holds what that one wrote; the other is told whose the file is.
TEST(FileWrite, TwoClerksWritingOneNewNameAtOnceNeverBothHaveIt)
{
    if (!OrdinaryUser::possible())
        GTEST_SKIP() << OrdinaryUser::skipReason().toStdString();
    const UmaskScope mask(022);
    const uid_t clerks[] = {OrdinaryUser::kClerk, OrdinaryUser::kOtherClerk};
    const QByteArray contents[] = {QByteArray("PRIMEIRO;").repeated(4096), QByteArray("SEGUNDO;").repeated(4096)};
    for (const bool stick : {false, true}) {
        SCOPED_TRACE(stick ? "a stick without links" : "a disk");
        QTemporaryDir shopFolder;
        ASSERT_TRUE(OrdinaryUser::shareWithShop(shopFolder.path()));
        std::optional<NoLinkFolder> noLinks;
        if (stick)
            noLinks.emplace(shopFolder.path());
        for (int attempt = 0; attempt < 40; ++attempt) {
            SCOPED_TRACE(attempt);
            const QString target = shopFolder.filePath(QStringLiteral("PEDIDO_%1.CSV").arg(attempt));
            int go[2];
            ASSERT_EQ(pipe(go), 0);
            pid_t runs[2];
            for (int i = 0; i < 2; ++i) {
                runs[i] = fork();
                ASSERT_GE(runs[i], 0);
                if (runs[i] == 0) {
                    close(go[1]);
                    const OrdinaryUser clerk(clerks[i]);
                    char start = 0;
                    if (!clerk.active() || read(go[0], &start, 1) != 1)
                        _exit(2);
                    QString error;
                    const bool written = writeWholeFile(target, contents[i], &error);
                    _exit(written ? 0 : error == QStringLiteral("o arquivo %1 pertence a outra conta").arg(QFileInfo(target).fileName()) ? 1 : 3);
                }
            }
            close(go[0]);
            ASSERT_EQ(write(go[1], "GO", 2), 2);
            close(go[1]);
            int told[2] = {-1, -1};
            for (int i = 0; i < 2; ++i) {
                int status = 0;
                ASSERT_EQ(waitpid(runs[i], &status, 0), runs[i]);
                told[i] = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            ASSERT_TRUE((told[0] == 0 && told[1] == 1) || (told[0] == 1 && told[1] == 0)) << told[0] << " " << told[1];
            EXPECT_EQ(fileContents(target), contents[told[0] == 0 ? 0 : 1]);
        }
        EXPECT_EQ(QDir(shopFolder.path()).entryList(QDir::Files | QDir::Hidden).size(), 40) << "nothing left beside them";
    }
}

// A stick (FAT, exFAT) or a mounted share has no rename that never replaces, no links and no unnamed
// files. Every way of writing a file writes there as it did before, for a clerk as for the
// administrator: a new file is written and written again in its place, a file named by the clock
// never replaces another (told so) and one every program goes on with is kept, two prints of one
// name take two names, and a local database is made at its first start. Nothing is left beside them.
TEST(FileWrite, AStickWithoutLinksTakesEveryWriteItTookBefore)
{
    std::vector<uid_t> accounts{::geteuid()};
    if (OrdinaryUser::possible())
        accounts.push_back(OrdinaryUser::kClerk);
    for (const uid_t account : accounts) {
        SCOPED_TRACE(account == 0 ? "the administrator" : "a clerk");
        TempProgramFolder stick;
        if (OrdinaryUser::possible()) {
            ASSERT_TRUE(OrdinaryUser::shareWithShop(stick.path()));
        }
        const NoLinkFolder noLinks(stick.path());
        std::optional<OrdinaryUser> clerk;
        if (account == OrdinaryUser::kClerk)
            clerk.emplace(account);
        QStringList expected;
        for (const Writer& w : everyWriter()) {
            SCOPED_TRACE(w.name);
            const QString name = QString::fromLatin1(w.name).replace(u' ', u'_');
            for (int time = 0; time < 2; ++time) {
                QString error;
                EXPECT_TRUE(w.write(stick.filePath(name), &error)) << error.toStdString();
            }
            EXPECT_FALSE(fileContents(stick.filePath(name)).isEmpty());
            expected << name;
        }
        QString error;
        bool taken = false;
        ASSERT_TRUE(writeNewFile(stick.filePath("PEDIDO.CSV"), "PRIMEIRO", &error, &taken)) << error.toStdString();
        EXPECT_FALSE(writeNewFile(stick.filePath("PEDIDO.CSV"), "SEGUNDO", &error, &taken));
        EXPECT_TRUE(taken);
        EXPECT_EQ(error, QString::fromUtf8("o arquivo PEDIDO.CSV já existe"));
        FileAside kept(stick.filePath("PEDIDO.CSV"), ExistingFile::Keep);
        ASSERT_TRUE(kept.create(&error));
        EXPECT_TRUE(kept.putInPlace(&error)) << error.toStdString();
        EXPECT_EQ(fileContents(stick.filePath("PEDIDO.CSV")), "PRIMEIRO");
        expected << "PEDIDO.CSV";

        qputenv("FAUNORA_PRINT_DIR", QFile::encodeName(stick.path()));
        const auto unset = qScopeGuard([] { qunsetenv("FAUNORA_PRINT_DIR"); });
        for (int print = 0; print < 2; ++print) {
            PrintJob job(QStringLiteral("Balcao"));
            job.painter().drawText(100, 100, QStringLiteral("RECIBO"));
            expected << QFileInfo(job.finish()).fileName();
        }
        EXPECT_NE(expected.last(), expected[expected.size() - 2]);

        LocalDb(QStringLiteral("PEDIDOS")).execute(QStringLiteral("CREATE TABLE IF NOT EXISTS NOTA (TEXTO TEXT)"));
        LocalDb::closeAll();
        expected << "PEDIDOS.db";
        expected.sort();
        EXPECT_EQ(filesIn(stick.path()), expected.join(","));
    }
}

// On a stick or a share without links a new name is claimed by an empty file, which the file written
// then replaces. A clerk's run killed at that very moment (writing a file named by the clock) leaves
// that empty file under the name, no run's: the next write of the name, by the same clerk or another,
// takes it over, in each way a new name is written: a file named by the clock is written (never told
// it exists), one kept is written (never kept empty), a print takes the name. A claim still held is
// its run's: a second write meanwhile waits for it and is judged by the file it becomes, as a file
// there from the start.
TEST(FileWrite, AClaimLeftByARunKilledAtItIsNoFile)
{
    const uid_t first = OrdinaryUser::possible() ? OrdinaryUser::kClerk : ::geteuid();
    std::vector<uid_t> seconds{first};
    if (OrdinaryUser::possible())
        seconds.push_back(OrdinaryUser::kOtherClerk);
    const struct {
        const char* what;
        std::function<QString(const QString& target, QString* error)> write; // "NOVO"; the name it took
        QString whileHeld; // the name it takes while the first run holds its claim
    } writers[] = {
        {"a file named by the clock", [](const QString& t, QString* e) { return writeNewFile(t, "NOVO", e) ? t : QString(); }, QString()},
        {"a file kept", [](const QString& t, QString* e) {
             FileAside kept(t, ExistingFile::Keep);
             if (!kept.create(e))
                 return QString();
             QFile file(kept.path());
             const bool written = file.open(QIODevice::WriteOnly) && file.write("NOVO") == 4 && file.flush();
             return written && kept.putInPlace(e) ? t : QString();
         }, "PEDIDO.CSV"},
        {"a print's free name", [](const QString& t, QString* e) {
             FileBeingWritten print(t);
             if (!print.create(e))
                 return QString();
             print.write("NOVO");
             return print.commitUnderFreeName(e, [&] { return QFileInfo(t).dir().filePath("PEDIDO_2.CSV"); }) ? print.target() : QString();
         }, "PEDIDO_2.CSV"},
    };
    const UmaskScope mask(022);
    for (const bool killed : {true, false}) {
        for (const auto& w : writers) {
            for (const uid_t second : seconds) {
                SCOPED_TRACE(std::string(killed ? "killed at its claim, " : "holding its claim, ") + w.what +
                             (second == first ? ", the same account" : ", another clerk"));
                QTemporaryDir stick;
                if (OrdinaryUser::possible()) {
                    ASSERT_TRUE(OrdinaryUser::shareWithShop(stick.path()));
                }
                const NoLinkFolder noLinks(stick.path());
                const QString target = stick.filePath("PEDIDO.CSV");
                RunAtClaim run([&] {
                    std::optional<OrdinaryUser> clerk;
                    if (OrdinaryUser::possible())
                        clerk.emplace(first);
                    return writeNewFile(target, "PRIMEIRO", nullptr);
                }, killed ? -1 : 300);
                ASSERT_TRUE(run.atClaim());
                if (killed) {
                    run.kill();
                    ASSERT_TRUE(QFileInfo::exists(target) && QFileInfo(target).size() == 0) << "the claim left";
                }
                QString error, took;
                {
                    std::optional<OrdinaryUser> clerk;
                    if (OrdinaryUser::possible())
                        clerk.emplace(second);
                    took = w.write(target, &error);
                }
                const QStringList visible = QDir(stick.path()).entryList(QDir::Files, QDir::Name);
                if (killed) {
                    EXPECT_EQ(QFileInfo(took).fileName().toStdString(), "PEDIDO.CSV") << error.toStdString();
                    EXPECT_EQ(fileContents(target), "NOVO");
                    EXPECT_EQ(visible, QStringList{"PEDIDO.CSV"});
                    continue;
                }
                EXPECT_TRUE(run.wrote());
                EXPECT_EQ(QFileInfo(took).fileName().toStdString(), w.whileHeld.toStdString()) << error.toStdString();
                if (took.isEmpty()) {
                    EXPECT_EQ(error, QString::fromUtf8("o arquivo PEDIDO.CSV já existe"));
                }
                EXPECT_EQ(fileContents(target), "PRIMEIRO");
                EXPECT_EQ(filesIn(stick.path()), w.whileHeld == "PEDIDO_2.CSV" ? "PEDIDO.CSV,PEDIDO_2.CSV" : "PEDIDO.CSV");
            }
        }
    }
}

// A path is followed as the system follows it, in every way a file is written: a ".." after a link to
// a folder goes up from where the link leads (as a read or an append of the path does), never from the
// link's own folder; a chain of 40 links is written through; 41, or links that go round, are refused
// with that cause.
TEST(FileWrite, APathIsFollowedAsTheSystemFollowsIt)
{
    TempProgramFolder folder;
    const QString base = folder.path();
    ASSERT_TRUE(QDir().mkpath(base + "/loja/sub") && QDir().mkpath(base + "/loja/PEDIDOS") && QDir().mkpath(base + "/PEDIDOS"));
    ASSERT_TRUE(QFile::link("loja/sub", base + "/LINK"));
    ASSERT_TRUE(writeWholeFile(base + "/alvo.csv", "ANTIGO"));
    for (int i = 1; i <= 41; ++i)
        ASSERT_TRUE(QFile::link(i == 41 ? "alvo.csv" : QStringLiteral("elo%1").arg(i + 1), base + QStringLiteral("/elo%1").arg(i)));
    ASSERT_TRUE(QFile::link("volta", base + "/volta"));
    const QString loops = QString::fromUtf8("os atalhos do caminho dão voltas ou passam de 40");
    const struct {
        const char* what;
        QString path;
        QString reached; // the file written, empty when refused
    } cases[] = {
        {"a \"..\" after a link to a folder", base + "/LINK/../PEDIDOS/pedido.csv", base + "/loja/PEDIDOS/pedido.csv"},
        {"a chain of 40 links", base + "/elo2", base + "/alvo.csv"},
        {"a chain of 41 links", base + "/elo1", QString()},
        {"a link to itself", base + "/volta", QString()},
    };
    for (const auto& c : cases) {
        for (const Writer& w : everyWriter()) {
            SCOPED_TRACE(std::string(c.what) + ", " + w.name);
            if (!c.reached.isEmpty()) {
                ASSERT_TRUE(writeWholeFile(c.reached, "ANTIGO"));
            }
            QString error;
            EXPECT_EQ(w.write(c.path, &error), !c.reached.isEmpty()) << error.toStdString();
            if (c.reached.isEmpty()) {
                EXPECT_EQ(error, loops);
                continue;
            }
            const QByteArray written = fileContents(c.reached);
            EXPECT_TRUE(written.contains("NOVO") || written.startsWith("\x89PNG")) << written.left(20).toStdString();
            EXPECT_TRUE(stateOf(c.path).link || c.path.contains("..")) << "a link stays a link";
            EXPECT_EQ(filesIn(base + "/PEDIDOS"), "") << "nothing where the path cleaned as text would go";
            EXPECT_EQ(filesIn(QFileInfo(c.reached).absolutePath()).split(',').filter(QRegularExpression("^\\.")), QStringList());
        }
    }
}

// A file that never replaces another takes the next free name its source gives, and fails, leaving
// nothing, when the source gives only taken ones: it never tries without end.
TEST(FileWrite, AFileThatNeverReplacesAnotherTakesAFreeNameOrFails)
{
    TempProgramFolder folder;
    ASSERT_TRUE(writeWholeFile(folder.filePath("L1_0001.pdf"), "OUTRA"));
    ASSERT_TRUE(writeWholeFile(folder.filePath("L1_0002.pdf"), "OUTRA"));
    const auto commitUnder = [&](const QString& first, const std::function<QString()>& next, QString* error) {
        FileBeingWritten file(folder.filePath(first));
        file.create(error);
        file.write("NOVA");
        const bool written = file.commitUnderFreeName(error, next);
        return written ? QFileInfo(file.target()).fileName() : QString();
    };
    int number = 1;
    QString error;
    EXPECT_EQ(commitUnder("L1_0001.pdf", [&] { return folder.filePath(QStringLiteral("L1_%1.pdf").arg(++number, 4, 10, QChar('0'))); }, &error),
              "L1_0003.pdf");
    EXPECT_EQ(fileContents(folder.filePath("L1_0003.pdf")), "NOVA");
    EXPECT_EQ(commitUnder("L1_0001.pdf", [&] { return folder.filePath("L1_0002.pdf"); }, &error), QString());
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(filesIn(folder.path()), "L1_0001.pdf,L1_0002.pdf,L1_0003.pdf");
    EXPECT_EQ(fileContents(folder.filePath("L1_0001.pdf")) + fileContents(folder.filePath("L1_0002.pdf")), "OUTRAOUTRA");
}

// A library writing 4 MB into the file aside by its path (as the workbook is written): the file left
// open, or null when the write failed.
FILE* libraryWritesFourMegabytes(const FileAside& aside)
{
    FILE* file = std::fopen(QFile::encodeName(aside.path()).constData(), "wb");
    const QByteArray piece(64 * 1024, 'x');
    for (int i = 0; file && i < 64; ++i)
        std::fwrite(piece.constData(), 1, size_t(piece.size()), file);
    return file && std::fflush(file) == 0 ? file : nullptr;
}

// A run forked to write part way: `write` (which ends the run where it fails), then it tells the test
// it has written and goes on with `then`, never to return. The run's number once it has written, or
// -1 (reaped) when it did not.
pid_t runThatWrote(const std::function<void()>& write, const std::function<void()>& then)
{
    int written[2];
    if (pipe(written) != 0)
        return -1;
    const pid_t run = fork();
    if (run == 0) {
        close(written[0]);
        write();
        [[maybe_unused]] const ssize_t told = ::write(written[1], "4", 1);
        then();
        _exit(0);
    }
    close(written[1]);
    char told = 0;
    const bool wrote = run > 0 && read(written[0], &told, 1) == 1;
    close(written[0]);
    if (run > 0 && !wrote)
        waitpid(run, nullptr, 0);
    return wrote ? run : -1;
}

// A run ended part way while it writes a file anew (a print with photos, a workbook) leaves nothing
// beside the file, however it ends: by a kill, as the bound after a shutdown's signal ends a run whose
// write is still going, the file aside had no name to leave. The earlier file stays as it was.
TEST(FileWrite, ARunKilledWhileItWritesLeavesNothingBesideTheFile)
{
    const struct {
        const char* what;
        std::function<void(const QString& target)> writePartWay; // in the run that is killed
    } writers[] = {
        {"a stream, as the PDF writer writes", [](const QString& target) {
             FileBeingWritten file(target);
             if (!file.create())
                 _exit(1);
             for (int i = 0; i < 64; ++i)
                 file.write(QByteArray(64 * 1024, char('a' + i % 26)));
             file.flush();
         }},
        {"a library's file by path, as the workbook is written", [](const QString& target) {
             static FileAside aside(target); // lives on until the kill
             if (!aside.create(nullptr) || !libraryWritesFourMegabytes(aside))
                 _exit(1);
         }},
    };
    for (const auto& w : writers) {
        SCOPED_TRACE(w.what);
        TempProgramFolder folder;
        const QString target = folder.filePath("relatorio.pdf");
        ASSERT_TRUE(writeWholeFile(target, "ANTIGO"));
        const pid_t run = runThatWrote([&] { w.writePartWay(target); }, [] {
            for (;;)
                pause();
        });
        ASSERT_GT(run, 0) << "the run wrote its 4 MB";
        ASSERT_EQ(kill(run, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(run, &status, 0), run);
        EXPECT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(filesIn(folder.path()), "relatorio.pdf");
        EXPECT_EQ(fileContents(target), "ANTIGO");
    }
}

// Where the folder has no unnamed files (a network share), the file aside has a hidden name. A run
// ended by a signal (a shutdown) while a long write holds the window's thread, so that its event loop
// never comes to it, ends at the 5 s bound by that signal all the same, and the hidden file goes with
// it; the earlier file stays as it was.
TEST(FileWrite, ARunEndedBySignalAtItsBoundLeavesNoHiddenFileBeside)
{
    TempProgramFolder folder;
    const QString target = folder.filePath("giro.xlsx");
    ASSERT_TRUE(writeWholeFile(target, "ANTIGO"));
    FILE* file = nullptr;
    const pid_t run = runThatWrote(
        [&] {
            removeRunFilesOnEndingSignals();
            static FileAside aside(target);
            if (!aside.create(nullptr, FileAside::Naming::Named) || !(file = libraryWritesFourMegabytes(aside)))
                _exit(1);
        },
        [&] {
            const QByteArray piece(64 * 1024, 'y');
            for (;;) { // the long write, on the thread of the event loop
                std::fseek(file, 0, SEEK_SET);
                std::fwrite(piece.constData(), 1, size_t(piece.size()), file);
                std::fflush(file);
            }
        });
    ASSERT_GT(run, 0) << "the run wrote its 4 MB";
    EXPECT_EQ(filesIn(folder.path()).count(','), 1) << "the hidden file beside the earlier one";
    QElapsedTimer clock;
    clock.start();
    ASSERT_EQ(kill(run, SIGTERM), 0);
    int status = 0;
    pid_t ended = 0;
    while ((ended = waitpid(run, &status, WNOHANG)) == 0 && clock.elapsed() < 20000)
        QThread::msleep(20);
    if (ended == 0) {
        kill(run, SIGKILL);
        waitpid(run, nullptr, 0);
        FAIL() << "the run did not end at its bound";
    }
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << "ended by the signal, as without the write";
    EXPECT_GE(clock.elapsed(), 4500);
    EXPECT_LT(clock.elapsed(), 9000);
    EXPECT_EQ(filesIn(folder.path()), "giro.xlsx");
    EXPECT_EQ(fileContents(target), "ANTIGO");
}

// Appends take their turns at a file, each waiting for its turn only so long: with the lock held by
// another program stopped in the middle of a line, a line added is refused after that short wait,
// with its cause, and adds nothing. The run log's lines then go to the standard error alone, the
// first after the wait and the next ones at once; once the file is free again they go into it.
TEST(FileWrite, AnAppendWaitsForItsTurnOnlySoLong)
{
    TempProgramFolder folder;
    const QString log = folder.filePath("faunora.log");
    ASSERT_TRUE(writeWholeFile(log, "ANTES\n"));
    const int holder = open(QFile::encodeName(log).constData(), O_RDONLY | O_CLOEXEC); // the other program's
    ASSERT_GE(holder, 0);
    ASSERT_EQ(flock(holder, LOCK_EX), 0);

    QElapsedTimer clock;
    clock.start();
    QString error;
    EXPECT_FALSE(appendTextLine(log, "linha", &error));
    EXPECT_EQ(error, QString::fromUtf8("o arquivo faunora.log está em uso por outro programa"));
    EXPECT_GE(clock.elapsed(), kAppendWaitMs - 50) << "it waited for its turn";
    EXPECT_LT(clock.elapsed(), kAppendWaitMs + 1000);

    qputenv("FAUNORA_RUN_LOG", QFile::encodeName(log));
    const auto unset = qScopeGuard([] { qunsetenv("FAUNORA_RUN_LOG"); });
    clock.restart();
    for (int i = 0; i < 20; ++i)
        writeRunLog(QStringLiteral("Linha %1").arg(i));
    EXPECT_LT(clock.elapsed(), kAppendWaitMs + 1000) << "one wait, not one a line";
    EXPECT_EQ(fileContents(log), "ANTES\n");

    close(holder); // the other program lets it go
    writeRunLog(QStringLiteral("Depois"));
    writeRunLog(QStringLiteral("E mais"));
    const QList<QByteArray> lines = fileContents(log).split('\n');
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[1].endsWith(" Depois") && lines[2].endsWith(" E mais")) << fileContents(log).toStdString();
}

} // namespace
