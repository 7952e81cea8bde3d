#pragma once
// Shared rig of the label tests: the hand-over slots filled in one line, label pages read back from
// the PDF files of FAUNORA_PRINT_DIR (printer and page size), and the label windows registered.
#include "core/ProcessContext.h"
#include "labels/LabelPrinter.h"
#include "platform/Printing.h"
#include "platform/ScreenRegistry.h"
#include "labels/LabelCanvas.h"
#include "support/PdfPages.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSizeF>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

namespace faunora {
void registerScreens_core();
void registerScreens_labels();
}

namespace faunora::test {

// The label screens and windows, and the printer chooser they ask.
inline void registerLabelScreens()
{
    registerScreens_core();
    registerScreens_labels();
}

inline void setSlots(std::initializer_list<std::pair<int, QVariant>> values)
{
    for (const auto& [slot, value] : values)
        Parametro[slot] = value;
}

// One printed page: the printer it went to (from the file's name) and the page size in millimetres.
struct PrintedPage {
    QString printer;
    QSizeF sizeMm;
    QString file;
};

// Pages go to PDF files in a folder of the test's own; the printers are the ones the test installs.
class PrintedLabels {
public:
    PrintedLabels()
    {
        registerLabelScreens();
        qputenv("FAUNORA_PRINT_DIR", m_folder.path().toUtf8());
        resetLabelPaper();
    }
    ~PrintedLabels()
    {
        qunsetenv("FAUNORA_PRINT_DIR");
        setInstalledPrintersForTests(std::nullopt);
        resetLabelPaper();
    }

    // Pages in the order they were printed (files carry a running number after the time).
    QList<PrintedPage> pages() const
    {
        QList<PrintedPage> pages;
        QDir dir(m_folder.path());
        QFileInfoList files = dir.entryInfoList({"*.pdf"}, QDir::Files);
        std::sort(files.begin(), files.end(), [](const QFileInfo& a, const QFileInfo& b) {
            return a.fileName().section('_', -1) < b.fileName().section('_', -1);
        });
        static const QRegularExpression box(R"(/MediaBox \[0 0 ([0-9.]+) ([0-9.]+)\])");
        for (const QFileInfo& file : files) {
            QFile f(file.filePath());
            f.open(QIODevice::ReadOnly);
            const auto m = box.match(QString::fromLatin1(f.readAll()));
            const QString name = file.fileName();
            pages << PrintedPage{name.left(name.indexOf(QRegularExpression("_\\d{8}-"))),
                                 QSizeF(m.captured(1).toDouble() * 25.4 / 72, m.captured(2).toDouble() * 25.4 / 72),
                                 file.filePath()};
        }
        return pages;
    }
    QStringList printers() const
    {
        QStringList names;
        for (const PrintedPage& p : pages())
            names << p.printer;
        return names;
    }

private:
    QTemporaryDir m_folder;
};

// What a person would notice on a printed label: a line of text outside the page or over another
// (tests/support/PdfPages.h), or partly over a picture or a black box of the design (white text wholly
// inside a black box is that box's text).
inline QStringList labelPageFaults(const LabelCanvas& canvas, const QString& pdf)
{
    QStringList faults = pdfLayoutFaults(pdf);
    const QList<PdfPage> pages = readPdfPages(pdf);
    if (pages.isEmpty())
        return faults;
    for (const LabelElement& e : canvas.elements()) {
        if (!e.visible || (!e.panel.isEmpty() && !canvas.prints(e.panel)) ||
            (e.kind != ElementKind::Picture && e.kind != ElementKind::Rectangle))
            continue;
        const QRect twips = e.panel.isEmpty() ? e.place : e.place.translated(canvas.placeOnLabel(e.panel).topLeft());
        const QRectF box(twips.x() / 20.0, twips.y() / 20.0, twips.width() / 20.0, twips.height() / 20.0);
        for (const PdfLine& line : pages.first().lines)
            for (const PdfWord& word : line.words) {
                const QRectF letters = letterBox(word.box);
                if (letters.intersects(box) && (e.kind == ElementKind::Picture || !box.contains(letters)))
                    faults << QStringLiteral("\"%1\" partly over %2").arg(word.text, e.name);
            }
    }
    return faults;
}

// A page of the label's own size (105 x 28 mm, or 64.3 x 28 mm), not the printer's own.
inline bool isLabelPage(const PrintedPage& page, double widthMm = 105.0)
{
    return std::abs(page.sizeMm.width() - widthMm) < 0.2 && std::abs(page.sizeMm.height() - 28.05) < 0.2;
}

// Every screen shown is recorded with the hand-over as it stood (slots 0, 1, 5, 7 and 20). The printer
// chooser answers as set; label windows are recorded and not shown, unless `printForReal`.
class ShownScreens {
public:
    struct Shown {
        QString name;
        QVariant slot0, slot1, slot5, slot7, slot20;
    };

    explicit ShownScreens(bool printForReal = false)
    {
        setScreenShowHook([this, printForReal](QWidget* screen, bool) {
            const QString name = screen->objectName();
            if (name == QLatin1String("Impressora")) {
                Parametro[19] = chooserAnswer;
                Parametro[20] = chooserPrinter;
                return true;
            }
            shown << Shown{name, Parametro[0], Parametro[1], Parametro[5], Parametro[7], Parametro[20]};
            return !printForReal || !name.startsWith(QLatin1String("GONDOLAS_"));
        });
    }
    ~ShownScreens() { setScreenShowHook(nullptr); }

    QStringList names() const
    {
        QStringList n;
        for (const Shown& s : shown)
            n << s.name;
        return n;
    }

    QString chooserAnswer = QStringLiteral("OK");
    QString chooserPrinter = QStringLiteral("L5_GONDOLAS");
    QList<Shown> shown;
};

} // namespace faunora::test
