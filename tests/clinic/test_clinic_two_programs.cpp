// Two program instances of a store's computer side by side on one display (a virtual X server), as
// the clinic's staff have them: what is dragged or copied from one to the other goes through the
// display server, with real photos' sizes; a move arrives whole or leaves both documents as they were,
// and neither program ends.
#include "ClinicTwoPrograms.h"

using namespace faunora;
using namespace faunora::test;

namespace {

// MEL's new prescription ("Dipirona 500mg" typed) in one program; in the other, the first eight lines of
// THOR's exam (a camera photo, an attached exam file, hidden text) dragged with the mouse onto it. The
// prescription has no room for them: it says so and takes nothing, and the exam keeps every line.
TEST_F(ClinicTwoPrograms, LinesThePrescriptionTakesBackStayInTheExamTheyWereDraggedFrom)
{
    const QByteArray photo = grainyPhoto(4000, 3000, 12, 92);
    const QByteArray examFile("%PDF-1.4\n\x00\xff hemograma completo", 30);
    storeExam(kThor, "Exame de sangue de THOR", {photo}, [&](ClinicTextEdit& e) {
        e.embedFile(writeFile("hemograma.pdf", examFile));
        e.insertPlainText("\nHemograma normal\nUreia 40\nCreatinina 1,1\n");
        QTextCursor c = e.textCursor();
        insertHiddenText(c, "nota interna", c.charFormat());
        e.insertPlainText("\nRetorno em 30 dias\nLinha nove\nLinha dez");
    });
    const QByteArray stored = storedExam(kThor);
    auto prescription = instance(kMel, "Vet_Receituario", 1300);
    auto exam = instance(kThor, "Vet_Exames", 0);
    prescription->ask("type rtxt_Receituario Dipirona 500mg");
    EXPECT_EQ(prescription->ask("text rtxt_Receituario").value("text").toString(), "Dipirona 500mg");
    exam->ask("keys rtxt_Exames ctrl+Home shift+Down shift+Down shift+Down shift+Down shift+Down shift+Down shift+Down shift+Down");
    const QJsonObject before = documentOf(*exam, "rtxt_Exames");
    ASSERT_EQ(count(before, "pictures"), 1);
    ASSERT_EQ(count(before, "files"), 1);

    drag(*exam, exam->where("rtxt_Exames", "selection"), prescription->where("rtxt_Receituario", "end"));

    const QStringList told = toldBy(*prescription);
    ASSERT_EQ(told.size(), 1) << told.join(" | ").toStdString();
    EXPECT_TRUE(told[0].startsWith("LIMITE MAXIMO DE LINHAS ATINGIDO.")) << told[0].toStdString();
    EXPECT_EQ(prescription->ask("text rtxt_Receituario").value("text").toString(), "Dipirona 500mg");
    const QJsonObject after = documentOf(*exam, "rtxt_Exames");
    EXPECT_EQ(after.value("text"), before.value("text")) << "the eight lines stay where they were";
    EXPECT_EQ(pictureDigests(after), QStringList{sha1(photo)});
    ASSERT_EQ(count(after, "files"), 1);
    EXPECT_EQ(after.value("files").toArray()[0].toObject().value("bytes").toInt(), examFile.size());
    exam->ask("click cmd_FINALIZAR");
    exam->askUntil("text rtxt_Exames", [](const QJsonObject& a) { return !a.value("ok").toBool(); });
    EXPECT_EQ(storedExam(kThor), stored) << "nothing asked, nothing written";
    EXPECT_TRUE(prescription->running());
    EXPECT_TRUE(exam->running());
}

// A camera's photo of 11.6 MB in MEL's exam, dragged into THOR's exam in the other program and let go
// once the pointer shows a move (a copy until that program has read it whole): it arrives whole, byte
// for byte, leaves MEL's exam, and both programs go on. (Handed to the display server in one piece,
// its document's 23 MB ended the program it came from.)
TEST_F(ClinicTwoPrograms, ACameraPhotoDraggedIntoTheOtherProgramsExamArrivesWhole)
{
    const QByteArray photo = grainyPhoto(6000, 4000, 16, 95);
    ASSERT_GT(photo.size(), 10'000'000);
    storeExam(kMel, "Exame de MEL", {photo});
    storeExam(kThor, "Exame de THOR", {});
    auto mel = instance(kMel, "Vet_Exames", 0);
    auto thor = instance(kThor, "Vet_Exames", 1300);
    mel->ask("keys rtxt_Exames ctrl+Home Down Home shift+Right");

    drag(*mel, mel->where("rtxt_Exames", "selection"), thor->where("rtxt_Exames", "end"), {"move"});

    const QJsonObject arrived = documentOf(*thor, "rtxt_Exames", [](const QJsonObject& d) { return count(d, "pictures") > 0; });
    EXPECT_EQ(pictureDigests(arrived), QStringList{sha1(photo)});
    EXPECT_TRUE(thor->messages().isEmpty()) << thor->messages().join(" | ").toStdString();
    ASSERT_TRUE(mel->running()) << "the program the photo came from goes on";
    EXPECT_EQ(count(documentOf(*mel, "rtxt_Exames"), "pictures"), 0) << "moved: it left MEL's exam once it arrived";
}

// Eight phone photos of 4.2 MB copied in THOR's exam and pasted into MEL's in the other program: all of
// them arrive, byte for byte (67 MB of document: the display server's transfer of them arrived cut).
TEST_F(ClinicTwoPrograms, EightPhonePhotosCopiedPasteWholeIntoTheOtherProgram)
{
    const QByteArray photo = grainyPhoto(4000, 3000, 12, 92);
    storeExam(kThor, "Exame de THOR", QList<QByteArray>(8, photo));
    storeExam(kMel, "Exame de MEL", {});
    auto thor = instance(kThor, "Vet_Exames", 0);
    auto mel = instance(kMel, "Vet_Exames", 1300);
    thor->ask("keys rtxt_Exames ctrl+a ctrl+c");
    thor->catchUp();
    mel->ask("keys rtxt_Exames ctrl+End ctrl+v");

    const QJsonObject pasted = documentOf(*mel, "rtxt_Exames", [](const QJsonObject& d) { return count(d, "pictures") >= 8; });
    EXPECT_EQ(pictureDigests(pasted), QStringList(8, sha1(photo)));
    EXPECT_TRUE(mel->messages().isEmpty()) << mel->messages().join(" | ").toStdString();
    EXPECT_EQ(count(documentOf(*thor, "rtxt_Exames"), "pictures"), 8);
}

// Where the selection cannot be handed from one program to the other (the folder it would pass through
// is open to other users), the drop is refused with the reason before anything moves: both exams stay
// as they were.
TEST_F(ClinicTwoPrograms, ASelectionThatCannotBeHandedOverIsRefusedBeforeAnythingMoves)
{
    QTemporaryDir temporary;
    const QString open = temporary.filePath(QString("faunora-selections-%1").arg(getuid()));
    ASSERT_TRUE(QDir().mkpath(open));
    ASSERT_EQ(chmod(QFile::encodeName(open).constData(), 0777), 0);
    const QByteArray photo = grainyPhoto(4000, 3000, 12, 92);
    storeExam(kMel, "Exame de MEL", {photo});
    storeExam(kThor, "Exame de THOR", {});
    auto mel = instance(kMel, "Vet_Exames", 0, {{"TMPDIR", temporary.path()}});
    auto thor = instance(kThor, "Vet_Exames", 1300);
    mel->ask("keys rtxt_Exames ctrl+Home Down Home shift+Right");

    drag(*mel, mel->where("rtxt_Exames", "selection"), thor->where("rtxt_Exames", "end"));

    const QStringList told = toldBy(*thor);
    ASSERT_EQ(told.size(), 1);
    EXPECT_EQ(told[0], QString("O que foi arrastado não entrou no documento: é grande demais para passar de um programa a outro: "
                               "a pasta %1 não é só deste usuário.\nO documento continua como estava, e o que foi arrastado "
                               "continua onde estava.").arg(open));
    EXPECT_EQ(count(documentOf(*thor, "rtxt_Exames"), "pictures"), 0);
    EXPECT_EQ(pictureDigests(documentOf(*mel, "rtxt_Exames")), QStringList{sha1(photo)});
}

// Both programs with a file system of 8 MB as their temporary folder: MEL's exam of three phone photos
// (a document of 25 MB) cut in one, Ctrl+V in THOR's exam in the other. The selection does not fit in
// the folder it would pass through: THOR's paste is refused with that reason, saying where the photos
// are, and its exam stays as it was; the program they were cut in pastes them back whole (from what it
// holds, not through the folder), and FECHAR stores them.
TEST_F(ClinicTwoPrograms, ACutTooLargeForTheTemporaryFolderIsRefusedToTheOtherProgramWithTheReasonAndPastesBackInItsOwn)
{
    FullFolder small({}, 8 * 1024 * 1024);
    if (!small.mounted())
        GTEST_SKIP() << small.skipReason().toStdString();
    const QList<QByteArray> photos{grainyPhoto(4000, 3000, 12, 92, 1), grainyPhoto(4000, 3000, 12, 92, 2), grainyPhoto(4000, 3000, 12, 92, 3)};
    storeExam(kMel, "Exame de MEL", photos);
    storeExam(kThor, "Exame de THOR", {});
    auto mel = instance(kMel, "Vet_Exames", 0, {{"TMPDIR", small.path()}});
    auto thor = instance(kThor, "Vet_Exames", 1300, {{"TMPDIR", small.path()}});
    mel->ask("keys rtxt_Exames ctrl+a ctrl+x");
    mel->catchUp();
    thor->ask("keys rtxt_Exames ctrl+End ctrl+v");

    const QStringList told = toldBy(*thor);
    ASSERT_EQ(told.size(), 1) << told.join(" | ").toStdString();
    EXPECT_EQ(told[0].toStdString(), QString("O que foi colado não entrou no documento: o programa de onde veio não conseguiu "
                                             "passá-lo: não há espaço na pasta %1 para o arquivo de passagem.\nO documento "
                                             "continua como estava, e o que foi copiado ou recortado continua no programa de onde veio.")
                                         .arg(handOverFolderIn(small.path()))
                                         .toStdString());
    EXPECT_EQ(documentOf(*thor, "rtxt_Exames").value("text").toString().toStdString(), "Exame de THOR\n");
    EXPECT_EQ(count(documentOf(*mel, "rtxt_Exames"), "pictures"), 0) << "cut";

    mel->ask("keys rtxt_Exames ctrl+v");
    const QJsonObject back = documentOf(*mel, "rtxt_Exames", [](const QJsonObject& d) { return count(d, "pictures") >= 3; });
    EXPECT_EQ(pictureDigests(back), digestsOf(photos));
    EXPECT_TRUE(mel->messages().isEmpty()) << mel->messages().join(" | ").toStdString();
    mel->ask("answer 6");
    mel->ask("click cmd_FINALIZAR");
    mel->askUntil("text rtxt_Exames", [](const QJsonObject& a) { return !a.value("ok").toBool(); });
    EXPECT_EQ(storedPictureDigests(kMel), digestsOf(photos)) << "stored whole";
}

// A phone photo copied in one program and pasted in the other passes through a file of the first in
// the temporary folder; once that program ends, through the menus' exit (at once), by returning from
// its main loop or by a signal (SIGTERM, SIGHUP, SIGINT), none of its files is left there.
TEST_F(ClinicTwoPrograms, AProgramThatEndsLeavesNoneOfItsHandOverFiles)
{
    QTemporaryDir temporary;
    const QMap<QString, QString> inTemporary{{"TMPDIR", temporary.path()}};
    const QByteArray photo = grainyPhoto(4000, 3000, 12, 92);
    storeExam(kMel, "Exame de MEL", {photo});
    storeExam(kThor, "Exame de THOR", {});
    const auto handOver = [&](ProgramPeer& giver, ProgramPeer& taker, int pictures) {
        giver.ask("keys rtxt_Exames ctrl+a ctrl+c");
        giver.catchUp();
        taker.ask("keys rtxt_Exames ctrl+End ctrl+v");
        const QJsonObject pasted = documentOf(taker, "rtxt_Exames", [&](const QJsonObject& d) { return count(d, "pictures") >= pictures; });
        EXPECT_EQ(pictureDigests(pasted), QStringList(pictures, sha1(photo)));
        EXPECT_FALSE(handOverFilesOf(giver, temporary.path()).isEmpty()) << "it went through a file";
    };
    auto mel = instance(kMel, "Vet_Exames", 0, inTemporary);
    auto thor = instance(kThor, "Vet_Exames", 1300, inTemporary);
    handOver(*mel, *thor, 1);
    mel->ask("end");
    EXPECT_EQ(mel->ended(), 0);
    EXPECT_EQ(handOverFilesOf(*mel, temporary.path()).join(" ").toStdString(), "") << "ended through the menus' exit";

    auto other = instance(kMel, "Vet_Exames", 0, inTemporary);
    handOver(*thor, *other, 1);
    thor->ask("quit");
    EXPECT_EQ(thor->ended(), 0);
    EXPECT_EQ(handOverFilesOf(*thor, temporary.path()).join(" ").toStdString(), "") << "ended by returning from its main loop";

    // Ended by a signal, as a shutdown or a logout ends it (or Ctrl+C where it was started), it takes
    // its files away too, and ends as that signal ends a program.
    int pasted = 1;
    for (const int ending : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(sigabbrev_np(ending));
        auto giver = instance(kMel, "Vet_Exames", 1300, inTemporary);
        handOver(*giver, *other, ++pasted);
        ASSERT_EQ(::kill(pid_t(giver->processId()), ending), 0);
        EXPECT_EQ(giver->endedBySignal(), ending);
        EXPECT_EQ(handOverFilesOf(*giver, temporary.path()).join(" ").toStdString(), "");
    }
}

// Eight phone photos copied in THOR's exam, Ctrl+V in MEL's exam in the other program; the program
// they were copied in stops while it writes them out (as one the system holds). The other waits for
// it with its windows drawn, answering, its pointer busy; once the first is killed it says that program
// ended before handing them over, and no more: MEL's exam stays as it was.
TEST_F(ClinicTwoPrograms, AProgramWaitingForAnotherThatStoppedIsDrawnAndIsToldWhenThatOneDies)
{
    QTemporaryDir temporary;
    const QMap<QString, QString> inTemporary{{"TMPDIR", temporary.path()}};
    storeExam(kThor, "Exame de THOR", QList<QByteArray>(8, grainyPhoto(4000, 3000, 12, 92)));
    storeExam(kMel, "Exame de MEL", {});
    auto thor = instance(kThor, "Vet_Exames", 0, inTemporary);
    auto mel = instance(kMel, "Vet_Exames", 1300, inTemporary);
    thor->ask("keys rtxt_Exames ctrl+a ctrl+c");
    thor->catchUp();
    mel->ask("keys rtxt_Exames ctrl+End ctrl+v");
    // Stopped as soon as MEL's program waits for the file, while THOR's writes out 67 MB of document.
    for (const QDeadlineTimer deadline(60000);; QThread::msleep(5)) {
        const QJsonObject busy = mel->ask("busy", 5000);
        ASSERT_TRUE(busy.value("ok").toBool() && !deadline.hasExpired())
            << "answers while it waits; its giver's files: " << handOverFilesOf(*thor, temporary.path()).join(" ").toStdString();
        if (busy.value("busy").toBool())
            break;
    }
    ASSERT_EQ(::kill(pid_t(thor->processId()), SIGSTOP), 0);
    const QStringList files = handOverFilesOf(*thor, temporary.path());
    ASSERT_EQ(files.size(), 1) << files.join(" ").toStdString();
    ASSERT_TRUE(files[0].endsWith(".part")) << "stopped before the file was written: " << files[0].toStdString();

    const QJsonObject before = mel->ask("paints", 5000);
    QThread::msleep(1000);
    const QJsonObject after = mel->ask("paints", 5000);
    ASSERT_TRUE(after.value("ok").toBool()) << "answers while it waits";
    EXPECT_GT(after.value("paints").toInt(), before.value("paints").toInt()) << "drawn while it waits";
    EXPECT_TRUE(mel->ask("busy").value("busy").toBool());
    EXPECT_TRUE(mel->messages().isEmpty());

    thor->kill();
    const QStringList told = toldBy(*mel);
    ASSERT_EQ(told.size(), 1) << told.join(" | ").toStdString();
    EXPECT_EQ(told[0].toStdString(), "O que foi colado não entrou no documento: o programa de onde veio terminou antes de passá-lo.\n"
                                     "O documento continua como estava.");
    EXPECT_EQ(documentOf(*mel, "rtxt_Exames").value("text").toString().toStdString(), "Exame de MEL\n");
    EXPECT_FALSE(mel->ask("busy").value("busy").toBool());
}

// In the clinic's main screen, client CARLA changed ("Alterar", the code given): her address dragged
// with the mouse onto the CEP box, which is full, stays in its box; the CEP is as it was, and "Salvar"
// stores the address. A photo of REX's exam (open beside it) dragged onto the full CEP box or onto the
// box of the district, which has room, stays in the exam and puts nothing in either; the caption
// dragged with its photo onto the district puts the caption's text there and leaves both in the exam.
TEST_F(ClinicTwoPrograms, WhatABoxCannotTakeWholeStaysWhereItWasDraggedFrom)
{
    addVet(1, "GERAL", "g1", &kEveryClinicRight);
    exec("CADASTRO_97", "UPDATE CADASTRO_CLIENTE SET CL_ENDER = 'RUA DAS FLORES 123', CL_CEP = '01234567', CL_BAIRRO = 'CENTRO' "
                        "WHERE CL_CODIGO = 1");
    const QByteArray photo = grainyPhoto(400, 300, 12, 92);
    storeExam(5, "Otite ", {}, [&](ClinicTextEdit& e) {
        e.moveCursor(QTextCursor::Start);
        e.moveCursor(QTextCursor::EndOfLine);
        ASSERT_TRUE(e.insertPictureFile(writeFile("ouvido.jpg", photo)));
    });
    auto program = instance(5, "Vet_Geral", 0);
    program->ask("click cmd_CL_ALTERAR");
    program->ask("type Senha g1");
    program->ask("keys Senha Return");
    ASSERT_TRUE(program->askUntil("text txt_CL(12)", [](const QJsonObject& a) { return a.value("ok").toBool(); }).value("ok").toBool());
    program->ask("keys txt_CL(12) ctrl+a");

    drag(*program, program->where("txt_CL(12)", "selection"), program->where("txt_CL(15)", "center"));

    EXPECT_EQ(program->ask("text txt_CL(12)").value("text").toString(), "RUA DAS FLORES 123");
    EXPECT_EQ(program->ask("text txt_CL(15)").value("text").toString(), "01234567");

    program->ask("open Vet_Exames 1300 0");
    const struct {
        const char* what;
        const char* keys;   // the selection in the exam
        const char* onto;   // the box it is dragged onto
        const char* before; // that box's text, before and after
        const char* after;
        bool taken;         // whether the box answers the drag at all
    } drags[] = {
        {"the photo onto the full CEP", "ctrl+Home End shift+Left", "txt_CL(15)", "01234567", "01234567", false},
        {"the photo onto the district", "ctrl+Home End shift+Left", "txt_CL(13)", "CENTRO", "CENTRO", false},
        {"caption and photo onto the district", "ctrl+Home shift+End", "txt_CL(13)", "CENTRO", "Otite CENTRO", true},
    };
    for (const auto& d : drags) {
        SCOPED_TRACE(d.what);
        program->ask(QString("keys rtxt_Exames %1").arg(d.keys));
        EXPECT_EQ(program->ask(QString("text %1").arg(d.onto)).value("text").toString(), d.before);
        drag(*program, program->where("rtxt_Exames", "selection"), program->where(d.onto, "start"),
             d.taken ? QStringList{"move", "copy"} : QStringList());
        const QJsonObject exam = documentOf(*program, "rtxt_Exames");
        EXPECT_EQ(exam.value("text").toString(), QString("Otite ") + QChar::ObjectReplacementCharacter + "\n");
        EXPECT_EQ(pictureDigests(exam), QStringList{sha1(photo)});
        EXPECT_EQ(program->ask(QString("text %1").arg(d.onto)).value("text").toString(), d.after);
    }
    program->ask("click Vet_Geral/cmd_CL_SALVAR");
    EXPECT_EQ(scalar("CADASTRO_97", "SELECT CL_ENDER || '|' || CL_CEP FROM CADASTRO_CLIENTE WHERE CL_CODIGO = 1").toString(),
              "RUA DAS FLORES 123|01234567");
    EXPECT_TRUE(program->messages().isEmpty()) << program->messages().join(" | ").toStdString();
}

// A file dragged from another program as a file manager offers it (a move) onto THOR's exam is
// embedded when it fits, and taken as a copy all the same: the document holds a copy of it, kept only
// once the document is saved. A file of more than 30 MB, which the exam refuses, stays as well.
TEST_F(ClinicTwoPrograms, AFileDraggedFromAnotherProgramIsNeverTakenAsAMoveUnlessItWentInWhole)
{
    storeExam(kThor, "Exame de THOR", {});
    const QString small = writeFile("cultura.pdf", QByteArray("%PDF-1.4 cultura"));
    QFile large(files.filePath("tomografia.dcm"));
    ASSERT_TRUE(large.open(QIODevice::WriteOnly) && large.resize(31LL * 1024 * 1024));
    large.close();
    auto manager = instance(kMel, "Vet_Exames", 0);
    auto thor = instance(kThor, "Vet_Exames", 1300);
    const struct {
        const char* what;
        QString path;
        const char* onto;
        const char* dragged; // what the drag came to, for the program it came from
        int files;           // embedded in the exam after it
        const char* told;
    } drags[] = {
        {"more than 30 MB onto the exam", large.fileName(), "rtxt_Exames", "copy", 0,
         "O arquivo \"tomografia.dcm\" tem mais de 30 MB e não cabe no documento.\nNenhum arquivo foi incluído: todos continuam onde estavam."},
        {"a file that fits onto the exam", small, "rtxt_Exames", "copy", 1, nullptr},
    };
    for (const auto& d : drags) {
        SCOPED_TRACE(d.what);
        const QPoint from = manager->where("rtxt_Exames", "center");
        display.press(from);
        manager->ask("dragfile " + d.path);
        manager->askUntil("dragcursor", [](const QJsonObject& a) { return a.value("cursor") != QLatin1String("none"); });
        display.carry(from, thor->where(d.onto, "end"));
        manager->askUntil("dragcursor", [](const QJsonObject& a) { return a.value("cursor") == QLatin1String("copy"); });
        display.release();
        EXPECT_EQ(manager->askUntil("dragged", [](const QJsonObject& a) { return !a.value("action").toString().isEmpty(); })
                      .value("action")
                      .toString(),
                  d.dragged);
        // The exam takes the drop after the program it came from has its answer: once it has told it, or
        // holds what it took.
        if (d.told) {
            EXPECT_EQ(toldBy(*thor).value(0), QString::fromUtf8(d.told));
        }
        EXPECT_EQ(count(documentOf(*thor, "rtxt_Exames", [&](const QJsonObject& e) { return count(e, "files") >= d.files; }), "files"),
                  d.files);
        EXPECT_TRUE(QFileInfo::exists(d.path));
    }
}

} // namespace
