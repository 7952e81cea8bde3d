// The pictures of the clinic's photo reports: phone photos taken through "Imagem", stored reports of
// many photos, pictures in any order and costly picture files, shown within their bounds (those that
// declare much decode work with little data: test_clinic_declared_work.cpp).
#include "ClinicDocumentsFixture.h"

using namespace faunora;
using namespace faunora::test;

namespace {

class ClinicDocumentPictures : public ClinicDocumentsTest {};

} // namespace

// The photo report takes what staff put in through "NOVO" and "Imagem": fifty photos of a phone's
// 12 MP (one real photo's file of 3 to 5 MB, chosen fifty times: the sixth and ninth among them, which a
// document once refused), nine screenshots and a camera's photo of 8000 x 6000, every one a picture of
// the report, drawn where the report draws it. Saved and opened again from the list, as staff do, they
// show the same with their bytes as the files gave them, and taking, saving and opening cost a few
// times the report's size at most: the pictures' data once, and what is drawn of them.
TEST_F(ClinicDocumentPictures, AReportTakesFiftyPhonePhotosAndShowsEveryOne)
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

// A stored report of eight phone photos opens with all eight shown, none told as left out.
TEST_F(ClinicDocumentPictures, AStoredReportOfEightPhotosShowsEight)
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

// What a stored report shows does not depend on where its pictures stand: a flat camera page coded
// with 16 scans a component, the same page again and a phone's photo all show, the photo first or
// last; and of sixteen one-bit PNGs of 8192 x 8191 and a phone's photo, one more PNG than the
// document's bound holds, the photo and fifteen PNGs show and the last PNG is told, the photo first
// or last.
TEST_F(ClinicDocumentPictures, ThePicturesAReportShowsDoNotDependOnTheirOrder)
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
TEST_F(ClinicDocumentPictures, CostlyPictureFilesAreToldOrShownWithinTheBound)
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
