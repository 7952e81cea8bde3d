// The clinic's documents: exam documents, photographic reports and prescriptions (the pictures of a
// report: test_clinic_document_pictures.cpp).
#include "ClinicDocumentsFixture.h"

using namespace faunora;
using namespace faunora::test;

namespace {

// The other program instance of the tests below, on their files (FAUNORA_TEST_PROGRAM_FOLDER): the
// test program run again for this step alone, with REX chosen as the clinic's screen chooses it.
class ClinicDocumentsOtherInstance : public ClinicFileTest {
protected:
    void SetUp() override
    {
        ClinicFileTest::SetUp();
        LocalDb::closeAll();
        setProgramFolderForTests(qEnvironmentVariable("FAUNORA_TEST_PROGRAM_FOLDER"));
        choosePetForDocuments();
    }
    void TearDown() override
    {
        setEndRunHookForTests({});
        ClinicFileTest::TearDown();
    }
};

} // namespace

// Not a test of its own: the step its parent names. The clerk opens REX's exam document
// (FAUNORA_TEST_DOCUMENT "exam": "Exames" on the clinic's main screen) or the first report of its
// list ("report"), types FAUNORA_TEST_TYPED at its end and saves it ("FECHAR" and "Sim", or
// "Salvar"), and the save is told as made.
TEST_F(ClinicDocumentsOtherInstance, DISABLED_OpensTypesAndSavesTheDocumentItsParentNames)
{
    const QString typed = qEnvironmentVariable("FAUNORA_TEST_TYPED");
    if (qEnvironmentVariable("FAUNORA_TEST_DOCUMENT") == "exam") {
        Vet_Geral clinic;
        clinic.show();
        QPointer<Vet_Exames> exams = openExams(clinic);
        ASSERT_TRUE(exams);
        typeAtEnd(exams->editor(), typed);
        ui.answerMsgBox(vbYes);
        clickAt(child<QPushButton>(exams, "cmd_FINALIZAR"));
        EXPECT_EQ(ui.prompts(), QStringList{"SALVAR AS ALTERAÇÕES?"});
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(exams.isNull());
        return;
    }
    Vet_Menu_Fotografico menu;
    menu.show();
    QPointer<Vet_Fotografico> report = openFirstReport(menu);
    ASSERT_TRUE(report);
    typeAtEnd(report->editor(), typed);
    clickAt(child<QPushButton>(report, "cmd_SALVAR"));
    EXPECT_EQ(ui.prompts(), QStringList{"O Arquivo 'LAUDO' foi salvo com Sucesso"});
    report->close();
}

TEST_F(ClinicDocumentsTest, ExamDocumentMadeAtFirstOpeningAndSavedOnlyWhenAsked)
{
    {
        Vet_Exames exams;
        EXPECT_EQ(count("HISTORICO_CLINICO", "EXAMES", "PET_CODIGO = 5"), 1);
        exams.close();
        EXPECT_TRUE(ui.msgBoxes().isEmpty()); // unchanged: nothing asked
    }
    const QString before = scalar("HISTORICO_CLINICO", "SELECT MEMO FROM EXAMES").toString();
    {
        Vet_Exames exams;
        exams.editor()->insertPlainText("hemograma normal");
        ui.answerMsgBox(vbNo);
        exams.close();
        EXPECT_EQ(ui.lastPrompt(), "SALVAR AS ALTERAÇÕES?");
    }
    EXPECT_EQ(scalar("HISTORICO_CLINICO", "SELECT MEMO FROM EXAMES").toString(), before);
    EXPECT_EQ(count("HISTORICO_CLINICO", "EXAMES"), 1);
}

TEST_F(ClinicDocumentsTest, PastedExamFileSurvivesAndOpensWithTheSameBytes)
{
    const QByteArray pdf("%PDF-1.4\n\x00\xff exame", 17);
    const QString path = writeFile("hemograma.pdf", pdf);
    {
        Vet_Exames exams;
        auto* data = new QMimeData;
        data->setUrls({QUrl::fromLocalFile(path)});
        paste(exams.editor(), data);
        exams.editor()->insertPlainText(" resultado de março");
        ASSERT_GE(objectAt(exams.editor(), kRtfEmbeddedFile), 0);
        ui.answerMsgBox(vbYes);
        exams.close();
    }
    QFile::remove(path);
    ui.clear();
    QStringList opened;
    setFileOpenerForTests([&opened](const QString& written) { opened << written; });
    Vet_Exames again;
    const int at = objectAt(again.editor(), kRtfEmbeddedFile);
    ASSERT_GE(at, 0);
    EXPECT_TRUE(again.editor()->toPlainText().contains(QString::fromUtf8("resultado de março")));
    EXPECT_TRUE(again.editor()->openFileAt(at));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened[0].endsWith("/hemograma.pdf"));
    QFile written(opened[0]);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), pdf);
    EXPECT_FALSE(again.editor()->openFileAt(at + 1)); // text, not a file
    again.close();
    EXPECT_TRUE(ui.msgBoxes().isEmpty()); // reopened untouched: nothing asked
}

// A small file attached to an exam, double-clicked while the temporary folder is full: the clerk is
// told why it does not open, and the viewer never gets an empty copy.
TEST_F(ClinicDocumentsTest, AnAttachedFileOnAFullTemporaryFolderIsToldAndNotHandedOver)
{
    QStringList opened;
    setFileOpenerForTests([&opened](const QString& written) { opened << written; });
    // The copies go to a folder of the program's own in the temporary folder, made at the first one.
    ASSERT_TRUE(openEmbeddedFile("primeiro.txt", "x"));
    ASSERT_EQ(opened.size(), 1);
    FullFolder temporaria(QFileInfo(opened[0]).absolutePath());
    if (!temporaria.mounted())
        GTEST_SKIP() << temporaria.skipReason().toStdString();
    temporaria.fill();
    opened.clear();

    const QString path = writeFile("laudo.pdf", QByteArray("%PDF-1.4\n laudo do exame"));
    Vet_Exames exams;
    auto* data = new QMimeData;
    data->setUrls({QUrl::fromLocalFile(path)});
    paste(exams.editor(), data);
    const int at = objectAt(exams.editor(), kRtfEmbeddedFile);
    ASSERT_GE(at, 0);
    exams.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&exams));
    QTextCursor object(exams.editor()->document());
    object.setPosition(at);
    const QRect before = exams.editor()->cursorRect(object);
    object.setPosition(at + 1);
    const QPoint middle((before.left() + exams.editor()->cursorRect(object).left()) / 2, before.center().y());
    doubleClickAt(exams.editor()->viewport(), middle);

    EXPECT_TRUE(opened.isEmpty()) << opened.join(",").toStdString();
    EXPECT_EQ(ui.prompts(), QStringList{QString::fromUtf8("Não foi possível abrir o arquivo \"laudo.pdf\": sem espaço em disco.")});
    EXPECT_EQ(QDir(temporaria.path()).entryList(QDir::Files | QDir::Hidden).join(","), ".enchimento");
    ui.answerMsgBox(vbNo);
    exams.close();
}

TEST_F(ClinicDocumentsTest, ProgramsAndScriptsAreNeverRun)
{
    QStringList opened;
    setFileOpenerForTests([&opened](const QString& written) { opened << written; });
    struct Case {
        const char* name;
        QByteArray bytes;
        bool runnable;
    } const cases[] = {
        {"limpeza.sh", "echo oi", true}, {"setup.EXE", "MZ\x90", true}, {"laudo", "#!/bin/sh\nrm -rf ~", true},
        {"elf", "\x7f" "ELF\x02", true}, {"../../etc/laudo.txt", "texto", false}, {"raio-x.png", "\x89PNG", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isRunnableFile(c.name, c.bytes), c.runnable) << c.name;
        opened.clear();
        EXPECT_EQ(openEmbeddedFile(c.name, c.bytes), !c.runnable) << c.name;
        EXPECT_EQ(opened.size(), c.runnable ? 0 : 1) << c.name;
        if (!c.runnable) {
            EXPECT_FALSE(opened[0].contains("/etc/")) << c.name; // the name alone, in the private folder
        }
    }
}

TEST_F(ClinicDocumentsTest, ExamScreenIsOneAtATime)
{
    QWidget* first = Vet_Exames::open(nullptr);
    first->show();
    Parametro[0] = 9;
    QWidget* second = Vet_Exames::open(nullptr);
    EXPECT_EQ(second, first);
    EXPECT_EQ(static_cast<Vet_Exames*>(second)->pet(), 5); // keeps its first pet
    first->close();
    delete first;
}

TEST_F(ClinicDocumentsTest, NewReportIsTitledAtItsFirstSaveAndKeepsItsRow)
{
    std::unique_ptr<QWidget> screen(Vet_Fotografico::open(nullptr));
    auto* report = static_cast<Vet_Fotografico*>(screen.get());
    screen->show();
    EXPECT_EQ(child<QLabel>(report, "lbl_TITULO")->text(), "SEM TÍTULO - NOVO");
    // Closing a new report asks; an empty title keeps the screen open and the report.
    ui.answerMsgBox(vbYes);
    ui.answerInputBox("");
    screen->close();
    EXPECT_TRUE(screen->isVisible());
    EXPECT_EQ(ui.msgBoxes().last().prompt, "Impossivel salvar arquivo sem nome.\nOperação Cancelada");
    report->editor()->insertPlainText("primeira versão");
    ui.answerInputBox("LAUDO");
    ASSERT_TRUE(report->salvar());
    EXPECT_EQ(ui.lastPrompt(), "O Arquivo 'LAUDO' foi salvo com Sucesso");
    EXPECT_EQ(Parametro[2].toString(), "LAUDO");
    addHistory(5, "2024-01-01", "10:00:00", "X", "Y"); // (another table: nothing to do with the report)
    exec("HISTORICO_CLINICO", "INSERT INTO FOTOGRAFICO (PET_CODIGO, TITULO, MEMO) VALUES (5, 'LAUDO', '{\\rtf1 outro}')");
    report->editor()->insertPlainText(" e segunda");
    ui.clear();
    ASSERT_TRUE(report->salvar());
    EXPECT_TRUE(ui.inputBoxes().isEmpty()); // no title asked the second time
    EXPECT_EQ(count("HISTORICO_CLINICO", "FOTOGRAFICO"), 2);
    const QString stored = scalar("HISTORICO_CLINICO", "SELECT MEMO FROM FOTOGRAFICO WHERE ID = ?", {report->key()}).toString();
    EXPECT_TRUE(stored.contains("e segunda"));
    EXPECT_EQ(scalar("HISTORICO_CLINICO", "SELECT MEMO FROM FOTOGRAFICO WHERE ID <> ?", {report->key()}).toString(),
              "{\\rtf1 outro}");
    EXPECT_EQ(scalar("HISTORICO_CLINICO", "SELECT DATA_CRIACAO || DATA_MODIFICACAO || HORA_MODIFICACAO FROM FOTOGRAFICO "
                                          "WHERE ID = ?", {report->key()}).toString(),
              "2024-03-012024-03-0110:30:15");
    // Unchanged since the save: closing asks nothing.
    ui.clear();
    screen->close();
    EXPECT_TRUE(ui.msgBoxes().isEmpty());
    EXPECT_FALSE(screen->isVisible());
}

TEST_F(ClinicDocumentsTest, ReportsOfOneTitleOpenTheirOwnRowsThroughTheMenu)
{
    exec("HISTORICO_CLINICO", "INSERT INTO FOTOGRAFICO (PET_CODIGO, TITULO, MEMO, DATA_MODIFICACAO, HORA_MODIFICACAO) VALUES "
                              "(5, 'RAIO X', '{\\rtf1 primeiro}', '2024-01-01', '10:00:00'), "
                              "(5, 'RAIO X', '{\\rtf1 segundo}', '2024-02-01', '10:00:00')");
    Vet_Menu_Fotografico menu;
    auto* grid = child<QTableView>(&menu, "DBGrid1");
    EXPECT_EQ(grid->model()->rowCount(), 2);
    QStringList texts;
    PromptScript shows;
    shows.other = [&texts](QWidget* w, bool modal) {
        EXPECT_FALSE(modal);
        texts << static_cast<Vet_Fotografico*>(w)->editor()->toPlainText();
        return true;
    };
    for (int row : {0, 1}) {
        grid->doubleClicked(grid->model()->index(row, 0));
        EXPECT_EQ(Parametro[1].toInt(), 1);
        EXPECT_EQ(Parametro[2].toString(), "RAIO X");
    }
    EXPECT_EQ(texts, (QStringList{"segundo", "primeiro"})); // the latest change first
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "Vet_Fotografico")
            delete w;

    // A report that is gone: a message, no screen, and the run goes on.
    Parametro[1] = 1;
    Parametro[2] = "NAO EXISTE";
    Parametro[3] = 999;
    EXPECT_EQ(Vet_Fotografico::open(nullptr), nullptr);
    EXPECT_EQ(ui.lastPrompt(), "ERRO AO ENCONTRAR ARQUIVO.");
    EXPECT_FALSE(runEndRequested());
}

// A stored document that does not read (an embedded file cut short, or more paragraphs than the box
// shows) is never written over: the screen says so and opens read-only, typing, pasting and closing
// leave the stored bytes as they were. The copies of a prescription say it the same way.
TEST_F(ClinicDocumentsTest, ADocumentThatDoesNotReadStaysByteForByte)
{
    const struct {
        const char* what;
        QString rtf;
        const char* reason;
    } documents[] = {
        {"damaged", "{\\rtf1 Exames de 2023 {\\object{\\*\\objclass Package}{\\*\\objdata 0105000002000000}}",
         "grupo sem fechamento."},
        {"over the bounds", "{\\rtf1 Exames de 2023" + QString("\\par ").repeated(kRtfMaxParagraphs) + "}",
         "o documento tem mais de 100.000 parágrafos, o máximo que esta tela mostra."},
    };
    exec("HISTORICO_CLINICO", "INSERT INTO EXAMES (PET_CODIGO, MEMO) VALUES (5, '')");
    exec("HISTORICO_CLINICO", "INSERT INTO FOTOGRAFICO (PET_CODIGO, TITULO, MEMO, DATA_MODIFICACAO, HORA_MODIFICACAO) VALUES "
                              "(5, 'RAIO X', '', '2024-01-01', '10:00:00')");
    exec("HISTORICO_CLINICO", "INSERT INTO RECEITAS (PET_CODIGO, PET_NOME, DATA, HORA, MEMO) VALUES "
                              "(5, 'REX', '2024-02-01', '09:00:00', '')");
    const struct {
        const char* table;
        std::function<QWidget*()> open;
        const char* what;
    } screens[] = {
        {"EXAMES", [] { return new Vet_Exames; }, "O documento de exames"},
        {"FOTOGRAFICO", [] {
             Parametro[1] = 1;
             Parametro[2] = "RAIO X";
             Parametro[3] = 0;
             return Vet_Fotografico::open(nullptr);
         }, "O relatório"},
        {"RECEITAS", [] { return new Vet_Exibe_Receituario; }, "O receituário"},
    };
    for (const auto& d : documents) {
        for (const auto& c : screens) {
            SCOPED_TRACE(std::string(d.what) + " in " + c.table);
            exec("HISTORICO_CLINICO", QString("UPDATE %1 SET MEMO = ?").arg(c.table), {d.rtf});
            ui.clear();
            std::unique_ptr<QWidget> screen(c.open());
            ASSERT_TRUE(screen);
            screen->show();
            ASSERT_EQ(ui.msgBoxes().size(), 1);
            EXPECT_TRUE(ui.lastPrompt().startsWith(QString::fromUtf8(c.what) + " não pode ser mostrado: " + QString::fromUtf8(d.reason)))
                << ui.lastPrompt().toStdString();
            EXPECT_TRUE(ui.lastPrompt().contains("só para leitura")) << ui.lastPrompt().toStdString();
            auto* editor = screen->findChild<ClinicTextEdit*>();
            editor->setFocus();
            QApplication::clipboard()->setText("colado");
            const std::pair<int, Qt::KeyboardModifiers> keys[] = {
                {Qt::Key_A, Qt::NoModifier}, {Qt::Key_V, Qt::ControlModifier}, {Qt::Key_Escape, Qt::NoModifier}};
            for (const auto& [key, modifiers] : keys) {
                QKeyEvent press(QEvent::KeyPress, key, modifiers, key == Qt::Key_A ? "a" : "");
                QApplication::sendEvent(editor, &press);
            }
            EXPECT_TRUE(editor->toPlainText().isEmpty());
            EXPECT_FALSE(screen->isVisible()) << "Esc closes it";
            EXPECT_EQ(ui.msgBoxes().size(), 1) << "nothing asked at closing";
            EXPECT_EQ(scalar("HISTORICO_CLINICO", QString("SELECT MEMO FROM %1 WHERE PET_CODIGO = 5").arg(c.table)).toString(), d.rtf);
        }
    }
}

// A report with a picture over the cap opens to be worked on: the picture is told by its order and
// kept as it was read, so what the clerk types is saved with it byte for byte. After that save, a
// change of a picture's size alone is a change: Esc asks, and the new size is stored.
TEST_F(ClinicDocumentsTest, APictureLeftOutIsToldAndSavedAsItWasRead)
{
    using namespace repeats::rtfdetail;
    const QByteArray over = "{\\pict\\pngblip\\picwgoal600\\pichgoal600 " + pngClaiming(60000, 60000).toHex() + "}";
    const QByteArray small = "{\\pict\\pngblip\\picwgoal600\\pichgoal600 " + faunora::test::png(30, 20, Qt::red).toHex() + "}";
    exec("HISTORICO_CLINICO", "INSERT INTO FOTOGRAFICO (PET_CODIGO, TITULO, MEMO, DATA_MODIFICACAO, HORA_MODIFICACAO) VALUES "
                              "(5, 'PATA', ?, '2024-01-01', '10:00:00')",
         {QString::fromLatin1("{\\rtf1 Antes " + small + over + "}")});
    Parametro[1] = 1;
    Parametro[2] = "PATA";
    Parametro[3] = 0;
    std::unique_ptr<QWidget> screen(Vet_Fotografico::open(nullptr));
    auto* report = static_cast<Vet_Fotografico*>(screen.get());
    screen->show();
    ASSERT_EQ(ui.msgBoxes().size(), 1);
    EXPECT_EQ(ui.lastPrompt(), "A imagem 2 do documento tem 60000 x 60000 pixels, mais que os 67,1 milhões de pixels que uma "
                               "imagem pode ter.\nAs imagens que não são mostradas ficam guardadas no documento como estão.");
    EXPECT_FALSE(report->editor()->unreadable());
    report->editor()->setFocus();
    report->editor()->moveCursor(QTextCursor::End);
    typeKeys(report->editor(), " e depois");
    clickAt(child<QPushButton>(report, "cmd_SALVAR"));
    EXPECT_EQ(ui.lastPrompt(), "O Arquivo 'PATA' foi salvo com Sucesso");
    const QByteArray stored = scalar("HISTORICO_CLINICO", "SELECT MEMO FROM FOTOGRAFICO WHERE TITULO = 'PATA'").toString().toLatin1();
    EXPECT_TRUE(stored.contains(over));
    EXPECT_TRUE(stored.contains(small));
    EXPECT_TRUE(stored.contains("e depois"));

    QTextCursor caret = report->editor()->textCursor();
    caret.setPosition(objectAt(report->editor(), QTextFormat::ImageObject) + 1); // just after the picture shown
    report->editor()->setTextCursor(caret);
    clickAt(child<QPushButton>(report, "cmd_AUMENTAR"));
    ui.clear();
    ui.answerMsgBox(vbYes);
    QTest::keyClick(report->editor(), Qt::Key_Escape);
    ASSERT_EQ(ui.msgBoxes().size(), 2);
    EXPECT_EQ(ui.msgBoxes().first().prompt, "SALVAR AS ALTERAÇÕES?");
    EXPECT_EQ(ui.lastPrompt(), "O Arquivo 'PATA' foi salvo com Sucesso");
    EXPECT_FALSE(screen->isVisible());
    const QByteArray resized = scalar("HISTORICO_CLINICO", "SELECT MEMO FROM FOTOGRAFICO WHERE TITULO = 'PATA'").toString().toLatin1();
    EXPECT_TRUE(resized.contains("\\picw30\\pich20\\picwgoal660\\pichgoal660")) << resized.left(400).constData();
    EXPECT_TRUE(resized.contains(over));
}

// "Imagem" takes a camera's photo of 8000 x 6000 (past Qt's own allocation limit) and keeps its JPEG
// data as the file holds it, showing it as large as the box shows pictures; a picture over the cap,
// or a file that is no picture, is told and nothing is inserted.
TEST_F(ClinicDocumentsTest, ThePictureButtonTakesAPhotoUpToTheCap)
{
    const QByteArray jpeg = photoJpeg(8000, 6000, QColor(30, 140, 200));
    const QString camera = writeFile("camera.jpg", jpeg);
    const QString huge = writeFile("enorme.jpg", repeats::rtfdetail::jpegClaiming(65000, 65000, false));
    const QString text = writeFile("notas.txt", "não é imagem");
    std::unique_ptr<QWidget> screen(Vet_Fotografico::open(nullptr));
    auto* report = static_cast<Vet_Fotografico*>(screen.get());
    screen->show();
    QString chosen;
    setFileChooser([&chosen](const FileDialogCall&) { return chosen; });
    QPushButton* button = child<QPushButton>(report, "cmd_INSERIR_IMAGEM");

    chosen = camera;
    clickAt(button);
    EXPECT_TRUE(ui.msgBoxes().isEmpty()) << ui.lastPrompt().toStdString();
    const int at = objectAt(report->editor(), QTextFormat::ImageObject);
    ASSERT_GE(at, 0);
    QTextCursor cursor(report->editor()->document());
    cursor.setPosition(at + 1);
    const QTextImageFormat picture = cursor.charFormat().toImageFormat();
    EXPECT_EQ(picturePixels(report->editor()->document(), picture), QSize(8000, 6000));
    EXPECT_EQ(pictureOf(report->editor()->document(), picture).size(), QSize(2048, 1536));
    EXPECT_TRUE(report->editor()->rtf().contains("\\jpegblip\\picw8000\\pich6000"));
    EXPECT_TRUE(report->editor()->rtf().contains(jpeg.left(4096).toHex().left(64)));

    const struct {
        QString file;
        const char* told;
    } refused[] = {
        {huge, "A imagem escolhida tem 65000 x 65000 pixels, mais que os 67,1 milhões de pixels que uma imagem pode ter e "
               "não foi incluída."},
        {text, "A imagem escolhida não está num formato que o sistema lê (PNG, JPEG, BMP, GIF ou ícone) e não foi incluída."},
    };
    for (const auto& r : refused) {
        chosen = r.file;
        clickAt(button);
        EXPECT_EQ(ui.lastPrompt(), QString::fromUtf8(r.told));
    }
    EXPECT_EQ(report->editor()->rtf().count("\\pict"), 1);
    ui.answerMsgBox(vbNo);
    screen->close();
}

// A phone's photo taken upright (stored on its side, EXIF orientation 6) shows upright in the clinic,
// its bytes as the phone wrote them: chosen with "Imagem" it is laid out at its upright size and drawn
// upright, and so after it is saved and opened again; a report an earlier version stored, which laid the
// picture out as its data lies, shows it upright too and writes its group back byte for byte.
TEST_F(ClinicDocumentsTest, APhotoTakenUprightShowsUprightAndKeepsItsBytes)
{
    const QByteArray photo = uprightPhonePhoto();
    const auto expectUpright = [&photo](ClinicTextEdit* editor, const QSizeF& shown) {
        const QList<QTextImageFormat> pictures = reportPictures(editor);
        ASSERT_EQ(pictures.size(), 1);
        EXPECT_EQ(picturePixels(editor->document(), pictures[0]), QSize(300, 400));
        EXPECT_EQ(QSizeF(pictures[0].width(), pictures[0].height()), shown);
        EXPECT_EQ(pictures[0].property(kRtfBlipBytes).toByteArray(), photo) << "the photo's bytes as the phone wrote them";
        EXPECT_TRUE(near(colourDrawnOnPicture(editor, 0, {0.2, 0.5}), kSceneLeft)) << "the scene's left at the left";
        EXPECT_TRUE(near(colourDrawnOnPicture(editor, 0, {0.8, 0.5}), kSceneRight)) << "the scene's right at the right";
    };
    {
        SCOPED_TRACE("chosen with Imagem");
        std::unique_ptr<QWidget> screen(Vet_Fotografico::open(nullptr));
        auto* report = static_cast<Vet_Fotografico*>(screen.get());
        screen->show();
        const QString file = writeFile("celular.jpg", photo);
        setFileChooser([&file](const FileDialogCall&) { return file; });
        clickAt(child<QPushButton>(report, "cmd_INSERIR_IMAGEM"));
        EXPECT_TRUE(ui.msgBoxes().isEmpty()) << ui.lastPrompt().toStdString();
        expectUpright(report->editor(), QSizeF(300, 400));
        ui.answerInputBox("CELULAR");
        clickAt(child<QPushButton>(report, "cmd_SALVAR"));
        EXPECT_EQ(ui.lastPrompt(), "O Arquivo 'CELULAR' foi salvo com Sucesso");
        screen->close();
    }
    {
        SCOPED_TRACE("saved and opened again");
        Parametro[1] = 1;
        Parametro[2] = "CELULAR";
        Parametro[3] = 0;
        ui.clear();
        std::unique_ptr<QWidget> screen(Vet_Fotografico::open(nullptr));
        screen->show();
        expectUpright(static_cast<Vet_Fotografico*>(screen.get())->editor(), QSizeF(300, 400));
        screen->close();
        EXPECT_TRUE(ui.msgBoxes().isEmpty()) << "opened untouched: nothing asked";
    }
    {
        SCOPED_TRACE("stored by an earlier version, laid out as its data lies");
        QByteArray lines;
        appendHex(lines, photo, 128, "\n");
        const QByteArray group = "{\\pict\\jpegblip\\picw400\\pich300\\picwgoal3000\\pichgoal2250\n" + lines + "\n}";
        const QByteArray stored = "{\\rtf1\\ansi Foto de frente\\par " + group + "}";
        exec("HISTORICO_CLINICO", "INSERT INTO FOTOGRAFICO (PET_CODIGO, TITULO, MEMO, DATA_MODIFICACAO, HORA_MODIFICACAO) VALUES "
                                  "(5, 'ANTIGO', ?, '2024-01-01', '10:00:00')",
             {QString::fromLatin1(stored)});
        Parametro[2] = "ANTIGO";
        std::unique_ptr<QWidget> screen(Vet_Fotografico::open(nullptr));
        screen->show();
        ClinicTextEdit* editor = static_cast<Vet_Fotografico*>(screen.get())->editor();
        expectUpright(editor, QSizeF(150, 200));
        EXPECT_TRUE(editor->rtf().contains(group)) << "its group as it was read";
        screen->close();
        EXPECT_TRUE(ui.msgBoxes().isEmpty()) << "opened untouched: nothing asked";
        EXPECT_EQ(scalar("HISTORICO_CLINICO", "SELECT MEMO FROM FOTOGRAFICO WHERE TITULO = 'ANTIGO'").toString().toLatin1(), stored);
    }
}

// A document is kept as the text it always was, whatever its bytes: saved now by each screen's
// routine, its column holds text that reads back as the document the way earlier versions read it,
// and a document an earlier version stored reads back byte for byte. What a save leaves in the file
// is what the saving screen takes it to hold, so its next save is made; a document written since by
// anyone else is not written over.
TEST_F(ClinicDocumentsTest, DocumentsAreStoredAsTheTextTheyAlwaysWere)
{
    const QByteArray documents[] = {
        "{\\rtf1\\ansi Raio X do joelho\\par}",
        "{\\rtf1\\ansi{\\fonttbl{\\f0 N\xe9" "ctar;}}\\f0 Raio X \xe7\xe3o\\par}", // bytes past 7 bits, in a font's name
    };
    int pet = 10;
    for (const QByteArray& rtf : documents) {
        SCOPED_TRACE(rtf.constData());
        ++pet;
        QByteArray reportInFile, examInFile = examDocument(pet, QByteArray()).inFile;
        const qint64 report = addPhotoReport(pet, "NOVO", rtf, reportInFile);
        ASSERT_EQ(saveExamDocument(pet, examInFile, rtf), DocumentSave::Saved);
        Prescription prescription;
        prescription.pet = pet;
        prescription.rtf = rtf;
        addPrescription(prescription);
        for (const char* table : {"FOTOGRAFICO", "EXAMES", "RECEITAS"}) {
            const QString where = QString(" FROM %1 WHERE PET_CODIGO = ?").arg(table);
            EXPECT_EQ(scalar("HISTORICO_CLINICO", "SELECT typeof(MEMO)" + where, {pet}).toString(), "text") << table;
            EXPECT_EQ(scalar("HISTORICO_CLINICO", "SELECT MEMO" + where, {pet}).toString().toLatin1(), rtf) << table;
        }
        EXPECT_EQ(findPhotoReport(pet, report, QString())->rtf, rtf);
        EXPECT_EQ(findPhotoReport(pet, report, QString())->inFile, reportInFile);
        EXPECT_EQ(examDocument(pet, QByteArray()).rtf, rtf);
        EXPECT_EQ(examDocument(pet, QByteArray()).inFile, examInFile);
        ASSERT_EQ(savePhotoReport(pet, report, reportInFile, rtf + " "), DocumentSave::Saved);
        EXPECT_EQ(findPhotoReport(pet, 0, "NOVO")->rtf, rtf + " ");
        ASSERT_EQ(savePhotoReport(pet, report, reportInFile, rtf + "  "), DocumentSave::Saved);
        ASSERT_EQ(saveExamDocument(pet, examInFile, rtf + " "), DocumentSave::Saved);

        for (const char* table : {"FOTOGRAFICO", "EXAMES"})
            exec("HISTORICO_CLINICO", QString("UPDATE %1 SET MEMO = ? WHERE PET_CODIGO = ?").arg(table),
                 {QString::fromLatin1(rtf + "\\par antes"), pet});
        EXPECT_EQ(findPhotoReport(pet, report, QString())->rtf, rtf + "\\par antes");
        EXPECT_EQ(examDocument(pet, QByteArray()).rtf, rtf + "\\par antes");
        EXPECT_EQ(savePhotoReport(pet, report, reportInFile, rtf), DocumentSave::Changed);
        EXPECT_EQ(saveExamDocument(pet, examInFile, rtf), DocumentSave::Changed);
        EXPECT_EQ(findPhotoReport(pet, report, QString())->rtf, rtf + "\\par antes");
        EXPECT_EQ(examDocument(pet, QByteArray()).rtf, rtf + "\\par antes");
    }
}

// A document the box could not show again is not stored: the clerk is told, and the screen stays
// open with it until closed without saving.
TEST_F(ClinicDocumentsTest, ADocumentTooLargeToShowAgainIsNotStored)
{
    Vet_Exames exams;
    exams.show();
    const QString before = scalar("HISTORICO_CLINICO", "SELECT MEMO FROM EXAMES").toString();
    QApplication::clipboard()->setText(QString("linha\n").repeated(kRtfMaxParagraphs));
    exams.editor()->setFocus();
    QTest::keyClick(exams.editor(), Qt::Key_V, Qt::ControlModifier);
    ui.answerMsgBox(vbYes);
    QTest::keyClick(exams.editor(), Qt::Key_Escape);
    EXPECT_EQ(ui.msgBoxes().size(), 2);
    EXPECT_EQ(ui.lastPrompt(), "O documento não foi gravado: o documento tem mais de 100.000 parágrafos, o máximo que esta "
                               "tela mostra.\nEle continua na tela como está; diminua-o para gravá-lo.");
    EXPECT_TRUE(exams.isVisible());
    EXPECT_EQ(scalar("HISTORICO_CLINICO", "SELECT MEMO FROM EXAMES").toString(), before);
    ui.answerMsgBox(vbNo);
    QTest::keyClick(exams.editor(), Qt::Key_Escape);
    EXPECT_FALSE(exams.isVisible());
    EXPECT_EQ(scalar("HISTORICO_CLINICO", "SELECT MEMO FROM EXAMES").toString(), before);
}

TEST_F(ClinicDocumentsTest, ReportExportAndPictures)
{
    std::unique_ptr<QWidget> screen(Vet_Fotografico::open(nullptr));
    auto* report = static_cast<Vet_Fotografico*>(screen.get());
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    auto* data = new QMimeData;
    data->setImageData(picture);
    paste(report->editor(), data);
    report->editor()->selectAll();
    click(report, "cmd_AUMENTAR");
    QTextImageFormat image;
    for (auto it = report->editor()->document()->begin().begin(); !it.atEnd(); ++it)
        if (it.fragment().charFormat().isImageFormat())
            image = it.fragment().charFormat().toImageFormat();
    EXPECT_DOUBLE_EQ(image.width(), 44);
    EXPECT_DOUBLE_EQ(image.height(), 22);

    // Success is told only once the file is whole on the disk; a file that cannot be written is told so.
    struct FileAtTheNotice : ScriptedUi {
        QString path;
        std::optional<QByteArray> seen;
        int msgBox(const MsgBoxCall& call) override
        {
            if (call.prompt == "ARQUIVO EXPORTADO COM SUCESSO") {
                QFile f(path);
                seen = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
            }
            return ScriptedUi::msgBox(call);
        }
    } notice;
    QString target = files.filePath("sem pasta/laudo");
    setFileChooser([&target](const FileDialogCall& call) {
        EXPECT_TRUE(call.save);
        return target;
    });
    click(report, "cmd_EXPORTAR");
    EXPECT_TRUE(notice.lastPrompt().startsWith("Não foi possível gravar o arquivo: ")) << notice.lastPrompt().toStdString();
    EXPECT_FALSE(notice.seen);
    target = notice.path = files.filePath("laudo");
    click(report, "cmd_EXPORTAR");
    EXPECT_EQ(notice.lastPrompt(), "ARQUIVO EXPORTADO COM SUCESSO");
    EXPECT_EQ(notice.seen, report->editor()->rtf());
    EXPECT_EQ(QDir(files.path()).entryList(QDir::Files), QStringList{"laudo"});
    notice.answerMsgBox(vbNo);
    screen->close();
}

TEST_F(ClinicDocumentsTest, PrescriptionNeedsTheRightAndIsStoredBeforeThePrinter)
{
    const std::set<int> none;
    addVet(2, "SEM", "s1", &none);
    {
        PromptScript script({"s1"});
        QStringList opened;
        script.other = [&opened](QWidget* w, bool) {
            opened << w->objectName();
            return true;
        };
        std::unique_ptr<QWidget> menu(createScreen("Vet_Menu_Receituario"));
        click(menu.get(), "cmd_NOVO");
        EXPECT_TRUE(opened.isEmpty());
        EXPECT_EQ(ui.lastPrompt(), "ACESSO NEGADO - RESTR.11");
        EXPECT_EQ(Acesso[5].toString(), "DR SEM"); // whoever answered last is the one a prescription names
    }
    Acesso[5] = "DRA HELENA SOUZA";
    Acesso[6] = "CRMV-SP 12345";
    Vet_Receituario editor;
    editor.show();
    editor.page()->text()->insertPlainText("Amoxicilina 50 mg\n1 comprimido a cada 12 horas");
    PromptScript script;
    chooser(script, false);
    click(&editor, "cmd_IMPRIMIR");
    EXPECT_EQ(ui.lastPrompt(), "Impressão Cancelada pelo Usuario");
    EXPECT_EQ(count("HISTORICO_CLINICO", "RECEITAS"), 1);
    EXPECT_EQ(scalar("HISTORICO_CLINICO", "SELECT PET_NOME || '|' || CL_NOME || '|' || IFNULL(PET_PESO, 'vazio') || '|' || "
                                          "VETERINARIO || '|' || CRMV || '|' || DATA || ' ' || HORA FROM RECEITAS").toString(),
              "REX|CARLA|0.0|DRA HELENA SOUZA|CRMV-SP 12345|2024-03-01 10:30:15");
    EXPECT_TRUE(pdfs().isEmpty());
}

TEST_F(ClinicDocumentsTest, PrescriptionPrintsOnePageWithTheVeterinarian)
{
    Vet_Receituario editor;
    editor.show();
    editor.page()->text()->insertPlainText("Dipirona gotas");
    PromptScript script;
    chooser(script, true);
    click(&editor, "cmd_IMPRIMIR");
    ASSERT_EQ(pdfs().size(), 1);
    const QString text = pdfText(prints.filePath(pdfs().first()));
    for (const char* expected : {"REX", "BOXER", "CARLA", "Dipirona gotas", "DRA HELENA SOUZA", "CRMV-SP 12345"})
        EXPECT_TRUE(text.contains(expected)) << expected << " in " << qPrintable(text);
    EXPECT_FALSE(text.contains("Peso(kg):")); // weight 0: no weight line
    EXPECT_PDF_LAYOUT_CLEAN(prints.filePath(pdfs().first()));
    EXPECT_FALSE(text.contains("Clínica Veterinária")); // the picture is not printed
    QProcess info;
    info.start("pdfinfo", {prints.filePath(pdfs().first())});
    info.waitForFinished();
    EXPECT_TRUE(QString::fromUtf8(info.readAllStandardOutput()).contains(QRegularExpression("Pages:\\s+1\\b")));
}

// A print that fails (a print folder that cannot be written: a plain file stands where it is made)
// leaves the prescription's screen as it was, the page as it shows and the text editable, and the
// prescription stored once: IMPRIMIR again stores nothing more while the text is the same, and writes
// the same row again when the text was changed meanwhile, then prints once the folder can be written.
// The copies screen comes back the same way, its list beside the page.
TEST_F(ClinicDocumentsTest, APrintThatFailsLeavesThePrescriptionAsItWasAndStoredOnce)
{
    const QString blocked = writeFile("impressoes", "not a folder");
    qputenv("FAUNORA_PRINT_DIR", blocked.toUtf8());
    PromptScript script;
    chooser(script, true);
    Vet_Receituario editor;
    editor.show();
    clickAt(editor.page()->text());
    typeKeys(editor.page()->text(), "Dipirona gotas");
    auto* imprimir = child<QPushButton>(&editor, "cmd_IMPRIMIR");
    for (const QString& more : {QString(), QString(" 10 gotas")}) {
        typeKeys(editor.page()->text(), more);
        ui.clear();
        clickAt(imprimir);
        EXPECT_TRUE(toldTheScreenStaysOpen(ui)) << ui.lastPrompt().toStdString();
        EXPECT_TRUE(editor.isVisible());
        EXPECT_TRUE(child<QWidget>(&editor, "frm_FERRAMENTAS")->isVisible());
        EXPECT_TRUE(editor.page()->weightShown());
        EXPECT_EQ(editor.page()->text()->cursorWidth(), 1) << "the page as the screen shows it";
        EXPECT_EQ(count("HISTORICO_CLINICO", "RECEITAS"), 1);
    }
    EXPECT_EQ(count("HISTORICO_CLINICO", "RECEITAS"), 1);
    clickAt(imprimir);
    EXPECT_EQ(count("HISTORICO_CLINICO", "RECEITAS"), 1) << "the same prescription, stored once";
    EXPECT_EQ(storedText("SELECT MEMO FROM RECEITAS", {}), "Dipirona gotas 10 gotas");

    qputenv("FAUNORA_PRINT_DIR", prints.path().toUtf8());
    clickAt(imprimir);
    EXPECT_EQ(editor.result(), QDialog::Accepted);
    EXPECT_EQ(count("HISTORICO_CLINICO", "RECEITAS"), 1);
    ASSERT_EQ(pdfs().size(), 1);
    EXPECT_TRUE(pdfText(prints.filePath(pdfs().first())).contains("Dipirona gotas 10 gotas"));

    qputenv("FAUNORA_PRINT_DIR", blocked.toUtf8());
    Vet_Exibe_Receituario copies;
    copies.show();
    const int wide = copies.width();
    ui.clear();
    clickAt(child<QPushButton>(&copies, "cmd_IMPRIMIR"));
    EXPECT_TRUE(toldTheScreenStaysOpen(ui)) << ui.lastPrompt().toStdString();
    EXPECT_EQ(copies.width(), wide) << "the list beside the page again";
    EXPECT_EQ(copies.page()->text()->cursorWidth(), 1);
    EXPECT_EQ(pdfs().size(), 1);
}

// A prescription holding a pasted photo printed into a print folder with little room left: the PDF
// writer hands its picture down in one large piece, which the disk cuts short. The clerk is told the
// print was not written, for want of room; the window stays with the prescription as typed, and no
// cut PDF is left. With room again, IMPRIMIR prints it whole.
TEST_F(ClinicDocumentsTest, APrescriptionWithAPhotoTheDiskCutShortIsToldAndLeavesNoPdf)
{
    const struct {
        qint64 room;
        QSize photo;
    } cases[] = {{16 * 1024, {280, 210}}, {64 * 1024, {300, 300}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.room);
        FullFolder folder(QString(), 64 * 1024 * 1024);
        if (!folder.mounted())
            GTEST_SKIP() << folder.skipReason().toStdString();
        qputenv("FAUNORA_PRINT_DIR", folder.path().toUtf8());
        PromptScript script;
        chooser(script, true);
        Vet_Receituario editor;
        editor.show();
        clickAt(editor.page()->text());
        typeKeys(editor.page()->text(), "Dipirona gotas ");
        auto* photo = new QMimeData;
        photo->setImageData(QImage::fromData(grainyPhoto(c.photo.width(), c.photo.height(), 60, 95)));
        QApplication::clipboard()->setMimeData(photo);
        QTest::keyClick(editor.page()->text(), Qt::Key_V, Qt::ControlModifier);
        ASSERT_EQ(reportPictures(editor.page()->text()).size(), 1)
            << ui.lastPrompt().toStdString() << " / " << editor.page()->text()->toPlainText().toStdString();
        ASSERT_TRUE(folder.fill(c.room));
        ui.clear();
        auto* imprimir = child<QPushButton>(&editor, "cmd_IMPRIMIR");
        clickAt(imprimir);
        EXPECT_TRUE(ui.lastPrompt().contains(QString::fromUtf8("A impressão não foi gravada em %1/").arg(folder.path())))
            << ui.lastPrompt().toStdString();
        EXPECT_TRUE(ui.lastPrompt().contains(QString::fromUtf8(": sem espaço em disco"))) << ui.lastPrompt().toStdString();
        EXPECT_TRUE(toldTheScreenStaysOpen(ui));
        EXPECT_TRUE(editor.isVisible());
        EXPECT_NE(editor.result(), QDialog::Accepted);
        EXPECT_EQ(editor.page()->text()->toPlainText().trimmed(), QString("Dipirona gotas ") + QChar::ObjectReplacementCharacter);
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{".enchimento"});

        folder.makeRoom();
        clickAt(imprimir);
        EXPECT_EQ(editor.result(), QDialog::Accepted);
        const QStringList printed = QDir(folder.path()).entryList({"*.pdf"});
        ASSERT_EQ(printed.size(), 1);
        const QString pdf = folder.filePath(printed.first());
        EXPECT_TRUE(fileContents(pdf).trimmed().endsWith("%%EOF"));
        EXPECT_TRUE(pdfText(pdf).contains("Dipirona gotas"));
        qunsetenv("FAUNORA_PRINT_DIR");
    }
}

TEST_F(ClinicDocumentsTest, PrescriptionHoldsTwentyTwoLines)
{
    Vet_Receituario editor;
    editor.show();
    ClinicTextEdit* text = editor.page()->text();
    for (int i = 1; i <= 22; ++i)
        text->insertPlainText(i == 1 ? "linha 1" : QString("\nlinha %1").arg(i));
    EXPECT_EQ(editor.shownLines(), 22);
    EXPECT_TRUE(ui.msgBoxes().isEmpty());
    text->insertPlainText("\n");
    EXPECT_EQ(editor.shownLines(), 22);
    EXPECT_EQ(ui.lastPrompt(), "LIMITE MAXIMO DE LINHAS ATINGIDO.\n     INICIE OUTRO RECEITUARIO.");
    // A long line wraps and counts as the lines it shows; a paste goes back whole.
    ui.clear();
    auto* data = new QMimeData;
    data->setText(QString(400, 'x'));
    paste(text, data);
    EXPECT_EQ(editor.shownLines(), 22);
    EXPECT_FALSE(text->toPlainText().contains("xxxx"));
    EXPECT_EQ(ui.msgBoxes().size(), 1);
    // Typing on the last line until it wraps: only the key that went past the page is taken back,
    // not the words typed before it on that line.
    ui.clear();
    text->moveCursor(QTextCursor::End);
    QString typed;
    while (ui.msgBoxes().isEmpty() && typed.size() < 400) {
        const QString key = typed.size() % 6 == 5 ? QString(" ") : QString("y");
        sendKey(text, key == " " ? Qt::Key_Space : Qt::Key_Y, key);
        typed += key;
    }
    ASSERT_EQ(ui.msgBoxes().size(), 1);
    EXPECT_EQ(editor.shownLines(), 22);
    typed.chop(1);
    EXPECT_TRUE(text->toPlainText().endsWith("linha 22" + typed)) << qPrintable(text->toPlainText().right(80));
    // Esc answered No keeps the text and the editor.
    ui.answerMsgBox(vbNo);
    sendKey(text, Qt::Key_Escape);
    EXPECT_EQ(ui.lastPrompt(), "Cancelar Receituario?");
    EXPECT_TRUE(editor.isVisible());
    EXPECT_TRUE(text->toPlainText().startsWith("linha 1"));
}

TEST_F(ClinicDocumentsTest, LargeLettersThatWouldNotFitThePageAreRefusedAndThePagePrintsWhole)
{
    Vet_Receituario editor;
    editor.show();
    ClinicTextEdit* text = editor.page()->text();
    text->setFontPointSize(16);
    int accepted = 0;
    while (ui.msgBoxes().isEmpty() && accepted < 30) {
        ++accepted;
        text->insertPlainText(accepted == 1 ? "linha 1" : QString("\nlinha %1").arg(accepted));
    }
    ASSERT_EQ(ui.lastPrompt(), "LIMITE MAXIMO DE LINHAS ATINGIDO.\n     INICIE OUTRO RECEITUARIO.");
    --accepted; // the refused line is gone
    EXPECT_LT(accepted, 22) << "16-point lines fill the page before 22 of them";
    EXPECT_TRUE(text->toPlainText().endsWith(QString("linha %1").arg(accepted))) << qPrintable(text->toPlainText());
    // Printed with a word selected: the page holds every line and shows no selection.
    QTextCursor cursor = text->textCursor();
    cursor.movePosition(QTextCursor::Start);
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    text->setTextCursor(cursor);
    PromptScript script;
    chooser(script, true);
    click(&editor, "cmd_IMPRIMIR");
    ASSERT_EQ(pdfs().size(), 1);
    const QString pdf = prints.filePath(pdfs().first());
    const QList<PdfPage> pages = readPdfPages(pdf);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_PDF_LAYOUT_CLEAN(pdf);
    for (int i = 1; i <= accepted; ++i)
        EXPECT_TRUE(pages[0].find(QString("linha %1").arg(i))) << i << "\n" << qPrintable(pages[0].text());
    const QImage page = pdfPagePicture(pdf, 50);
    ASSERT_FALSE(page.isNull());
    int blue = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QColor c = page.pixelColor(x, y);
            blue += c.blue() > 150 && c.red() < 120 && c.blue() - c.red() > 60;
        }
    EXPECT_EQ(blue, 0) << "the selection is not printed";
}

// A prescription's paper holds every picture its page shows: three camera photos of 8000 x 6000, or
// fourteen phone photos of 12 MP, each printed beside its number as wide as the page shows it, however
// many pixels the photos hold together; and a phone's photo taken upright, stored on its side and laid
// out so by an earlier version, prints upright.
TEST_F(ClinicDocumentsTest, APrescriptionPrintsEveryPictureItShows)
{
    const struct {
        const char* what;
        int photos, perLine;
        QByteArray jpeg;
        QList<QColor> colours; // from left to right
        QSize goal, shown; // as the document lays it out, and as the page shows it
    } documents[] = {
        {"three camera photos", 3, 1, photoJpeg(8000, 6000, QColor(40, 150, 60)), {QColor(40, 150, 60)}, {120, 90}, {120, 90}},
        {"fourteen phone photos", 14, 2, photoJpeg(4000, 3000, QColor(200, 60, 40)), {QColor(200, 60, 40)}, {40, 30}, {40, 30}},
        {"a phone photo taken upright", 1, 1, uprightPhonePhoto(), {kSceneLeft, kSceneRight}, {120, 90}, {90, 120}},
    };
    for (const auto& d : documents) {
        SCOPED_TRACE(d.what);
        QByteArray rtf("{\\rtf1\\ansi ");
        const QByteArray pict = "{\\pict\\jpegblip\\picwgoal" + QByteArray::number(d.goal.width() * 15) + "\\pichgoal"
                                + QByteArray::number(d.goal.height() * 15) + "\n" + d.jpeg.toHex() + "\n}";
        for (int i = 1; i <= d.photos; ++i)
            rtf += "F" + QByteArray::number(i) + " " + pict + (i % d.perLine ? " " : "\\par ");
        exec("HISTORICO_CLINICO", "DELETE FROM RECEITAS");
        exec("HISTORICO_CLINICO",
             "INSERT INTO RECEITAS (PET_CODIGO, PET_NOME, CL_NOME, DATA, HORA, MEMO, VETERINARIO, CRMV) VALUES "
             "(5, 'REX', 'CARLA', '2024-02-01', '09:00:00', ?, 'DRA A', 'CRMV 1')",
             {QString::fromLatin1(rtf + "}")});
        for (const QString& old : pdfs())
            QFile::remove(prints.filePath(old));
        Vet_Exibe_Receituario copies;
        copies.show();
        QApplication::processEvents();
        PromptScript script;
        chooser(script, true);
        clickAt(child<QPushButton>(&copies, "cmd_IMPRIMIR"));
        ASSERT_EQ(pdfs().size(), 1);
        const QString pdf = prints.filePath(pdfs().first());
        const QList<PdfPage> pages = readPdfPages(pdf);
        ASSERT_EQ(pages.size(), 1);
        constexpr int dpi = 72; // a pixel a point
        const QImage paper = pdfPagePicture(pdf, dpi);
        ASSERT_FALSE(paper.isNull());
        for (int i = 1; i <= d.photos; ++i) {
            const std::optional<QRectF> number = wordBox(pages[0], QString("F%1").arg(i));
            ASSERT_TRUE(number) << i << "\n" << qPrintable(pages[0].text());
            // Along the middle of the number's letters, the photo starts after a blank and runs as wide
            // as the page shows it, its colours in their order (the page is printed at a little under a
            // point a pixel).
            const int y = qRound(number->center().y());
            int x = qRound(number->right());
            while (x < paper.width() && !near(paper.pixelColor(x, y), d.colours.first()))
                ++x;
            EXPECT_LT(x - number->right(), 12) << "photo " << i << " beside its number";
            const int left = x;
            for (qsizetype c = 0; c < d.colours.size(); ++c) {
                const int start = x;
                while (x < paper.width() && near(paper.pixelColor(x, y), d.colours[c]))
                    ++x;
                EXPECT_GE(x - start, 0.7 * d.shown.width() / d.colours.size())
                    << "photo " << i << " as wide as shown, " << qPrintable(d.colours[c].name()) << " where the page shows it";
                // Past the blend where this colour meets the next.
                while (c + 1 < d.colours.size() && x < paper.width() && x - start < d.shown.width()
                       && !near(paper.pixelColor(x, y), d.colours[c + 1]))
                    ++x;
            }
            EXPECT_LE(x - left, d.shown.width()) << "photo " << i << " no wider than shown";
        }
    }
}

TEST_F(ClinicDocumentsTest, CopiesNewestFirstAndReprintedAsIssued)
{
    exec("HISTORICO_CLINICO",
         "INSERT INTO RECEITAS (PET_CODIGO, PET_NOME, PET_RACA, PET_PESO, CL_NOME, DATA, HORA, MEMO, VETERINARIO, CRMV) VALUES "
         "(5, 'REX', 'BOXER', 0.5, 'CARLA', '2024-02-01', '09:00:00', '{\\rtf1 manha}', 'DRA A', 'CRMV 1'), "
         "(5, 'REX', 'BOXER', 0.5, 'CARLA', '2024-02-01', '15:00:00', '{\\rtf1 tarde}', 'DRA B', 'CRMV 2'), "
         "(5, 'REX', 'BOXER', NULL, 'CARLA', '2024-01-10', '15:00:00', '{\\rtf1 antiga}', 'DRA C', 'CRMV 3')");
    Vet_Exibe_Receituario copies;
    copies.show();
    auto* grid = child<QTableView>(&copies, "DBGrid1");
    QStringList hours;
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        hours << grid->model()->index(r, 0).data().toString() + " " + grid->model()->index(r, 1).data().toString();
    EXPECT_EQ(hours, (QStringList{"01/02/2024 15:00:00", "01/02/2024 09:00:00", "10/01/2024 15:00:00"}));
    EXPECT_EQ(copies.page()->text()->toPlainText(), "tarde");
    EXPECT_EQ(child<QLabel>(&copies, "lbl_PET_PESO")->text(), "0,5");
    EXPECT_FALSE(weightIsZero("0,5"));
    EXPECT_TRUE(weightIsZero(""));
    PromptScript script;
    chooser(script, true);
    click(&copies, "cmd_IMPRIMIR");
    EXPECT_TRUE(copies.page()->weightShown());
    ASSERT_EQ(pdfs().size(), 1);
    EXPECT_TRUE(pdfs().first().contains("L1_CLINICA"));
    EXPECT_FALSE(pdfs().first().contains("copias")); // one copy, whatever the chooser said
    const QString text = pdfText(prints.filePath(pdfs().first()));
    for (const char* expected : {"Emissão original dia: 01/02/2024", "as 15:00:00", "tarde", "DRA B", "CRMV 2", "Peso(kg): 0,5"})
        EXPECT_TRUE(text.contains(expected)) << expected << " in " << qPrintable(text);
    EXPECT_FALSE(text.contains("ULTIMOS RECEITUARIOS"));
    EXPECT_PDF_LAYOUT_CLEAN(prints.filePath(pdfs().first()));
    // A copy without weight prints without the weight line, and it stays hidden until the screen closes.
    copies.showRow(2);
    chooser(script, false);
    click(&copies, "cmd_IMPRIMIR");
    EXPECT_FALSE(copies.page()->weightShown());
    copies.showRow(0);
    EXPECT_FALSE(copies.page()->weightShown());
}

// An exam written in another editor with dashes, a bullet and typographic quotes, opened as staff
// open it: the clinic's main screen (mode "AJ") on the pet, then "Exames". The box shows every mark;
// with one letter typed and the exam saved on closing, what is stored reads back with each of them;
// opened again and closed untouched, nothing is asked and nothing written.
TEST_F(ClinicDocumentsTest, AnExamOfDashesBulletsAndQuotesShowsThemAndKeepsThemWhenSaved)
{
    saveExamDocument(5, "{\\rtf1\\ansi Retorno \\endash dia 20\\par \\bullet Amoxicilina 250 mg\\par Tutora disse: "
                        "\\ldblquote ela n\\'e3o come\\rdblquote \\emdash observar.}");
    const QString shown = QString::fromUtf8("Retorno –dia 20\n•Amoxicilina 250 mg\nTutora disse: “ela não come”—observar.");
    Vet_Geral clinic;
    clinic.show();
    QPointer<Vet_Exames> exams = openExams(clinic);
    ASSERT_TRUE(exams);
    EXPECT_EQ(exams->pet(), 5);
    EXPECT_EQ(exams->editor()->toPlainText(), shown);
    QTest::keyClick(exams->editor(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(exams->editor(), Qt::Key_S);
    ui.answerMsgBox(vbYes);
    clickAt(child<QPushButton>(exams, "cmd_FINALIZAR"));
    EXPECT_EQ(ui.lastPrompt(), "SALVAR AS ALTERAÇÕES?");
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    const QByteArray stored = examDocument(5, QByteArray()).rtf;
    QTextDocument again;
    ASSERT_TRUE(readRtf(stored, &again));
    EXPECT_EQ(again.toPlainText(), shown + "s");

    ui.clear();
    exams = openExams(clinic);
    ASSERT_TRUE(exams);
    EXPECT_EQ(exams->editor()->toPlainText(), shown + "s");
    clickAt(child<QPushButton>(exams, "cmd_FINALIZAR"));
    EXPECT_TRUE(ui.msgBoxes().isEmpty()) << "opened untouched: nothing asked";
    EXPECT_EQ(examDocument(5, QByteArray()).rtf, stored);
}

// REX's exam document in two program instances, as the clinic's computers share it. This one saves
// its own changes on closing, and again after opening it anew, never refused; then, while it holds
// the document open, the other instance opens it, types "A1" and saves it. "B2" typed and saved here
// ("FECHAR", "Sim") is refused with the reason, the window left open with "B2" and the stored exam
// holding "A1"; "Sim" once more is refused alike, "Não" closes the window, and the exam opens again as
// the other saved it.
TEST_F(ClinicDocumentsTest, AnExamSavedInAnotherInstanceSinceItWasOpenedIsNotWrittenOver)
{
    Vet_Geral clinic;
    clinic.show();
    QPointer<Vet_Exames> exams;
    for (const char* own : {"primeira", " segunda"}) {
        exams = openExams(clinic);
        ASSERT_TRUE(exams);
        typeAtEnd(exams->editor(), own);
        ui.clear();
        ui.answerMsgBox(vbYes);
        clickAt(child<QPushButton>(exams, "cmd_FINALIZAR"));
        EXPECT_EQ(ui.prompts(), QStringList{"SALVAR AS ALTERAÇÕES?"}) << own;
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(exams.isNull()) << own;
    }
    EXPECT_EQ(storedExamText(), "primeira segunda");

    exams = openExams(clinic);
    ASSERT_TRUE(exams);
    ASSERT_NO_FATAL_FAILURE(saveInAnotherInstance("exam", " A1"));
    EXPECT_EQ(storedExamText(), "primeira segunda A1");
    typeAtEnd(exams->editor(), " B2");
    for (int attempt : {1, 2}) {
        ui.clear();
        ui.answerMsgBox(vbYes);
        clickAt(child<QPushButton>(exams, "cmd_FINALIZAR"));
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(exams) << "attempt " << attempt;
        EXPECT_TRUE(exams->isVisible());
        ASSERT_EQ(ui.prompts().size(), 2) << qPrintable(ui.prompts().join(" | "));
        EXPECT_EQ(ui.prompts()[0], "SALVAR AS ALTERAÇÕES?");
        EXPECT_TRUE(ui.prompts()[1].startsWith(kExamChanged)) << qPrintable(ui.prompts()[1]);
        EXPECT_EQ(exams->editor()->toPlainText(), "primeira segunda B2");
        EXPECT_EQ(storedExamText(), "primeira segunda A1");
    }
    ui.answerMsgBox(vbNo);
    clickAt(child<QPushButton>(exams, "cmd_FINALIZAR"));
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(exams.isNull());

    exams = openExams(clinic);
    ASSERT_TRUE(exams);
    EXPECT_EQ(exams->editor()->toPlainText(), "primeira segunda A1");
    exams->close();
}

// A stored report open here, saved twice from its window (its own saves are never taken for
// another's), is changed on another computer before its next save, in each way the file allows.
// "B2" typed and saved here ("Salvar", then "Fechar" and "Sim") is refused with the reason, the window
// left open with it, and the report's key keeps what the other computer left there; "Não" closes
// the window.
TEST_F(ClinicDocumentsTest, AReportChangedElsewhereSinceItWasOpenedIsNotWrittenOver)
{
    OtherComputer otherComputer;
    const struct {
        const char* meanwhile;
        std::function<void(qint64)> change;
        const QString& told;
        const char* left; // the text the key then names; null when no report has it
    } cases[] = {
        {"saved in another program instance", [this](qint64) { saveInAnotherInstance("report", " A1"); }, kReportChanged,
         "laudo um dois A1"},
        {"saved on another computer, whose write this save waits for",
         [&](qint64 key) {
             otherComputer.hold("HISTORICO_CLINICO", {{"UPDATE FOTOGRAFICO SET MEMO = '{\\rtf1 A1}' WHERE ID = ?", {key}}}, 1500);
         },
         kReportChanged, "A1"},
        {"deleted on another computer",
         [&](qint64 key) { otherComputer.write("HISTORICO_CLINICO", "DELETE FROM FOTOGRAFICO WHERE ID = ?", {key}); },
         kReportGone, nullptr},
        {"deleted, and another report of the pet made under its key",
         [&](qint64 key) {
             otherComputer.write("HISTORICO_CLINICO", "DELETE FROM FOTOGRAFICO WHERE ID = ?", {key});
             otherComputer.write("HISTORICO_CLINICO", "INSERT INTO FOTOGRAFICO (PET_CODIGO, TITULO, MEMO) VALUES (5, 'OUTRO', "
                                                      "'{\\rtf1 outro}')");
         },
         kReportChanged, "outro"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.meanwhile);
        storeReport("LAUDO", "{\\rtf1\\ansi laudo}");
        Vet_Menu_Fotografico menu;
        menu.show();
        QPointer<Vet_Fotografico> report = openFirstReport(menu);
        ASSERT_TRUE(report);
        const qint64 key = report->key();
        for (const char* own : {" um", " dois"}) {
            typeAtEnd(report->editor(), own);
            ui.clear();
            clickAt(child<QPushButton>(report, "cmd_SALVAR"));
            EXPECT_EQ(ui.prompts(), QStringList{"O Arquivo 'LAUDO' foi salvo com Sucesso"}) << own;
        }
        EXPECT_EQ(storedText("SELECT MEMO FROM FOTOGRAFICO WHERE ID = ?", {key}), "laudo um dois");

        typeAtEnd(report->editor(), " B2");
        c.change(key);
        ui.clear();
        clickAt(child<QPushButton>(report, "cmd_SALVAR"));
        otherComputer.finish();
        ui.answerMsgBox(vbYes);
        clickAt(child<QPushButton>(report, "cmd_FINALIZAR"));
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(report);
        EXPECT_TRUE(report->isVisible());
        ASSERT_EQ(ui.prompts().size(), 3) << qPrintable(ui.prompts().join(" | "));
        EXPECT_TRUE(ui.prompts()[0].startsWith(c.told)) << qPrintable(ui.prompts()[0]);
        EXPECT_EQ(ui.prompts()[1], "SALVAR AS ALTERAÇÕES?");
        EXPECT_EQ(ui.prompts()[2], ui.prompts()[0]);
        EXPECT_EQ(report->editor()->toPlainText(), "laudo um dois B2");
        EXPECT_EQ(storedText("SELECT MEMO FROM FOTOGRAFICO WHERE ID = ?", {key}), c.left ? QString(c.left) : QString());

        ui.answerMsgBox(vbNo);
        clickAt(child<QPushButton>(report, "cmd_FINALIZAR"));
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(report.isNull());
    }
}

// Two computers opening a pet's exams for the first time at once make the pet one row, whichever of
// them comes second.
TEST_F(ClinicDocumentsTest, ExamsOpenedForTheFirstTimeOnTwoComputersAtOnceMakeOneRow)
{
    ASSERT_EQ(count("HISTORICO_CLINICO", "EXAMES"), 0); // the file made first, as the store's computers find it
    for (int pet = 100; pet < 150; ++pet)
        atTheSameMoment([pet](int) { examDocument(pet, ClinicTextEdit::emptyRtf()); });
    EXPECT_EQ(count("HISTORICO_CLINICO", "EXAMES"), 50);
}
