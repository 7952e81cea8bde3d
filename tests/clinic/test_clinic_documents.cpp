// The clinic's documents: exam documents, photographic reports and prescriptions.
#include "ClinicTestSupport.h"

#include "clinic/ClinicDocuments.h"
#include "clinic/ClinicTextEdit.h"
#include "clinic/EmbeddedFiles.h"
#include "clinic/PrescriptionPage.h"
#include "clinic/Vet_Exames.h"
#include "clinic/Vet_Exibe_Receituario.h"
#include "clinic/Vet_Geral.h"
#include "clinic/Vet_Fotografico.h"
#include "clinic/Vet_Menu_Fotografico.h"
#include "clinic/Vet_Receituario.h"
#include "clinic/rtf/RtfBudget.h"
#include "clinic/rtf/RtfObjects.h"
#include "clinic/rtf/RtfPicture.h"
#include "clinic/rtf/RtfReader.h"
#include "clinic/rtf/RtfWriter.h"
#include "core/staff/OtherComputer.h"
#include "core/startup/EndRun.h"
#include "fuzz/repeats/PictureRepeats.h"
#include "fuzz/repeats/RtfRepeats.h"
#include "imaging/PictureFiles.h"
#include "imaging/readers/JpegHeader.h"
#include "platform/FileDialog.h"
#include "platform/Printing.h"
#include "platform/ScreenRegistry.h"
#include "platform/Settings.h"
#include "support/FullFolder.h"
#include "support/Pictures.h"
#include "support/ReadBudget.h"
#include "support/RealEvents.h"
#include "support/TestStep.h"

#include <QBuffer>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QImageWriter>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QProcess>
#include <QPointer>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextImageFormat>
#include <QAbstractTextDocumentLayout>
#include <QTextLayout>
#include <QUrl>

#include <cstdio>
#include <ctime>
#include <limits>

using namespace faunora;
using namespace faunora::test;

namespace {

// The first report of the list opened as staff open it, with a double-click on its row.
QPointer<Vet_Fotografico> openFirstReport(Vet_Menu_Fotografico& menu)
{
    auto* grid = child<QTableView>(&menu, "DBGrid1");
    doubleClickAt(grid->viewport(), grid->visualRect(grid->model()->index(0, 1)).center());
    return qobject_cast<Vet_Fotografico*>(findOpenScreen("Vet_Fotografico"));
}
// The pet's exam document opened as staff open it: "Exames" on the clinic's main screen.
QPointer<Vet_Exames> openExams(Vet_Geral& clinic)
{
    clickAt(child<QPushButton>(&clinic, "cmd_EXAMES"));
    return qobject_cast<Vet_Exames*>(findOpenScreen("Vet_Exames"));
}
// `text` typed at the end of a document, as the clerk types it.
void typeAtEnd(ClinicTextEdit* editor, const QString& text)
{
    QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
    typeKeys(editor, text);
}
// The text of the document a row of the clinic's file holds (`select` reads its MEMO); null when no
// row does.
QString storedText(const QString& select, const QVariantList& params)
{
    LocalDb db("HISTORICO_CLINICO");
    const QVariant memo = db.scalar(select, params);
    if (!memo.isValid())
        return QString();
    QTextDocument document;
    EXPECT_TRUE(readRtf(memo.toString().toLatin1(), &document));
    return document.toPlainText();
}
QString storedExamText() { return storedText("SELECT MEMO FROM EXAMES WHERE PET_CODIGO = 5", {}); }

// What staff are told of a save refused because another computer saved or deleted the document.
const QString kExamChanged = QString::fromUtf8(
    "Este documento de exames acabou de ser alterado ou excluído em outro computador. Nada foi gravado.\n");
const QString kReportChanged =
    QString::fromUtf8("Este relatório acabou de ser alterado ou excluído em outro computador. Nada foi gravado.\n");
const QString kReportGone = QString::fromUtf8("Este relatório não existe mais: foi excluído em outro computador. Nada foi gravado.\n");

class ClinicDocumentsTest : public ClinicPetDocumentTest {
protected:
    void SetUp() override
    {
        ClinicPetDocumentTest::SetUp();
        qputenv("FAUNORA_PRINT_DIR", prints.path().toUtf8());
        setInstalledPrintersForTests(QStringList{"L1_CLINICA"});
    }
    void TearDown() override
    {
        setFileOpenerForTests({});
        setFileChooser({});
        qunsetenv("FAUNORA_PRINT_DIR");
        setInstalledPrintersForTests(std::nullopt);
        ClinicPetDocumentTest::TearDown();
    }
    // The position of the first object of that kind in the editor's text, or -1.
    static int objectAt(ClinicTextEdit* editor, int kind)
    {
        for (QTextBlock b = editor->document()->begin(); b.isValid(); b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it)
                if (it.fragment().charFormat().objectType() == kind)
                    return it.fragment().position();
        return -1;
    }
    static void paste(ClinicTextEdit* editor, QMimeData* data)
    {
        QApplication::clipboard()->setMimeData(data);
        editor->paste();
    }
    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        QFile f(files.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    }
    // The printer chooser answers: "OK" for L1_CLINICA, or cancelled.
    void chooser(PromptScript& script, bool ok)
    {
        script.other = [ok](QWidget*, bool) {
            Parametro[18] = "3";
            Parametro[19] = ok ? "OK" : "CANCELAR";
            if (ok)
                setCurrentPrinterName("L1_CLINICA");
            return true;
        };
    }
    QStringList pdfs() const { return QDir(prints.path()).entryList({"*.pdf"}); }
    // Where a word stands on a printed page (points from the top left).
    static std::optional<QRectF> wordBox(const PdfPage& page, const QString& word)
    {
        for (const PdfLine& line : page.lines)
            for (const PdfWord& w : line.words)
                if (w.text == word)
                    return w.box;
        return std::nullopt;
    }

    // The pictures of the editor's document, in order.
    static QList<QTextImageFormat> reportPictures(ClinicTextEdit* editor)
    {
        QList<QTextImageFormat> pictures;
        for (QTextBlock b = editor->document()->begin(); b.isValid(); b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it)
                if (it.fragment().charFormat().isImageFormat())
                    pictures << it.fragment().charFormat().toImageFormat();
        return pictures;
    }
    // Where the n-th picture of the editor's document lies, in the document's coordinates.
    static QRectF pictureRect(ClinicTextEdit* editor, int n)
    {
        QTextDocument* document = editor->document();
        int seen = -1;
        for (QTextBlock b = document->begin(); b.isValid(); b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                if (!it.fragment().charFormat().isImageFormat() || ++seen != n)
                    continue;
                const QTextImageFormat picture = it.fragment().charFormat().toImageFormat();
                const QRectF block = document->documentLayout()->blockBoundingRect(b);
                const int position = it.fragment().position() - b.position();
                const QTextLine line = b.layout()->lineForTextPosition(position);
                return QRectF(block.left() + line.cursorToX(position), block.top() + line.y() + line.ascent() - picture.height(),
                              picture.width(), picture.height());
            }
        return QRectF();
    }
    // The colour the editor draws at a point of the n-th picture (`at`: the fraction of its width and
    // height from its top left; its middle unless said), as its viewport draws it: a picture a turn had
    // no room for is drawn on a later turn. Transparent when nothing is drawn there.
    static QColor colourDrawnOnPicture(ClinicTextEdit* editor, int n, QPointF at = {0.5, 0.5})
    {
        const QRectF picture = pictureRect(editor, n);
        if (picture.isNull())
            return Qt::transparent;
        const QPointF point = picture.topLeft() + QPointF(picture.width() * at.x(), picture.height() * at.y());
        for (int turn = 0; turn < 20; ++turn) {
            QImage canvas(1, 1, QImage::Format_ARGB32);
            canvas.fill(Qt::transparent);
            QPainter painter(&canvas);
            painter.translate(-point);
            editor->document()->drawContents(&painter, QRectF(point, QSizeF(1, 1)));
            painter.end();
            if (qAlpha(canvas.pixel(0, 0)) != 0)
                return canvas.pixelColor(0, 0);
            QApplication::processEvents();
        }
        return Qt::transparent;
    }
    // A phone's photo of 12 MP as a real one is: light that changes across the picture and the grain of
    // detail in every pixel (which makes such a JPEG 3 to 5 MB), saved at quality 90.
    static QByteArray phonePhoto()
    {
        QImage photo(4000, 3000, QImage::Format_RGB888);
        QRandomGenerator grain(84);
        for (int y = 0; y < photo.height(); ++y) {
            uchar* line = photo.scanLine(y);
            for (int x = 0; x < photo.width(); ++x) {
                const int light[3] = {40 + x * 160 / 4000, 60 + y * 150 / 3000, 200 - (x + y) * 120 / 7000};
                const quint32 noise = grain.generate();
                for (int c = 0; c < 3; ++c)
                    line[3 * x + c] = uchar(std::clamp(light[c] + int((noise >> (8 * c)) & 31) - 16, 0, 255));
            }
        }
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "JPEG");
        writer.setQuality(90);
        EXPECT_TRUE(writer.write(photo));
        return bytes;
    }
    // The light in the middle of that photo.
    static inline const QColor kPhoneMiddle{120, 135, 140};

    // A photo of 300 x 400 taken with the phone held upright, as the phone stores it: on its side (400 x
    // 300, what is at the right of the scene at the top) and EXIF orientation 6. The scene's left half
    // is kSceneLeft, its right half kSceneRight.
    static inline const QColor kSceneLeft{30, 60, 200}, kSceneRight{210, 40, 40};
    static QByteArray uprightPhonePhoto()
    {
        QImage stored(400, 300, QImage::Format_RGB32);
        stored.fill(kSceneLeft);
        QPainter painter(&stored);
        painter.fillRect(0, 0, 400, 150, kSceneRight);
        painter.end();
        return withOrientation(imageBytes(stored, "JPEG"), 6);
    }

    // Stores `rtf` as the pet's only photographic report.
    void storeReport(const QString& title, const QByteArray& rtf)
    {
        exec("HISTORICO_CLINICO", "DELETE FROM FOTOGRAFICO");
        exec("HISTORICO_CLINICO", "INSERT INTO FOTOGRAFICO (PET_CODIGO, TITULO, MEMO, DATA_MODIFICACAO, HORA_MODIFICACAO) VALUES "
                                  "(5, ?, ?, '2024-01-01', '10:00:00')",
             {title, QString::fromLatin1(rtf)});
    }

    // Another program instance on this test's files does its step (ClinicDocumentsOtherInstance):
    // opens `document` ("exam" or "report"), types `typed` at its end and saves it, to its end.
    void saveInAnotherInstance(const QString& document, const QString& typed)
    {
        QProcess other;
        startTestStep(other, "ClinicDocumentsOtherInstance",
                      {{"FAUNORA_TEST_PROGRAM_FOLDER", folder.path()}, {"FAUNORA_TEST_DOCUMENT", document}, {"FAUNORA_TEST_TYPED", typed}});
        const bool ended = other.waitForFinished(60000);
        if (!ended) {
            other.kill();
            other.waitForFinished();
        }
        ASSERT_TRUE(ended && other.exitStatus() == QProcess::NormalExit && other.exitCode() == 0)
            << other.readAll().toStdString();
    }

    static bool near(const QColor& a, const QColor& b)
    {
        return std::abs(a.red() - b.red()) < 12 && std::abs(a.green() - b.green()) < 12 && std::abs(a.blue() - b.blue()) < 12;
    }

    QTemporaryDir prints, files;
};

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

// The photo report takes what staff put in through "NOVO" and "Imagem": fifty photos of a phone's
// 12 MP (one real photo's file of 3 to 5 MB, chosen fifty times: the sixth and ninth among them, which a
// document once refused), nine screenshots and a camera's photo of 8000 x 6000, every one a picture of
// the report, drawn where the report draws it. Saved and opened again from the list, as staff do, they
// show the same with their bytes as the files gave them, and taking, saving and opening cost a few
// times the report's size at most: the pictures' data once, and what is drawn of them.
TEST_F(ClinicDocumentsTest, AReportTakesFiftyPhonePhotosAndShowsEveryOne)
{
    const QByteArray photo = phonePhoto();
    ASSERT_GE(photo.size(), 3'000'000);
    ASSERT_LE(photo.size(), 5'000'000);
    QStringList chosenFiles;
    QList<QColor> expected;
    writeFile("foto.jpg", photo);
    for (int i = 0; i < 50; ++i) {
        chosenFiles << files.filePath("foto.jpg");
        expected << kPhoneMiddle;
    }
    writeFile("tela.png", png(1920, 1080, QColor(250, 250, 250)));
    for (int i = 0; i < 9; ++i) {
        chosenFiles << files.filePath("tela.png");
        expected << QColor(250, 250, 250);
    }
    chosenFiles << writeFile("camera.jpg", photoJpeg(8000, 6000, QColor(90, 90, 90)));
    expected << QColor(90, 90, 90);

    Vet_Menu_Fotografico menu;
    menu.show();
    clickAt(child<QPushButton>(&menu, "cmd_NOVO"));
    QPointer<Vet_Fotografico> report = qobject_cast<Vet_Fotografico*>(findOpenScreen("Vet_Fotografico"));
    ASSERT_TRUE(report);
    QString chosen;
    setFileChooser([&chosen](const FileDialogCall&) { return chosen; });
    QPushButton* imagem = child<QPushButton>(report, "cmd_INSERIR_IMAGEM");
    const int sampled[] = {0, 5, 8, 49, 58, 59}; // the first, the sixth, ninth and fiftieth photos, screenshot 9, the camera's
    QList<QColor> drawn;
    const ReadCost taken = measureRead([&] {
        for (const QString& file : chosenFiles) {
            chosen = file;
            clickAt(imagem);
            QApplication::processEvents();
        }
        for (int i : sampled)
            drawn << colourDrawnOnPicture(report->editor(), i);
    });
    std::printf("[ figures  ] a report of %lld pictures taken and drawn: %.2f s, %lld MiB\n",
                static_cast<long long>(chosenFiles.size()), taken.seconds, static_cast<long long>(taken.peakGrowthMiB));
    EXPECT_TRUE(ui.msgBoxes().isEmpty()) << ui.lastPrompt().toStdString();
    const QList<QTextImageFormat> pictures = reportPictures(report->editor());
    ASSERT_EQ(pictures.size(), chosenFiles.size());
    for (int i = 0; i < pictures.size(); ++i)
        EXPECT_EQ(picturePixels(report->editor()->document(), pictures[i]), i < 50 ? QSize(4000, 3000) : i < 59 ? QSize(1920, 1080) : QSize(8000, 6000));
    for (int k = 0; k < int(std::size(sampled)); ++k)
        EXPECT_TRUE(near(drawn[k], expected[sampled[k]])) << "picture " << sampled[k] + 1 << ": " << qPrintable(drawn[k].name());
    // The photos' data once, and what stays decoded: the cache's at most, whatever the report holds.
    const qint64 photosMiB = 50 * photo.size() / (1024 * 1024);
    EXPECT_LT(taken.peakGrowthMiB, photosMiB + kRtfShownPicturesBytes / (1024 * 1024) + 128 + kSanitizerQuarantineMiB);

    ui.answerInputBox("FOTOS");
    const ReadCost saved = measureRead([&] { clickAt(child<QPushButton>(report, "cmd_SALVAR")); });
    EXPECT_EQ(ui.lastPrompt(), "O Arquivo 'FOTOS' foi salvo com Sucesso");
    const qint64 reportMiB = scalar("HISTORICO_CLINICO", "SELECT length(MEMO) FROM FOTOGRAFICO").toLongLong() / (1024 * 1024);
    std::printf("[ figures  ] the report of %lld MiB saved: %.2f s, %lld MiB\n", static_cast<long long>(reportMiB), saved.seconds,
                static_cast<long long>(saved.peakGrowthMiB));
    EXPECT_GT(reportMiB, 2 * photosMiB);
    EXPECT_LT(saved.peakGrowthMiB, 3 * reportMiB + kSanitizerQuarantineMiB);
    clickAt(child<QPushButton>(report, "cmd_FINALIZAR"));
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(report.isNull());

    ui.clear();
    Vet_Menu_Fotografico list;
    list.show();
    auto* grid = child<QTableView>(&list, "DBGrid1");
    const ReadCost opened = measureRead([&] {
        doubleClickAt(grid->viewport(), grid->visualRect(grid->model()->index(0, 1)).center());
        report = qobject_cast<Vet_Fotografico*>(findOpenScreen("Vet_Fotografico"));
        QApplication::processEvents();
    });
    std::printf("[ figures  ] the report opened from the list: %.2f s, %lld MiB\n", opened.seconds,
                static_cast<long long>(opened.peakGrowthMiB));
    ASSERT_TRUE(report);
    EXPECT_LT(opened.peakGrowthMiB, 3 * reportMiB + kRtfShownPicturesBytes / (1024 * 1024) + kSanitizerQuarantineMiB);
    EXPECT_TRUE(ui.msgBoxes().isEmpty()) << ui.lastPrompt().toStdString();
    const QList<QTextImageFormat> again = reportPictures(report->editor());
    ASSERT_EQ(again.size(), chosenFiles.size());
    for (int i : {0, 49})
        EXPECT_EQ(again[i].property(kRtfBlipBytes).toByteArray(), photo) << "photo " << i + 1 << " as its file gave it";
    for (int i : sampled)
        EXPECT_TRUE(near(colourDrawnOnPicture(report->editor(), i), expected[i])) << "picture " << i + 1;
    report->close();
    EXPECT_TRUE(ui.msgBoxes().isEmpty()) << "opened untouched: nothing asked";
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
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

// A stored report of eight phone photos opens with all eight shown, none told as left out.
TEST_F(ClinicDocumentsTest, AStoredReportOfEightPhotosShowsEight)
{
    QByteArray rtf("{\\rtf1\\ansi Antes\\par ");
    for (int i = 0; i < 8; ++i)
        rtf += "{\\pict\\jpegblip\\picwgoal6000\\pichgoal4500 " + photoJpeg(4000, 3000, QColor(30 * i, 100, 200)).toHex() + "}\\par ";
    storeReport("OITO", rtf + "}");
    Vet_Menu_Fotografico menu;
    menu.show();
    QPointer<Vet_Fotografico> report = openFirstReport(menu);
    ASSERT_TRUE(report);
    EXPECT_TRUE(ui.msgBoxes().isEmpty()) << ui.lastPrompt().toStdString();
    ASSERT_EQ(reportPictures(report->editor()).size(), 8);
    QApplication::processEvents();
    EXPECT_EQ(report->editor()->textCursor().position(), 0) << "a stored report opens at its beginning";
    EXPECT_EQ(report->editor()->verticalScrollBar()->value(), 0);
    EXPECT_EQ(report->editor()->horizontalScrollBar()->value(), 0);
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(near(colourDrawnOnPicture(report->editor(), i), QColor(30 * i, 100, 200))) << "photo " << i + 1;
    report->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A stored report of two hundred small pictures, each declaring much decode work in about 8 kB and
// shown at 4 pixels, opens from the list and settles within seconds, no turn of the event loop holding
// the screen long: one-bit PNGs of 8192 x 8191 (the most pixels a picture may have: a plain page
// at 1,200 dpi), JPEGs just within the work rule of a picture, and JPEGs of empty scans past it, which
// are told as damaged. The document shows as many of its pictures as its bound holds, whatever their
// format, and tells the rest; pictures that declare little all show.
TEST_F(ClinicDocumentsTest, AReportOfManySmallPicturesThatDeclareMuchShowsWithinSeconds)
{
    using repeats::picturedetail::pngOfZeros;
    using repeats::rtfdetail::jpegOfEmptyScans;
    const struct {
        const char* what;
        QByteArray word; // the picture's kind in the document
        QByteArray bytes;
    } documents[] = {
        {"one-bit PNGs of 8192 x 8191", "pngblip", pngOfZeros(8192, 8191, 1, false, 0)},
        {"JPEGs of 2048 x 2048 just within the work rule of a picture", "jpegblip", jpegOfEmptyScans(2048, 2048, true, 20)},
        {"JPEGs of 8192 x 8191 in empty scans, past the work rule of a picture", "jpegblip", jpegOfEmptyScans(8192, 8191, false, 68)},
        {"JPEGs of 2048 x 2048 that declare little", "jpegblip", jpegOfEmptyScans(2048, 2048, true, 0)},
    };
    // Times are the thread's own processor time, generous for the sanitized build. A turn is held to
    // a number of decodes of one of the document's pictures, measured here on this build and machine:
    // tests running beside this one slow a decode and a turn alike. A turn decodes what its allowance
    // takes (a dozen of the pictures that declare least) and may pass it by one picture.
    constexpr qint64 kOpenedWithinMs = 5000, kShownWithinMs = 60000, kDecodesATurn = 20, kTurnSlackMs = 250;
    const auto threadMs = [] {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
    };
    // One decode, as a turn makes it: the mean of several in a row, each taking its memory afresh.
    const auto oneDecodeMs = [&](const QByteArray& bytes) {
        constexpr int kDecodes = 5;
        const qint64 start = threadMs();
        for (int i = 0; i < kDecodes; ++i)
            (void)ImageHelpers::ReadPictureBytes(bytes, {}, QSize(4, 4));
        return (threadMs() - start) / kDecodes;
    };
    struct Paints : QObject {
        int count = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            count += event->type() == QEvent::Paint;
            return false;
        }
    };
    for (const auto& d : documents) {
        SCOPED_TRACE(d.what);
        EXPECT_LT(d.bytes.size(), 12000);
        const PictureCheck check = checkDocumentPicture(pictureKindOf(d.bytes), d.bytes);
        const int shownOf200 = !check.refusal.isEmpty() ? 0 : int(std::min<qint64>(200, kRtfDocumentPictureWork / check.declaredWork));
        const QByteArray pict = "{\\pict\\" + d.word + "\\picwgoal60\\pichgoal60\n" + d.bytes.toHex() + "\n}";
        storeReport("MIUDAS", "{\\rtf1\\ansi " + pict.repeated(200) + "}");
        ui.clear();
        Vet_Menu_Fotografico menu;
        menu.show();
        QElapsedTimer clock;
        clock.start();
        const qint64 startedAt = threadMs();
        QPointer<Vet_Fotografico> report = openFirstReport(menu);
        const qint64 opened = threadMs() - startedAt;
        ASSERT_TRUE(report);
        // Turn after turn until the box paints no more: then nothing waits for a turn.
        Paints paints;
        report->editor()->viewport()->installEventFilter(&paints);
        qint64 longest = 0;
        for (int idle = 0; idle < 3 && clock.elapsed() < 2 * kShownWithinMs;) {
            const int before = paints.count;
            const qint64 turnStart = threadMs();
            QApplication::processEvents();
            longest = std::max(longest, threadMs() - turnStart);
            idle = paints.count == before && paints.count > 0 ? idle + 1 : 0;
        }
        const qint64 shown = threadMs() - startedAt;
        std::printf("[ figures  ] 200 %s (processor time): %d shown, opened in %.2f s, shown in %.2f s, the longest turn %.2f s\n",
                    d.what, shownOf200, opened / 1000.0, shown / 1000.0, longest / 1000.0);
        EXPECT_LE(shown, kShownWithinMs);
        EXPECT_LE(opened, kOpenedWithinMs);
        const qint64 decode = oneDecodeMs(d.bytes);
        EXPECT_LE(longest, kDecodesATurn * decode + kTurnSlackMs) << "one picture decodes in " << decode << " ms";
        EXPECT_EQ(reportPictures(report->editor()).size(), shownOf200);
        if (shownOf200 < 200) {
            EXPECT_TRUE(ui.lastPrompt().contains(QString("Outras %1 imagens do documento").arg(200 - shownOf200 - 10)))
                << ui.lastPrompt().toStdString();
        } else {
            EXPECT_TRUE(ui.msgBoxes().isEmpty()) << ui.lastPrompt().toStdString();
        }
        // What the screen shows now: each picture drawn in its colour.
        const QImage screen = report->editor()->viewport()->grab().toImage();
        for (int i : {0, shownOf200 / 2, shownOf200 - 1}) {
            if (i < 0 || i >= shownOf200)
                continue;
            const QColor colour = ImageHelpers::ReadPictureBytes(d.bytes, {}, QSize(4, 4)).pixelColor(2, 2);
            const QPointF at = pictureRect(report->editor(), i).center()
                               - QPointF(report->editor()->horizontalScrollBar()->value(), report->editor()->verticalScrollBar()->value());
            EXPECT_TRUE(near(screen.pixelColor(at.toPoint()), colour))
                << "picture " << i + 1 << ": " << qPrintable(screen.pixelColor(at.toPoint()).name());
        }
        if (shownOf200 > 0 && shownOf200 < 200) {
            // "Imagem" holds the document to the same bound.
            const QString file = writeFile("miuda." + pictureKindOf(d.bytes), d.bytes);
            setFileChooser([&file](const FileDialogCall&) { return file; });
            clickAt(child<QPushButton>(report, "cmd_INSERIR_IMAGEM"));
            EXPECT_EQ(ui.lastPrompt(), "A imagem escolhida daria, com as outras imagens, mais trabalho para mostrar do que o "
                                       "documento admite e não foi incluída.");
            EXPECT_EQ(reportPictures(report->editor()).size(), shownOf200);
        }
        report->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// What a stored report shows does not depend on where its pictures stand: a flat camera page coded
// with 16 scans a component, the same page again and a phone's photo all show, the photo first or
// last; and of sixteen one-bit PNGs of 8192 x 8191 and a phone's photo, one more PNG than the
// document's bound holds, the photo and fifteen PNGs show and the last PNG is told, the photo first
// or last.
TEST_F(ClinicDocumentsTest, ThePicturesAReportShowsDoNotDependOnTheirOrder)
{
    QImage white(8000, 6000, QImage::Format_RGB888);
    white.fill(Qt::white);
    const QByteArray flat = withScanScript(imageBytes(white, "JPEG"), scanScript(3, 7, 1, 1));
    ASSERT_FALSE(flat.isEmpty()) << "jpegtran";
    const QByteArray onePage = repeats::picturedetail::pngOfZeros(8192, 8191, 1, false, 0), photo = phonePhoto();
    const auto pict = [](const QByteArray& bytes) {
        return "{\\pict\\" + QByteArray(pictureKindOf(bytes) == "png" ? "pngblip" : "jpegblip") + "\\picwgoal600\\pichgoal450\n"
               + bytes.toHex() + "\n}\\par ";
    };
    const struct {
        const char* what;
        QByteArray rtf;
        int shown;
        QString told; // the notice, if any
    } documents[] = {
        {"two pages, then a photo", pict(flat).repeated(2) + pict(photo), 3, {}},
        {"a photo, then two pages", pict(photo) + pict(flat).repeated(2), 3, {}},
        {"sixteen PNGs, then a photo", pict(onePage).repeated(16) + pict(photo), 16, "A imagem 16 do documento daria"},
        {"a photo, then sixteen PNGs", pict(photo) + pict(onePage).repeated(16), 16, "A imagem 17 do documento daria"},
    };
    for (const auto& d : documents) {
        SCOPED_TRACE(d.what);
        storeReport("ORDEM", "{\\rtf1\\ansi " + d.rtf + "}");
        ui.clear();
        Vet_Menu_Fotografico menu;
        menu.show();
        QPointer<Vet_Fotografico> report = openFirstReport(menu);
        ASSERT_TRUE(report);
        const QList<QTextImageFormat> pictures = reportPictures(report->editor());
        ASSERT_EQ(pictures.size(), d.shown);
        const int photoAt = d.rtf.startsWith(pict(photo)) ? 0 : d.shown - 1;
        EXPECT_EQ(pictures[photoAt].property(kRtfBlipBytes).toByteArray(), photo) << "the photo shows";
        if (d.told.isEmpty()) {
            EXPECT_TRUE(ui.msgBoxes().isEmpty()) << ui.lastPrompt().toStdString();
        } else {
            EXPECT_TRUE(ui.lastPrompt().startsWith(d.told)) << ui.lastPrompt().toStdString();
        }
        report->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Files that cost much to read from little data, chosen with "Imagem": a TIFF named .bmp is told as
// no picture of the system's formats, and a PNG of 16 bits at 8000 x 8000, interlaced, is taken and
// drawn, each in seconds and within the picture bound.
TEST_F(ClinicDocumentsTest, CostlyPictureFilesAreToldOrShownWithinTheBound)
{
    std::unique_ptr<QWidget> screen(Vet_Fotografico::open(nullptr));
    auto* report = static_cast<Vet_Fotografico*>(screen.get());
    screen->show();
    QString chosen;
    setFileChooser([&chosen](const FileDialogCall&) { return chosen; });
    for (const repeats::PictureFile& file : repeats::pictureFiles()) {
        chosen = writeFile(QString::fromLatin1(file.fileName), file.bytes);
        ui.clear();
        const int before = reportPictures(report->editor()).size();
        QColor drawn;
        const ReadCost cost = measureRead([&] {
            clickAt(child<QPushButton>(report, "cmd_INSERIR_IMAGEM"));
            if (file.opaque)
                drawn = colourDrawnOnPicture(report->editor(), before);
        });
        std::printf("[ figures  ] \"Imagem\" with %-45s %6.2f s %5lld MiB\n", file.name, cost.seconds,
                    static_cast<long long>(cost.peakGrowthMiB));
        SCOPED_TRACE(file.name);
        EXPECT_LE(cost.seconds, 20);
        EXPECT_LE(cost.peakGrowthMiB, 300 + kSanitizerQuarantineMiB);
        if (file.isPicture) {
            EXPECT_TRUE(ui.msgBoxes().isEmpty()) << ui.lastPrompt().toStdString();
            EXPECT_EQ(reportPictures(report->editor()).size(), before + 1);
            if (file.opaque) {
                EXPECT_EQ(drawn, QColor(Qt::black));
            }
        } else {
            EXPECT_EQ(ui.lastPrompt(), "A imagem escolhida não está num formato que o sistema lê (PNG, JPEG, BMP, GIF ou ícone) "
                                       "e não foi incluída.");
            EXPECT_EQ(reportPictures(report->editor()).size(), before);
        }
    }
    ui.answerMsgBox(vbNo);
    screen->close();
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
