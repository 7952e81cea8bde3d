#pragma once
// The clinic's documents as staff reach them: REX's exam document and photo reports on a clinic of
// the test database, with the printer's files and the files staff choose in folders of their own.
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

namespace faunora::test {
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

} // namespace
} // namespace faunora::test
