// A photo report of many small pictures that declare much decode work with little data opens at once
// and shows them within a bound held to the decodes it makes, turn after turn of the event loop.
#include "ClinicDocumentsFixture.h"

using namespace faunora;
using namespace faunora::test;

namespace {

class ClinicDeclaredWork : public ClinicDocumentsTest {};

} // namespace

// A stored report of two hundred small pictures, each declaring much decode work in about 8 kB and
// shown at 4 pixels, opens from the list and settles within seconds, no turn of the event loop holding
// the screen long: one-bit PNGs of 8192 x 8191 (the most pixels a picture may have: a plain page
// at 1,200 dpi), JPEGs just within the work rule of a picture, and JPEGs of empty scans past it, which
// are told as damaged. The document shows as many of its pictures as its bound holds, whatever their
// format, and tells the rest; pictures that declare little all show.
TEST_F(ClinicDeclaredWork, AReportOfManySmallPicturesThatDeclareMuchShowsWithinSeconds)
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
    // Times are the thread's own processor time, held to decodes of one of the document's pictures,
    // measured here on this build and machine: tests running beside this one slow a decode and the
    // rest alike. The opening decodes one picture at most; each picture shown is decoded once, in the
    // document at twice what it takes alone at most (a decode of every picture fails the bound by far);
    // a turn decodes what its allowance takes (a dozen of the pictures that declare least) and may pass
    // it by one picture. The slack is for reading, laying out and drawing.
    constexpr qint64 kOpenSlackMs = 2000, kShownSlackMs = 5000, kDecodesATurn = 20, kTurnSlackMs = 250;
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
        const qint64 decode = oneDecodeMs(d.bytes);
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
        const qint64 shownWithinMs = 2 * shownOf200 * decode + kShownSlackMs;
        for (int idle = 0; idle < 3 && clock.elapsed() < 2 * shownWithinMs;) {
            const int before = paints.count;
            const qint64 turnStart = threadMs();
            QApplication::processEvents();
            longest = std::max(longest, threadMs() - turnStart);
            idle = paints.count == before && paints.count > 0 ? idle + 1 : 0;
        }
        const qint64 shown = threadMs() - startedAt;
        std::printf("[ figures  ] 200 %s (processor time): one decoded in %.2f s, %d shown, opened in %.2f s, shown in %.2f s, "
                    "the longest turn %.2f s\n",
                    d.what, decode / 1000.0, shownOf200, opened / 1000.0, shown / 1000.0, longest / 1000.0);
        EXPECT_LE(shown, shownWithinMs) << "one picture decodes in " << decode << " ms";
        EXPECT_LE(opened, decode + kOpenSlackMs) << "one picture decodes in " << decode << " ms";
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
