#pragma once
// Two program instances of a store's computer side by side on one display (a virtual X server), and
// what a test of them needs: the pets' exams, the instances, their hand-over files.
#include "ClinicTestSupport.h"

#include "clinic/ClinicDocuments.h"
#include "clinic/ClinicTextEdit.h"
#include "clinic/rtf/RtfObjects.h"
#include "clinic/rtf/RtfReader.h"
#include "support/Pictures.h"
#include "support/ProgramPeer.h"
#include "support/FullFolder.h"
#include "support/VirtualDisplay.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QThread>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace faunora::test {
namespace {

constexpr int kMel = 7, kThor = 8;

class ClinicTwoPrograms : public ClinicPetDocumentTest {
protected:
    void SetUp() override
    {
        ClinicPetDocumentTest::SetUp();
        if (!display.error().isEmpty())
            GTEST_SKIP() << display.error().toStdString();
        addPet(kMel, 1, "MEL", "POODLE", "4");
        addPet(kThor, 1, "THOR", "LABRADOR", "30");
    }

    // A program instance on the display, at `left` pixels, with its pet's screen open.
    std::unique_ptr<ProgramPeer> instance(int pet, const char* screen, int left, const QMap<QString, QString>& extra = {})
    {
        auto peer = std::make_unique<ProgramPeer>(display.name(), folder.path(), extra);
        EXPECT_TRUE(peer->ask(QString("set Parametro 0 %1").arg(pet)).value("ok").toBool());
        peer->ask("set Acesso 5 DRA HELENA SOUZA");
        peer->ask("set Acesso 6 CRMV-SP 12345");
        const QJsonObject opened = peer->ask(QString("open %1 %2 0").arg(screen).arg(left));
        EXPECT_TRUE(opened.value("ok").toBool()) << opened.value("error").toString().toStdString();
        return peer;
    }

    // What a clinic document of an instance holds, once `done` holds of it (or the time is out).
    static QJsonObject documentOf(ProgramPeer& peer, const QString& editor,
                                  const std::function<bool(const QJsonObject&)>& done = [](const QJsonObject&) { return true; })
    {
        return peer.askUntil("doc " + editor, done, 90000);
    }
    // A drag with the mouse from `from` to `to`, released once the pointer shows the answer of the
    // window under it (`source` is the instance that drags), as a person sees it before letting go:
    // one of `answers`, which another program gives anew only as the pointer moves, so it is held
    // there as a hand holds it, a pixel to and fro; a little later when that window takes nothing
    // (`answers` empty), since the pointer then shows what it showed before the answer too. Returns
    // once the drag is over for `source`.
    void drag(ProgramPeer& source, QPoint from, QPoint to, const QStringList& answers = {"move", "copy"})
    {
        display.press(from);
        display.carry(from, to);
        for (const QDeadlineTimer deadline(60000); !answers.isEmpty() && !deadline.hasExpired();) {
            if (answers.contains(source.ask("dragcursor").value("cursor").toString()))
                break;
            display.move(to + QPoint(deadline.remainingTime() / 300 % 2, 0));
        }
        display.release();
        // Its drag over (a drop inside the program has been taken by then).
        source.askUntil("dragcursor", [](const QJsonObject& a) { return a.value("cursor") == QLatin1String("none"); });
    }
    // The message boxes an instance showed, once it showed one (or the time is out).
    static QStringList toldBy(ProgramPeer& peer)
    {
        return peer.askUntil("messages", [](const QJsonObject& m) { return !m.value("messages").toArray().isEmpty(); })
            .value("messages")
            .toVariant()
            .toStringList();
    }
    static int count(const QJsonObject& document, const char* what) { return document.value(what).toArray().size(); }
    static QString sha1(const QByteArray& bytes)
    {
        return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex());
    }
    static QStringList pictureDigests(const QJsonObject& document)
    {
        QStringList digests;
        for (const QJsonValue& p : document.value("pictures").toArray())
            digests << p.toObject().value("sha1").toString();
        return digests;
    }
    // A file of the test folder holding `bytes`.
    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        QFile f(files.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    }
    // A pet's exam document, made as the exam screen makes one: a line of text, then each photo on a
    // line of its own (put in from its file), then `after`.
    void storeExam(int pet, const QString& title, const QList<QByteArray>& photos, const std::function<void(ClinicTextEdit&)>& after = {})
    {
        ClinicTextEdit editor(nullptr, "rtxt_Exames");
        editor.insertPlainText(title + "\n");
        for (const QByteArray& photo : photos) {
            QString refusal;
            ASSERT_TRUE(editor.insertPictureFile(writeFile("foto.jpg", photo), &refusal)) << qPrintable(refusal);
            editor.insertPlainText("\n");
        }
        if (after)
            after(editor);
        saveExamDocument(pet, editor.rtf());
    }
    static QByteArray storedExam(int pet)
    {
        return scalar("HISTORICO_CLINICO", "SELECT MEMO FROM EXAMES WHERE PET_CODIGO = ?", {pet}).toString().toLatin1();
    }
    // The digests of the pictures of a pet's exam as stored, read as the exam screen reads it.
    static QStringList storedPictureDigests(int pet)
    {
        QTextDocument exam;
        EXPECT_TRUE(readRtf(storedExam(pet), &exam));
        QStringList digests;
        for (QTextBlock b = exam.begin(); b.isValid(); b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it)
                if (it.fragment().charFormat().isImageFormat())
                    digests << sha1(it.fragment().charFormat().property(kRtfBlipBytes).toByteArray());
        return digests;
    }
    static QStringList digestsOf(const QList<QByteArray>& photos)
    {
        QStringList digests;
        for (const QByteArray& photo : photos)
            digests << sha1(photo);
        return digests;
    }
    // The files a program's selections pass to others through, in the hand-over folder under `temporary`.
    static QStringList handOverFilesOf(const ProgramPeer& program, const QString& temporary)
    {
        return QDir(handOverFolderIn(temporary)).entryList({QString("%1-*").arg(program.processId())}, QDir::Files | QDir::Hidden);
    }
    static QString handOverFolderIn(const QString& temporary) { return temporary + QString("/faunora-selections-%1").arg(getuid()); }

    VirtualDisplay display;
    QTemporaryDir files;
};

} // namespace
} // namespace faunora::test
