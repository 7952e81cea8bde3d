// Cut, copy, paste and drag in the clinic's documents: what a selection holds (photos, attached exam
// files, hidden text, formatting) comes back whole in the same document or another one, and what other
// programs give is taken as before.
#include "ClinicTestSupport.h"

#include "clinic/ClinicClipboard.h"
#include "clinic/ClinicDocuments.h"
#include "clinic/ClinicTextEdit.h"
#include "clinic/SelectionHandOver.h"
#include "clinic/PrescriptionPage.h"
#include "clinic/Vet_Exames.h"
#include "clinic/Vet_Fotografico.h"
#include "clinic/Vet_Geral.h"
#include "clinic/Vet_Receituario.h"
#include "clinic/rtf/RtfBudget.h"
#include "clinic/rtf/RtfObjects.h"
#include "clinic/rtf/RtfPicture.h"
#include "clinic/rtf/RtfWriter.h"
#include "core/startup/EndRun.h"
#include "platform/FileDialog.h"
#include "platform/ScreenRegistry.h"
#include "support/Pictures.h"
#include "support/RealEvents.h"
#include "support/FullFolder.h"

#include <QClipboard>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QDrag>
#include <QElapsedTimer>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextImageFormat>

#include <sys/stat.h>
#include <unistd.h>

using namespace faunora;
using namespace faunora::test;

namespace {

// What lies under `folder`, every file and folder by its path there.
QStringList filesUnder(const QString& folder)
{
    QStringList found;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        found << it.next().mid(folder.size());
    found.sort();
    return found;
}

// The hand-over folder of the user's own under `temporary`.
QString handOverFolderIn(const QString& temporary) { return temporary + QString("/faunora-selections-%1").arg(getuid()); }

class ClinicClipboardTest : public ClinicPetDocumentTest {
protected:
    void TearDown() override
    {
        QApplication::clipboard()->clear();
        setFileChooser({});
        ClinicPetDocumentTest::TearDown();
    }

    // A real photo of an ear as a camera saves it: a JPEG of 320 x 240 with detail in it.
    static QByteArray earPhoto()
    {
        QImage photo(320, 240, QImage::Format_RGB32);
        photo.fill(QColor(190, 120, 100));
        QPainter painter(&photo);
        painter.setBrush(QColor(120, 40, 40));
        painter.drawEllipse(QPoint(160, 120), 90, 70);
        painter.drawText(10, 20, QStringLiteral("OD 12/03"));
        painter.end();
        return imageBytes(photo, "JPEG");
    }
    // A file of the test folder holding `bytes`.
    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        QFile f(files.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    }
    // The exam document of pet 5 as stored, made as the exam screen makes one: "Foto do ouvido:", the
    // photo (put in from its file) and "Legenda: otite leve", a line each.
    void storeEarExam(const QByteArray& photo)
    {
        ClinicTextEdit editor(nullptr, "rtxt_Exames");
        editor.insertPlainText("Foto do ouvido:\n");
        QString refusal;
        ASSERT_TRUE(editor.insertPictureFile(writeFile("ouvido.jpg", photo), &refusal)) << qPrintable(refusal);
        editor.insertPlainText("\nLegenda: otite leve");
        saveExamDocument(5, editor.rtf());
    }
    QByteArray storedExam() const
    {
        return scalar("HISTORICO_CLINICO", "SELECT MEMO FROM EXAMES WHERE PET_CODIGO = 5").toString().toLatin1();
    }
    // The data as the document writer writes a picture's: lines of 128 hex digits.
    static QByteArray hexLines(const QByteArray& data)
    {
        QByteArray lines;
        appendHex(lines, data, 128, "\n");
        return lines;
    }

    // Each key as a person presses it in the box, which has the focus.
    static void press(ClinicTextEdit* editor, std::initializer_list<QKeyCombination> keys)
    {
        editor->setFocus();
        for (const QKeyCombination key : keys)
            QTest::keyClick(editor, key.key(), key.keyboardModifiers());
    }
    // Selects the second line (Ctrl+Home, Down, Home, Shift+Down): the photo's, with its line break.
    static void selectSecondLine(ClinicTextEdit* editor)
    {
        press(editor, {Qt::ControlModifier | Qt::Key_Home, QKeyCombination(Qt::Key_Down), QKeyCombination(Qt::Key_Home),
                       Qt::ShiftModifier | Qt::Key_Down});
    }

    // The objects of a kind in the document, in order, with where each stands.
    struct Found {
        int position;
        QTextCharFormat format;
    };
    static QList<Found> objectsOf(const QTextDocument* document, int kind)
    {
        QList<Found> found;
        for (QTextBlock b = document->begin(); b.isValid(); b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it)
                if (it.fragment().charFormat().objectType() == kind)
                    for (int i = 0; i < it.fragment().length(); ++i)
                        found.append({it.fragment().position() + i, it.fragment().charFormat()});
        return found;
    }
    // A phone's photo of 12 MP (about 4.2 MB: three make a document of 25 MB).
    static const QByteArray& phonePhoto()
    {
        static const QByteArray photo = grainyPhoto(4000, 3000, 12, 92);
        return photo;
    }
    // The SHA-1 of each picture's data in the document, in order.
    static QStringList pictureDigests(const QTextDocument* document)
    {
        QStringList digests;
        for (const Found& p : objectsOf(document, QTextFormat::ImageObject))
            digests << QCryptographicHash::hash(p.format.property(kRtfBlipBytes).toByteArray(), QCryptographicHash::Sha1).toHex();
        return digests;
    }
    static QStringList digestsOf(const QList<QByteArray>& photos)
    {
        QStringList digests;
        for (const QByteArray& photo : photos)
            digests << QCryptographicHash::hash(photo, QCryptographicHash::Sha1).toHex();
        return digests;
    }
    // REX's exam holding `count` phone photos: Ctrl+A, Ctrl+X, Ctrl+V, then Ctrl+A, Ctrl+C, Delete,
    // Ctrl+V, with real keys. Each paste takes them back byte for byte and tells nothing; with a line
    // typed after them, FECHAR stores them; nothing is written for it under `temporary`.
    void cutAndCopyThePhotosBack(int count, const QString& temporary)
    {
        const QList<QByteArray> photos(count, phonePhoto());
        const QStringList before = filesUnder(temporary);
        {
            ClinicTextEdit made(nullptr, "rtxt_Exames");
            made.insertPlainText("Fotos do ouvido\n");
            for (const QByteArray& photo : photos) {
                ASSERT_TRUE(made.insertPictureFile(writeFile("foto.jpg", photo)));
                made.insertPlainText("\n");
            }
            saveExamDocument(5, made.rtf());
        }
        Vet_Exames exams;
        exams.show();
        ClinicTextEdit* editor = exams.editor();
        press(editor, {Qt::ControlModifier | Qt::Key_A, Qt::ControlModifier | Qt::Key_X});
        ASSERT_EQ(editor->document()->toPlainText(), "") << "cut";
        press(editor, {Qt::ControlModifier | Qt::Key_V});
        EXPECT_TRUE(ui.msgBoxes().isEmpty()) << ui.lastPrompt().toStdString();
        EXPECT_EQ(pictureDigests(editor->document()).join(' ').toStdString(), digestsOf(photos).join(' ').toStdString())
            << "the cut pasted back";
        press(editor, {Qt::ControlModifier | Qt::Key_A, Qt::ControlModifier | Qt::Key_C, QKeyCombination(Qt::Key_Delete)});
        ASSERT_EQ(editor->document()->toPlainText(), "") << "copied, then deleted";
        press(editor, {Qt::ControlModifier | Qt::Key_V});
        EXPECT_TRUE(ui.msgBoxes().isEmpty()) << ui.lastPrompt().toStdString();
        EXPECT_EQ(pictureDigests(editor->document()).join(' ').toStdString(), digestsOf(photos).join(' ').toStdString())
            << "the copy pasted";
        press(editor, {Qt::ControlModifier | Qt::Key_End});
        typeKeys(editor, "Retorno em 30 dias");
        ui.answerMsgBox(vbYes);
        clickAt(child<QPushButton>(&exams, "cmd_FINALIZAR"));
        EXPECT_EQ(ui.lastPrompt(), "SALVAR AS ALTERAÇÕES?");
        const QByteArray stored = storedExam();
        EXPECT_TRUE(stored.contains("Retorno em 30 dias"));
        EXPECT_EQ(stored.count(hexLines(phonePhoto())), count) << "stored, byte for byte";
        EXPECT_EQ(filesUnder(temporary).join(' ').toStdString(), before.join(' ').toStdString())
            << "nothing written for it in the temporary folder";
    }

    // The clipboard as another running program gets it: the bytes of each of its formats.
    static QMimeData* clipboardBytes()
    {
        const QMimeData* held = QApplication::clipboard()->mimeData();
        auto* bytes = new QMimeData;
        for (const QString& format : held->formats())
            bytes->setData(format, held->data(format));
        return bytes;
    }

    QTemporaryDir files;
};

// As found in "Exames", opened from the clinic's main screen (mode "AJ"): the photo's line cut and
// pasted at the end of the same document arrives as the photo, not as an invisible placeholder;
// FECHAR stores it once, byte for byte with its size, and the document opened again shows it after
// the caption.
TEST_F(ClinicClipboardTest, APhotoCutAndPastedInTheExamDocumentIsStoredAndShownAgain)
{
    const QByteArray photo = earPhoto();
    storeEarExam(photo);
    Vet_Geral clinic;
    clinic.show();
    const auto openExams = [&clinic] {
        clickAt(child<QPushButton>(&clinic, "cmd_EXAMES"));
        return QPointer<Vet_Exames>(qobject_cast<Vet_Exames*>(findOpenScreen("Vet_Exames")));
    };
    QPointer<Vet_Exames> exams = openExams();
    ASSERT_TRUE(exams);
    ClinicTextEdit* editor = exams->editor();
    selectSecondLine(editor);
    press(editor, {Qt::ControlModifier | Qt::Key_X, Qt::ControlModifier | Qt::Key_End, QKeyCombination(Qt::Key_Return),
                   Qt::ControlModifier | Qt::Key_V});
    EXPECT_TRUE(ui.msgBoxes().isEmpty()) << ui.lastPrompt().toStdString();
    ui.answerMsgBox(vbYes);
    clickAt(child<QPushButton>(exams, "cmd_FINALIZAR"));
    EXPECT_EQ(ui.lastPrompt(), "SALVAR AS ALTERAÇÕES?");
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    const QByteArray stored = storedExam();
    EXPECT_EQ(stored.count(hexLines(photo)), 1) << "the photo's bytes once";
    EXPECT_EQ(stored.count("\\pict"), 1);
    EXPECT_TRUE(stored.contains("\\jpegblip\\picw320\\pich240\\picwgoal4800\\pichgoal3600")) << stored.left(600).constData();
    EXPECT_FALSE(stored.contains("\\u-4?")) << "no placeholder";

    ui.clear();
    exams = openExams();
    ASSERT_TRUE(exams);
    EXPECT_TRUE(ui.msgBoxes().isEmpty()) << ui.lastPrompt().toStdString();
    const QTextDocument* document = exams->editor()->document();
    const QList<Found> pictures = objectsOf(document, QTextFormat::ImageObject);
    ASSERT_EQ(pictures.size(), 1);
    const QTextImageFormat picture = pictures[0].format.toImageFormat();
    EXPECT_EQ(picture.property(kRtfBlipBytes).toByteArray(), photo);
    EXPECT_EQ(QSizeF(picture.width(), picture.height()), QSizeF(320, 240));
    EXPECT_GT(pictures[0].position, document->find("Legenda: otite leve").position()) << "after the caption, where it was pasted";
    EXPECT_EQ(document->toPlainText(), QString("Foto do ouvido:\nLegenda: otite leve\n") + QChar::ObjectReplacementCharacter + '\n');
    clickAt(child<QPushButton>(exams, "cmd_FINALIZAR"));
    EXPECT_TRUE(ui.msgBoxes().isEmpty()) << "opened untouched: nothing asked";
}

// A copy of a resized photo, an attached exam file, hidden text and formatted text, pasted twice:
// each paste holds all of it, the photos byte for byte at their size under names of their own,
// the file with its name and bytes, the hidden text hidden, the text's font, bold, colour and
// centring; the stored document holds three of each.
TEST_F(ClinicClipboardTest, ACopyPastedTwiceKeepsPhotosFilesHiddenTextAndFormatting)
{
    const QByteArray photo = earPhoto();
    const QByteArray exam("%PDF-1.4\n\x00\xff cultura", 19);
    {
        ClinicTextEdit editor(nullptr, "rtxt_Exames");
        ASSERT_TRUE(editor.loadRtf("{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil Courier New;}{\\f1\\fnil Arial;}}"
                                   "{\\colortbl ;\\red200\\green0\\blue0;}\\pard\\qc{\\f1\\fs28\\b\\cf1 Otite}{\\f0\\fs24  externa}"
                                   "{\\v nota interna}\\par\\pard }"));
        editor.moveCursor(QTextCursor::End);
        ASSERT_TRUE(editor.insertPictureFile(writeFile("ouvido.jpg", photo)));
        ASSERT_TRUE(editor.scalePicture(0.5));
        editor.embedFile(writeFile("cultura.pdf", exam));
        saveExamDocument(5, editor.rtf());
    }
    Vet_Exames exams;
    exams.show();
    ClinicTextEdit* editor = exams.editor();
    press(editor, {Qt::ControlModifier | Qt::Key_A, Qt::ControlModifier | Qt::Key_C, Qt::ControlModifier | Qt::Key_End,
                   QKeyCombination(Qt::Key_Return), Qt::ControlModifier | Qt::Key_V, QKeyCombination(Qt::Key_Return),
                   Qt::ControlModifier | Qt::Key_V});
    EXPECT_TRUE(ui.msgBoxes().isEmpty()) << ui.lastPrompt().toStdString();

    const QTextDocument* document = editor->document();
    const QList<Found> pictures = objectsOf(document, QTextFormat::ImageObject);
    ASSERT_EQ(pictures.size(), 3);
    QSet<QString> names;
    for (const Found& p : pictures) {
        const QTextImageFormat picture = p.format.toImageFormat();
        EXPECT_EQ(picture.property(kRtfBlipBytes).toByteArray(), photo);
        EXPECT_EQ(QSizeF(picture.width(), picture.height()), QSizeF(160, 120)) << "the size it was given in the document";
        names << picture.name();
    }
    EXPECT_EQ(names.size(), 3) << "each picture its own name";
    const QList<Found> attached = objectsOf(document, kRtfEmbeddedFile);
    ASSERT_EQ(attached.size(), 3);
    for (const Found& f : attached) {
        EXPECT_EQ(f.format.property(kRtfFileName).toString(), "cultura.pdf");
        EXPECT_EQ(f.format.property(kRtfFileBytes).toByteArray(), exam);
    }
    const QList<Found> hidden = objectsOf(document, kRtfHiddenText);
    ASSERT_EQ(hidden.size(), 3);
    for (const Found& h : hidden)
        EXPECT_EQ(h.format.property(kRtfHiddenCharacters).toString(), "nota interna");
    EXPECT_FALSE(document->toPlainText().contains("nota interna")) << "hidden text stays hidden";
    int titles = 0;
    for (QTextBlock b = document->begin(); b.isValid(); b = b.next()) {
        if (!b.text().startsWith("Otite"))
            continue;
        ++titles;
        EXPECT_EQ(b.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        const QTextCharFormat look = b.begin().fragment().charFormat();
        EXPECT_EQ(look.fontFamilies().toStringList().value(0), "Arial");
        EXPECT_EQ(look.fontPointSize(), 14);
        EXPECT_GT(look.fontWeight(), QFont::Normal);
        EXPECT_EQ(look.foreground().color(), QColor(200, 0, 0));
    }
    EXPECT_EQ(titles, 3);

    ui.answerMsgBox(vbYes);
    clickAt(child<QPushButton>(&exams, "cmd_FINALIZAR"));
    const QByteArray stored = storedExam();
    EXPECT_EQ(stored.count(hexLines(photo)), 3);
    EXPECT_EQ(stored.count("\\picwgoal2400\\pichgoal1800"), 3);
    EXPECT_EQ(stored.count("\\v nota interna}"), 3);
    EXPECT_EQ(stored.count("\\objclass Package"), 3);
}

// What is copied in one clinic document pastes whole into another, in another running program: the
// clipboard's bytes alone carry it, its text among them for other programs. Into a new photo report,
// saved and opened again, and into a prescription.
TEST_F(ClinicClipboardTest, APhotoCopiedPastesIntoAnotherClinicDocumentThroughTheClipboardsBytes)
{
    const QByteArray photo = earPhoto();
    storeEarExam(photo);
    {
        Vet_Exames exams;
        exams.show();
        press(exams.editor(), {Qt::ControlModifier | Qt::Key_A, Qt::ControlModifier | Qt::Key_C});
        exams.close();
    }
    const QString copied = "Foto do ouvido:\n\nLegenda: otite leve"; // the text alone, no placeholder for the photo
    EXPECT_EQ(QApplication::clipboard()->text(), copied) << "the text a box of this program gets";
    QApplication::clipboard()->setMimeData(clipboardBytes());
    EXPECT_EQ(QApplication::clipboard()->text(), copied) << "the text other programs get";

    std::unique_ptr<QWidget> screen(Vet_Fotografico::open(nullptr));
    auto* report = static_cast<Vet_Fotografico*>(screen.get());
    screen->show();
    typeKeys(report->editor(), "Otoscopia de 12/03");
    press(report->editor(), {QKeyCombination(Qt::Key_Return), Qt::ControlModifier | Qt::Key_V});
    EXPECT_TRUE(ui.msgBoxes().isEmpty()) << ui.lastPrompt().toStdString();
    ui.answerInputBox("OUVIDO");
    clickAt(child<QPushButton>(report, "cmd_SALVAR"));
    EXPECT_EQ(ui.lastPrompt(), "O Arquivo 'OUVIDO' foi salvo com Sucesso");
    screen.reset();

    Parametro[1] = 1;
    Parametro[2] = "OUVIDO";
    Parametro[3] = 0;
    screen.reset(Vet_Fotografico::open(nullptr));
    const QTextDocument* opened = static_cast<Vet_Fotografico*>(screen.get())->editor()->document();
    EXPECT_EQ(opened->toPlainText(),
              QString("Otoscopia de 12/03\nFoto do ouvido:\n") + QChar::ObjectReplacementCharacter + "\nLegenda: otite leve");
    const QList<Found> reported = objectsOf(opened, QTextFormat::ImageObject);
    ASSERT_EQ(reported.size(), 1);
    EXPECT_EQ(reported[0].format.property(kRtfBlipBytes).toByteArray(), photo);
    EXPECT_EQ(QSizeF(reported[0].format.toImageFormat().width(), reported[0].format.toImageFormat().height()), QSizeF(320, 240));
    screen->close();

    Vet_Receituario prescription;
    prescription.show();
    ClinicTextEdit* text = prescription.page()->text();
    press(text, {Qt::ControlModifier | Qt::Key_V});
    const QList<Found> prescribed = objectsOf(text->document(), QTextFormat::ImageObject);
    ASSERT_EQ(prescribed.size(), 1);
    EXPECT_EQ(prescribed[0].format.property(kRtfBlipBytes).toByteArray(), photo);
    EXPECT_EQ(text->rtf().count(hexLines(photo)), 1);
}

// What other programs give is taken as before: plain text as text, a picture as a picture of its
// pixels; only a clinic document's own selection brings its objects.
TEST_F(ClinicClipboardTest, TextAndPicturesFromOtherProgramsAreTakenAsBefore)
{
    QImage blue(40, 20, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    const struct {
        const char* what;
        std::function<void(QMimeData*)> fill;
        QString text; // the document's text after the paste
        int pictures;
    } pastes[] = {
        {"plain text", [](QMimeData* d) { d->setText("Hemograma: normal"); }, "Hemograma: normal", 0},
        {"a picture", [&blue](QMimeData* d) { d->setImageData(blue); }, QString(QChar::ObjectReplacementCharacter), 1},
        {"text beside HTML", [](QMimeData* d) { d->setHtml("<b>Ureia</b> 40"); d->setText("Ureia 40"); }, "Ureia 40", 0},
    };
    for (const auto& p : pastes) {
        SCOPED_TRACE(p.what);
        saveExamDocument(5, ClinicTextEdit::emptyRtf());
        Vet_Exames exams;
        exams.show();
        auto* data = new QMimeData;
        p.fill(data);
        QApplication::clipboard()->setMimeData(data);
        press(exams.editor(), {Qt::ControlModifier | Qt::Key_V});
        EXPECT_EQ(exams.editor()->document()->toPlainText(), p.text);
        const QList<Found> pictures = objectsOf(exams.editor()->document(), QTextFormat::ImageObject);
        ASSERT_EQ(pictures.size(), p.pictures);
        if (p.pictures > 0) {
            EXPECT_EQ(pictures[0].format.property(kRtfBlipKind).toString(), "png");
            EXPECT_EQ(QImage::fromData(pictures[0].format.property(kRtfBlipBytes).toByteArray()).size(), QSize(40, 20));
        }
        EXPECT_TRUE(ui.msgBoxes().isEmpty()) << ui.lastPrompt().toStdString();
        ui.answerMsgBox(vbNo);
        exams.close();
        ui.clear();
    }
}

// A clinic selection that would pass a document's bounds is refused with the reason: the document
// stays as it was and the clipboard keeps what it held.
TEST_F(ClinicClipboardTest, APasteOverTheDocumentsBoundsIsRefusedAndLosesNothing)
{
    const struct {
        const char* what;
        QByteArray rtf;
        const char* told;
    } refused[] = {
        {"more paragraphs than a document holds", "{\\rtf1\\ansi " + QByteArray("linha\\par ").repeated(kRtfMaxParagraphs) + "}",
         "o documento tem mais de 100.000 parágrafos, o máximo que esta tela mostra"},
        {"damaged", "{\\rtf1\\ansi Foto {\\b sem fim}", "grupo sem fechamento"},
    };
    storeEarExam(earPhoto());
    Vet_Exames exams;
    exams.show();
    const QByteArray before = exams.editor()->rtf();
    for (const auto& r : refused) {
        SCOPED_TRACE(r.what);
        auto* data = new QMimeData;
        data->setText("linha");
        data->setData(kClinicRtfFormat, r.rtf);
        QApplication::clipboard()->setMimeData(data);
        ui.clear();
        press(exams.editor(), {Qt::ControlModifier | Qt::Key_End, Qt::ControlModifier | Qt::Key_V});
        ASSERT_EQ(ui.msgBoxes().size(), 1);
        EXPECT_EQ(ui.lastPrompt(), QString("O que foi colado não entrou no documento: ") + QString::fromUtf8(r.told)
                                       + ".\nO documento continua como estava, e o que foi copiado ou recortado continua "
                                         "disponível para colar.");
        EXPECT_EQ(exams.editor()->rtf(), before);
        EXPECT_EQ(QApplication::clipboard()->mimeData()->data(kClinicRtfFormat), r.rtf);
    }
}

// An exam of scanned pages at its pictures' bound (white pages at 1,200 dpi: little data, the most
// pixels a picture may have), its last page left out when opened and kept as read: "pagina 10" to the
// end cut, Ctrl+Home, Ctrl+V. The pages go back whole, the one left out left out again (numbered in
// what was pasted) and kept byte for byte, and FECHAR stores every page.
TEST_F(ClinicClipboardTest, PagesCutFromAnExamAtItsBoundGoBackWhole)
{
    QImage page(8192, 8191, QImage::Format_Mono);
    page.fill(1);
    const QByteArray scan = imageBytes(page, "PNG");
    const PictureCheck check = checkDocumentPicture("png", scan);
    ASSERT_TRUE(check.refusal.isEmpty()) << qPrintable(check.refusal);
    const int room = int(kRtfDocumentPictureWork / check.declaredWork); // such pages a document shows
    ASSERT_GE(room, 10);
    ASSERT_LE(room, 64);
    QByteArray exam = "{\\rtf1\\ansi ";
    for (int n = 1; n <= room + 1; ++n)
        exam += "pagina " + QByteArray::number(n) + "\\par {\\pict\\pngblip\\picwgoal60\\pichgoal60\n" + hexLines(scan) + "\n}\\par ";
    saveExamDocument(5, exam + "}");
    Vet_Exames exams;
    exams.show();
    ASSERT_EQ(ui.msgBoxes().size(), 1);
    EXPECT_TRUE(ui.lastPrompt().startsWith(QString("A imagem %1 do documento daria").arg(room + 1))) << ui.lastPrompt().toStdString();
    ClinicTextEdit* editor = exams.editor();
    ASSERT_EQ(objectsOf(editor->document(), QTextFormat::ImageObject).size(), room);
    ASSERT_EQ(objectsOf(editor->document(), kRtfKeptGroup).size(), 1);
    ui.clear();

    press(editor, {Qt::ControlModifier | Qt::Key_Home});
    for (int line = 1; line < 2 * 9 + 1; ++line) // "pagina 10": each page is its caption's line and its picture's
        press(editor, {QKeyCombination(Qt::Key_Down)});
    press(editor, {Qt::ControlModifier | Qt::ShiftModifier | Qt::Key_End, Qt::ControlModifier | Qt::Key_X});
    ASSERT_TRUE(QApplication::clipboard()->text().startsWith("pagina 10"));
    ASSERT_EQ(objectsOf(editor->document(), QTextFormat::ImageObject).size(), 9);
    press(editor, {Qt::ControlModifier | Qt::Key_Home, Qt::ControlModifier | Qt::Key_V});

    ASSERT_EQ(ui.msgBoxes().size(), 1);
    EXPECT_EQ(ui.lastPrompt(), QString("A imagem %1 do que foi colado ").arg(room + 1 - 9) + DocumentPictureWork::refusal()
                                   + ".\nAs imagens que não são mostradas ficam guardadas no documento como estão.");
    EXPECT_EQ(objectsOf(editor->document(), QTextFormat::ImageObject).size(), room);
    EXPECT_EQ(objectsOf(editor->document(), kRtfKeptGroup).size(), 1);
    EXPECT_TRUE(editor->document()->toPlainText().startsWith("pagina 10\n"));
    ui.answerMsgBox(vbYes);
    clickAt(child<QPushButton>(&exams, "cmd_FINALIZAR"));
    EXPECT_EQ(storedExam().count(hexLines(scan)), room + 1) << "every page stored, byte for byte";
}

// A photo dragged with the mouse takes the clinic's own selection along: dropped at the end of the
// document it arrives as the photo, byte for byte at its size, not as a placeholder. The drag is
// started with the mouse; the test platform ends a drag at once, so the drop is handed to the window
// as the window system hands one over, with the bytes the drag carried (a drop that kept the picture
// where it was, as a copy dragged with Ctrl).
TEST_F(ClinicClipboardTest, APhotoDraggedInTheEditorArrivesWhole)
{
    // The bytes of each format the drag carries, taken as the drag object goes once the drag ends.
    struct DragBytes : QObject {
        std::unique_ptr<QMimeData> bytes;
        bool eventFilter(QObject* object, QEvent* event) override
        {
            if (auto* drag = qobject_cast<QDrag*>(object); drag && event->type() == QEvent::DeferredDelete && !bytes) {
                bytes = std::make_unique<QMimeData>();
                for (const QString& format : drag->mimeData()->formats())
                    bytes->setData(format, drag->mimeData()->data(format));
            }
            return false;
        }
    } carried;
    const QByteArray photo = earPhoto();
    storeEarExam(photo);
    Vet_Exames exams;
    exams.show();
    ClinicTextEdit* editor = exams.editor();
    press(editor, {Qt::ControlModifier | Qt::Key_Home, QKeyCombination(Qt::Key_Down), QKeyCombination(Qt::Key_Home),
                   Qt::ShiftModifier | Qt::Key_Right});
    const auto inWindow = [&](int position, int dx) {
        QTextCursor at(editor->document());
        at.setPosition(position);
        const QRect caret = editor->cursorRect(at);
        return editor->viewport()->mapTo(&exams, QPoint(caret.left() + dx, caret.center().y()));
    };
    const QPoint onPhoto = inWindow(editor->textCursor().selectionStart(), 160);
    const QPoint atEnd = inWindow(editor->document()->characterCount() - 1, 2);
    QWindow* window = exams.windowHandle();
    qApp->installEventFilter(&carried);
    QTest::mousePress(window, Qt::LeftButton, {}, onPhoto);
    QTest::mouseMove(window, onPhoto + QPoint(40, 30));
    QTest::mouseRelease(window, Qt::LeftButton, {}, onPhoto + QPoint(40, 30));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    qApp->removeEventFilter(&carried);
    ASSERT_TRUE(carried.bytes) << "the drag started";

    QDragEnterEvent enter(atEnd, Qt::CopyAction | Qt::MoveAction, carried.bytes.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &enter);
    QDragMoveEvent move(atEnd, Qt::CopyAction | Qt::MoveAction, carried.bytes.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &move);
    QDropEvent drop(atEnd, Qt::CopyAction | Qt::MoveAction, carried.bytes.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_TRUE(ui.msgBoxes().isEmpty()) << ui.lastPrompt().toStdString();

    const QTextDocument* document = editor->document();
    EXPECT_EQ(document->toPlainText(), QString("Foto do ouvido:\n") + QChar::ObjectReplacementCharacter + "\nLegenda: otite leve"
                                           + QChar::ObjectReplacementCharacter);
    const QList<Found> pictures = objectsOf(document, QTextFormat::ImageObject);
    ASSERT_EQ(pictures.size(), 2);
    for (const Found& p : pictures) {
        EXPECT_EQ(p.format.property(kRtfBlipBytes).toByteArray(), photo);
        EXPECT_EQ(QSizeF(p.format.toImageFormat().width(), p.format.toImageFormat().height()), QSizeF(320, 240));
    }
    EXPECT_NE(pictures[0].format.toImageFormat().name(), pictures[1].format.toImageFormat().name());
    ui.answerMsgBox(vbNo);
}

// The photos of an exam cut (or copied) and pasted in the same program come back whole from what
// the program holds, whatever the temporary folder: here a file system of 8 MB, full.
TEST_F(ClinicClipboardTest, PhotosCutOrCopiedPasteBackWholeWithTheTemporaryFolderFull)
{
    FullFolder small({}, 8 * 1024 * 1024);
    if (!small.mounted())
        GTEST_SKIP() << small.skipReason().toStdString();
    ASSERT_TRUE(small.fill());
    const TemporaryFolderSetting temporary(small.path());
    cutAndCopyThePhotosBack(3, small.path());
}

// The same with the folder a selection would pass to another program through not the user's own (a
// link; one open to all that another local user made first), and with a temporary folder that does
// not exist, where no folder is made at the file system's root either. One phone photo makes a
// selection that goes to another program through that folder.
TEST_F(ClinicClipboardTest, PhotosCutOrCopiedPasteBackWholeWhateverTheTemporaryFolder)
{
    const QString atRoot = handOverFolderIn(QString());
    QDir(atRoot).removeRecursively(); // left by a run that made it there
    const struct {
        const char* what;
        std::function<QString(const QString& root)> temporary; // made under `root`
    } folders[] = {
        {"the hand-over folder a link", [](const QString& root) {
             EXPECT_TRUE(QDir(root).mkdir("elsewhere", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
             EXPECT_TRUE(QFile::link(root + "/elsewhere", handOverFolderIn(root)));
             return root;
         }},
        {"the hand-over folder another user's, open to all", [](const QString& root) {
             const QByteArray folder = QFile::encodeName(handOverFolderIn(root));
             EXPECT_EQ(mkdir(folder.constData(), 0777), 0);
             EXPECT_EQ(chmod(folder.constData(), 0777), 0);
             if (getuid() == 0) {
                 EXPECT_EQ(chown(folder.constData(), 65534, 65534), 0);
             }
             return root;
         }},
        {"a temporary folder that does not exist", [](const QString& root) { return root + "/nao-existe"; }},
    };
    for (const auto& f : folders) {
        SCOPED_TRACE(f.what);
        QTemporaryDir root;
        const TemporaryFolderSetting temporary(f.temporary(root.path()));
        cutAndCopyThePhotosBack(1, root.path());
        EXPECT_FALSE(QFileInfo::exists(atRoot)) << "no folder at the file system's root";
        ui.clear();
    }
}

} // namespace

namespace {

// What another program may hand over as a clinic selection, as this program receives it: the bytes as
// they are, or a note naming a file of the user's folder. Whatever the note says, it is read only as
// a file the giver made there, of a size a document takes, and a note that names nothing of the kind
// is refused at once, never waited for.
TEST(SelectionHandOver, ANoteGivesTheFileItsGiverWroteAndNothingElse)
{
    QString why;
    const std::shared_ptr<HandedOverFile> file = HandedOverFile::reserve(&why);
    ASSERT_TRUE(file) << why.toStdString();
    const QByteArray rtf = "{\\rtf1\\ansi " + QByteArray(6'000'000, 'x') + "}";
    file->writeSoon([&rtf] { return rtf; });
    EXPECT_EQ(receivedSelection(file->note(), kRtfMaxBytes, &why), rtf) << "asked by its own program: written while it waits";
    EXPECT_EQ(receivedSelection(file->note(), rtf.size() - 1, &why), QByteArray()) << "larger than a document takes";

    const QString folder = QDir::tempPath() + QString("/faunora-selections-%1/").arg(getuid());
    QFile(folder + "999999999-00000000000000aa.rtf.part").open(QIODevice::WriteOnly); // its giver has ended
    const struct {
        const char* what;
        QByteArray payload;
        QString told;
    } refused[] = {
        {"nothing", QByteArray(), "não chegou do programa de onde veio"},
        {"the giver could not", "FAUNORA-SELECTION-REFUSED 1\ndisco cheio", "é grande demais para passar de um programa a outro: disco cheio"},
        {"a path for a name", "FAUNORA-SELECTION-FILE 2\n../../etc/passwd\n", "não chegou como o programa de onde veio o deixou"},
        {"a name never given", "FAUNORA-SELECTION-FILE 2\n" + QByteArray::number(getpid()) + "-0123456789abcdef.rtf\n",
         "o programa de onde veio não o entregou"},
        {"a giver that ended", "FAUNORA-SELECTION-FILE 2\n999999999-00000000000000aa.rtf\n", "o programa de onde veio terminou antes de passá-lo"},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.what);
        QElapsedTimer took;
        took.start();
        why.clear();
        EXPECT_TRUE(receivedSelection(r.payload, kRtfMaxBytes, &why).isEmpty());
        EXPECT_EQ(why, r.told);
        EXPECT_LT(took.elapsed(), 2000);
    }
    QFile::remove(folder + "999999999-00000000000000aa.rtf.part");
    EXPECT_EQ(receivedSelection("{\\rtf1 texto}", kRtfMaxBytes, &why), "{\\rtf1 texto}") << "the selection itself";
}

} // namespace

namespace {

// A file that cannot be made or written is refused to the program that asks, with the reason: a
// temporary folder that does not exist (no folder made at the file system's root), a file system too
// small for the selection (what was written of it goes, and the reason takes its room), one already
// full (refused at once, the reason going with the refusal). Nothing of it stays once it goes.
TEST(SelectionHandOver, AFileThatCannotBeMadeIsRefusedWithTheReason)
{
    QString why;
    {
        QTemporaryDir root;
        const QString missing = root.filePath("nao-existe");
        const TemporaryFolderSetting temporary(missing);
        EXPECT_FALSE(HandedOverFile::reserve(&why));
        EXPECT_EQ(why.toStdString(), ("a pasta temporária " + missing + " não existe").toStdString());
        EXPECT_FALSE(QFileInfo::exists(handOverFolderIn(QString()))) << "no folder at the file system's root";
    }
    FullFolder small({}, 8 * 1024 * 1024);
    if (!small.mounted())
        GTEST_SKIP() << small.skipReason().toStdString();
    const TemporaryFolderSetting temporary(small.path());
    const QString folder = handOverFolderIn(small.path());
    const QString noRoom = "não há espaço na pasta " + folder + " para o arquivo de passagem";
    {
        const std::shared_ptr<HandedOverFile> file = HandedOverFile::reserve(&why);
        ASSERT_TRUE(file) << why.toStdString();
        const QByteArray rtf = "{\\rtf1\\ansi " + QByteArray(9'000'000, 'x') + "}";
        file->writeSoon([&rtf] { return rtf; });
        bool giverKeepsIt = false;
        EXPECT_EQ(receivedSelection(file->note(), kRtfMaxBytes, &why, &giverKeepsIt), QByteArray());
        EXPECT_EQ(why.toStdString(), ("o programa de onde veio não conseguiu passá-lo: " + noRoom).toStdString());
        EXPECT_TRUE(giverKeepsIt);
        EXPECT_TRUE(file->failed());
    }
    EXPECT_EQ(filesUnder(folder).join(' ').toStdString(), "") << "nothing left once it goes";
    ASSERT_TRUE(small.fill());
    EXPECT_FALSE(HandedOverFile::reserve(&why));
    EXPECT_EQ(why.toStdString(), noRoom.toStdString());
    EXPECT_EQ(filesUnder(folder).join(' ').toStdString(), "");
}

} // namespace
