// A clinic window whose write the file refuses (another program instance holding its write lock past
// the wait): the window stays as it was, with what the clerk typed, and the same close, cancel or save
// made again once the file is free writes it, once.
#include "ClinicTestSupport.h"

#include "clinic/ClinicTextEdit.h"
#include "clinic/Vet_Exames.h"
#include "clinic/Vet_Fotografico.h"
#include "clinic/Vet_Geral.h"
#include "clinic/Vet_Historico.h"
#include "clinic/Vet_Menu_Fotografico.h"
#include "clinic/rtf/RtfReader.h"
#include "platform/ScreenRegistry.h"
#include "platform/Settings.h"
#include "support/FullFolder.h"
#include "support/Pictures.h"
#include "support/RealEvents.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QWindow>

using namespace faunora;
using namespace faunora::test;

namespace {

class ClinicRefusedWrites : public ClinicPetDocumentTest {
protected:
    void SetUp() override
    {
        ClinicPetDocumentTest::SetUp();
        addVet(1, "GERAL", "g1", &kEveryClinicRight);
    }
    void TearDown() override
    {
        // The windows opened as the program opens them (deleted on their close) and left open.
        for (const char* name : {"Vet_Geral", "Vet_Exames", "Vet_Menu_Fotografico", "Vet_Fotografico"})
            while (QWidget* open = findOpenScreen(name))
                delete open;
        ClinicPetDocumentTest::TearDown();
    }
    // The plain text of the clinic documents in rows of HISTORICO_CLINICO (`select` reads a heading,
    // then MEMO), each after its heading.
    static QStringList storedDocuments(const QString& select)
    {
        LocalDb db("HISTORICO_CLINICO");
        QSqlQuery q = db.query(select);
        QStringList texts;
        while (q.next()) {
            QTextDocument document;
            EXPECT_TRUE(readRtf(q.value(1).toString().toLatin1(), &document));
            texts << q.value(0).toString() + document.toPlainText();
        }
        return texts;
    }
    static QString shownText(QWidget* box)
    {
        auto* document = qobject_cast<ClinicTextEdit*>(box);
        return document ? document->toPlainText() : textOf(box);
    }
    static void deleteLater() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    static int petRows() { return count("CADASTRO_97", "CADASTRO_PET"); }
};

// The program's files moved onto a small disk of their own in the program folder for as long as the
// object lives, so that the disk can be filled under an open window.
class FilesOnASmallDisk {
public:
    explicit FilesOnASmallDisk(const QString& program) : m_program(program), m_disk(program + "/disco", 16 * 1024 * 1024)
    {
        if (!m_disk.mounted())
            return;
        LocalDb::closeAll();
        for (const QFileInfo& file : QDir(program).entryInfoList(QDir::Files | QDir::Hidden))
            EXPECT_TRUE(QFile::copy(file.filePath(), m_disk.filePath(file.fileName()))) << qPrintable(file.fileName());
        setProgramFolderForTests(m_disk.path());
    }
    ~FilesOnASmallDisk()
    {
        LocalDb::closeAll();
        setProgramFolderForTests(m_program);
    }
    FilesOnASmallDisk(const FilesOnASmallDisk&) = delete;
    FilesOnASmallDisk& operator=(const FilesOnASmallDisk&) = delete;
    FullFolder& disk() { return m_disk; }

private:
    QString m_program;
    FullFolder m_disk;
};

// A pet's document, opened as staff open it, typed in and closed with its own button, "Sim" to save.
struct DocumentCase {
    const char* what;
    std::function<QWidget*(std::unique_ptr<QWidget>& keep)> open; // the window, shown
    std::function<QWidget*(QWidget*)> box;                        // where the clerk types
    const char* close;
    QStringList titles; // typed at the first save (a new report's title)
    std::function<QStringList()> stored;
};

} // namespace

// "Exames" typed in and FECHAR, a new history entry and "Sair", a new photographic report and "Fechar"
// with its title: "Sim" while another session holds the clinic's file past the wait says the screen
// stays open, and it does, with the text; nothing is stored. Once the file is free the same close
// stores the text, once, and the window goes (the report offering the title typed before).
TEST_F(ClinicRefusedWrites, ADocumentWhoseSaveOnClosingIsRefusedStaysOpenWithItsText)
{
    const QString typed = "HEMOGRAMA NORMAL";
    const DocumentCase cases[] = {
        {"exam",
         [](std::unique_ptr<QWidget>& keep) {
             keep = std::make_unique<Vet_Geral>();
             keep->show();
             clickAt(child<QPushButton>(keep.get(), "cmd_EXAMES"));
             return findOpenScreen("Vet_Exames");
         },
         [](QWidget* w) { return static_cast<QWidget*>(static_cast<Vet_Exames*>(w)->editor()); }, "cmd_FINALIZAR", {},
         [] { return storedDocuments("SELECT '', MEMO FROM EXAMES WHERE PET_CODIGO = 5"); }},
        {"history",
         [](std::unique_ptr<QWidget>& keep) {
             Parametro[1] = 1; // "Histórico Clínico" double-clicked: a new entry at once
             PromptScript prompt({"g1"});
             keep = std::make_unique<Vet_Historico>();
             keep->show();
             return keep.get();
         },
         [](QWidget* w) { return static_cast<QWidget*>(child<QPlainTextEdit>(w, "txt_MEMO")); }, "cmd_SAIR", {},
         [] { return LocalDb("HISTORICO_CLINICO").column("SELECT MEMO FROM HISTORICO_CLINICO WHERE PET_CODIGO = 5"); }},
        {"report",
         [](std::unique_ptr<QWidget>& keep) {
             Parametro[1] = 0;
             keep.reset(Vet_Fotografico::open(nullptr));
             keep->show();
             return keep.get();
         },
         [](QWidget* w) { return static_cast<QWidget*>(static_cast<Vet_Fotografico*>(w)->editor()); }, "cmd_FINALIZAR",
         {"LAUDO"}, [] { return storedDocuments("SELECT TITULO || ': ', MEMO FROM FOTOGRAFICO WHERE PET_CODIGO = 5"); }},
    };
    for (const DocumentCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<QWidget> keep;
        QPointer<QWidget> window = c.open(keep);
        ASSERT_TRUE(window);
        QWidget* box = c.box(window);
        clickAt(box);
        typeKeys(box, typed);
        const QStringList before = c.stored();
        {
            FileLockedElsewhere lock("HISTORICO_CLINICO");
            ui.clear();
            ui.answerMsgBox(vbYes);
            for (const QString& title : c.titles)
                ui.answerInputBox(title);
            clickAt(child<QPushButton>(window, c.close));
            deleteLater();
            EXPECT_TRUE(toldTheScreenStaysOpen(ui)) << ui.lastPrompt().toStdString();
            ASSERT_TRUE(window);
            EXPECT_TRUE(window->isVisible());
            EXPECT_TRUE(shownText(box).contains(typed)) << shownText(box).toStdString();
        }
        EXPECT_EQ(c.stored(), before) << "nothing stored while the file was held";
        ui.clear();
        ui.answerMsgBox(vbYes);
        clickAt(child<QPushButton>(window, c.close));
        deleteLater();
        EXPECT_TRUE(!window || !window->isVisible());
        const QStringList after = c.stored();
        EXPECT_EQ(after.size(), std::max<qsizetype>(before.size(), 1));
        EXPECT_TRUE(after.join('\n').contains(typed)) << after.join('\n').toStdString();
        if (!c.titles.isEmpty()) {
            ASSERT_EQ(ui.inputBoxes().size(), 1);
            EXPECT_EQ(ui.inputBoxes().first().defaultText, c.titles.first()) << "the title typed before is offered";
            EXPECT_TRUE(after.join('\n').startsWith("LAUDO: "));
        }
    }
}

// "Dados do Animal" → Novo writes the new pet's row at once; a name typed, then "Cancel" and the main
// window's close box while another session holds the clinic's records past the wait: each is refused
// with the message, the window stays with the name typed, and the blank pet is still known to it.
// Once the file is free, the close box drops the row and the window goes. A window deleted without a
// close under the same lock ends no program: its drop is only logged.
TEST_F(ClinicRefusedWrites, ANewPetsRowGoesWithTheWindowOrTheWindowStaysUntilItCan)
{
    QPointer<QWidget> clinic = openScreenModeless("Vet_Geral"); // as mode "J" opens it
    ASSERT_TRUE(clinic);
    {
        PromptScript prompt({"g1"});
        clickAt(child<QPushButton>(clinic, "cmd_pet_NOVO"));
    }
    ASSERT_EQ(petRows(), 2);
    auto* name = child<QLineEdit>(clinic, "txt_PET(1)");
    auto* cancel = child<QPushButton>(clinic, "cmd_pet_CANCEL");
    typeKeys(name, "THOR");
    {
        FileLockedElsewhere lock("CADASTRO_97");
        ui.clear();
        clickAt(cancel);
        EXPECT_TRUE(toldTheScreenStaysOpen(ui)) << ui.lastPrompt().toStdString();
        EXPECT_TRUE(cancel->isVisible()) << "still editing";
        ui.clear();
        clinic->windowHandle()->close();
        deleteLater();
        EXPECT_TRUE(toldTheScreenStaysOpen(ui)) << ui.lastPrompt().toStdString();
        ASSERT_TRUE(clinic);
        EXPECT_TRUE(clinic->isVisible());
        EXPECT_EQ(name->text(), "THOR");
    }
    EXPECT_EQ(petRows(), 2);
    clinic->windowHandle()->close();
    deleteLater();
    EXPECT_TRUE(clinic.isNull());
    EXPECT_EQ(petRows(), 1);

    QTemporaryDir logs;
    qputenv("FAUNORA_RUN_LOG", logs.filePath("run.log").toUtf8());
    auto other = std::make_unique<Vet_Geral>();
    other->show();
    {
        PromptScript prompt({"g1"});
        clickAt(child<QPushButton>(other.get(), "cmd_pet_NOVO"));
    }
    {
        FileLockedElsewhere lock("CADASTRO_97");
        other.reset();
    }
    qunsetenv("FAUNORA_RUN_LOG");
    QFile log(logs.filePath("run.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(log.readAll()).contains("Vet_Geral: o animal novo 6 não pôde ser descartado"));
}

// The report list opens a report only while the file can be read: while another session keeps even
// readers out, the double-click is refused with the message and the list stays, to open it again.
TEST_F(ClinicRefusedWrites, TheReportListStaysUntilTheReportOpens)
{
    exec("HISTORICO_CLINICO", "INSERT INTO FOTOGRAFICO (PET_CODIGO, TITULO, MEMO) VALUES (5, 'LAUDO', '{\\rtf1 RX}')");
    QPointer<QWidget> menu = openScreenModeless("Vet_Menu_Fotografico");
    ASSERT_TRUE(menu);
    auto* grid = child<QTableView>(menu, "DBGrid1");
    const QPoint row = grid->visualRect(grid->model()->index(0, 1)).center();
    {
        FileLockedElsewhere lock("HISTORICO_CLINICO", true);
        doubleClickAt(grid->viewport(), row);
        deleteLater();
        EXPECT_TRUE(toldTheScreenStaysOpen(ui)) << ui.lastPrompt().toStdString();
        ASSERT_TRUE(menu);
        EXPECT_TRUE(menu->isVisible());
        EXPECT_EQ(findOpenScreen("Vet_Fotografico"), nullptr);
    }
    doubleClickAt(grid->viewport(), row);
    deleteLater();
    EXPECT_TRUE(menu.isNull());
    QWidget* report = findOpenScreen("Vet_Fotografico");
    ASSERT_TRUE(report);
    EXPECT_EQ(static_cast<Vet_Fotografico*>(report)->editor()->toPlainText(), "RX");
    report->close();
}

// "Exames" from the clinic's main screen, a photo pasted at the end of the document, FECHAR and "Sim"
// on a disk with no room left, or 16 KiB (less than the photo takes): the message names the clinic's
// file and the cause in Portuguese, no database blamed; the window stays with the photo, and the
// stored exam is as it was. Once there is room the same close stores the photo and the window goes.
TEST_F(ClinicRefusedWrites, AnExamSavedOnAFullDiskIsToldWithItsCauseAndStaysOpenWithThePhoto)
{
    FilesOnASmallDisk files(folder.path());
    if (!files.disk().mounted())
        GTEST_SKIP() << files.disk().skipReason().toStdString();
    const QImage photo = QImage::fromData(grainyPhoto(400, 300, 12, 92));
    const auto storedPictures = [] {
        return scalar("HISTORICO_CLINICO", "SELECT MEMO FROM EXAMES WHERE PET_CODIGO = 5").toString().count("\\pict");
    };
    const QString told = QString::fromUtf8("Não foi possível gravar no arquivo local HISTORICO_CLINICO.db: sem espaço em "
                                           "disco.\n\nA tela continua aberta: corrija o que for preciso e tente de novo.");
    for (const qint64 room : {0, 16 * 1024}) {
        SCOPED_TRACE(room);
        Vet_Geral clinic;
        clinic.show();
        clickAt(child<QPushButton>(&clinic, "cmd_EXAMES"));
        QPointer<Vet_Exames> exams = qobject_cast<Vet_Exames*>(findOpenScreen("Vet_Exames"));
        ASSERT_TRUE(exams);
        ClinicTextEdit* editor = exams->editor();
        auto* data = new QMimeData;
        data->setImageData(photo);
        QApplication::clipboard()->setMimeData(data);
        clickAt(editor);
        QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
        const QString shown = editor->toPlainText();
        ASSERT_EQ(shown.count(QChar::ObjectReplacementCharacter), storedPictures() + 1) << "the photo is in";
        const QVariant stored = scalar("HISTORICO_CLINICO", "SELECT MEMO FROM EXAMES WHERE PET_CODIGO = 5");

        ASSERT_TRUE(files.disk().fill(room));
        ui.clear();
        ui.answerMsgBox(vbYes);
        clickAt(child<QPushButton>(exams, "cmd_FINALIZAR"));
        deleteLater();
        EXPECT_EQ(ui.lastPrompt(), told);
        ASSERT_TRUE(exams);
        EXPECT_TRUE(exams->isVisible());
        EXPECT_EQ(editor->toPlainText(), shown);
        EXPECT_EQ(scalar("HISTORICO_CLINICO", "SELECT MEMO FROM EXAMES WHERE PET_CODIGO = 5"), stored) << "as it was";

        files.disk().makeRoom();
        ui.clear();
        ui.answerMsgBox(vbYes);
        clickAt(child<QPushButton>(exams, "cmd_FINALIZAR"));
        deleteLater();
        EXPECT_TRUE(exams.isNull() || !exams->isVisible());
        EXPECT_EQ(storedPictures(), shown.count(QChar::ObjectReplacementCharacter));
    }
}
