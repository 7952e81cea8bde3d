#pragma once
// The system's printers and print jobs. With FAUNORA_PRINT_DIR set, every job is written as a PDF
// file in that folder, named after the printer, instead of going to a printer (tests, headless runs).
//
//   PrintJob job(printerName, copies);
//   QPainter& p = job.painter();
//   p.drawText(...); job.newPage(); ...
//   job.finish();
#include <QPageLayout>
#include <QPageSize>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class QPainter;
class QPagedPaintDevice;

namespace faunora {

class FileBeingWritten;

// The installed printers, in the system's order; the list set for tests, or FAUNORA_PRINTERS
// (names separated by ";"), stands in for them.
QStringList installedPrinters();
// The system's default printer; empty when there is none.
QString defaultPrinterName();
// Tests: a printer list in place of the system's; nullopt restores the system's.
void setInstalledPrintersForTests(const std::optional<QStringList>& printers);

// The program's current printer: what the last printer choice made current, else the default one.
QString currentPrinterName();
void setCurrentPrinterName(const QString& name);

// The folder of FAUNORA_PRINT_DIR; empty when jobs go to real printers.
QString printDirectory();

struct PrintJobOptions {
    int copies = 1;
    QString documentName = QStringLiteral("Faunora");
    QPageSize pageSize = QPageSize(QPageSize::A4);
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF marginsMm = QMarginsF(10, 10, 10, 10);
};

class PrintJob {
public:
    // An empty printer name is the current printer.
    explicit PrintJob(const QString& printerName = QString(), int copies = 1);
    PrintJob(const QString& printerName, const PrintJobOptions& options);
    ~PrintJob(); // a job not finished is abandoned here: its PDF is not kept
    PrintJob(const PrintJob&) = delete;
    PrintJob& operator=(const PrintJob&) = delete;

    // The painter of the job; the job starts on the first call. Throws when the printer cannot be
    // opened (unknown printer, PDF file that cannot be written).
    QPainter& painter();
    QPagedPaintDevice& device();
    bool newPage();
    // Ends the job; returns the PDF file written (a name no other file held: it never replaces one),
    // or empty when the job went to a printer. Throws
    // std::runtime_error with the cause when the PDF could not be written whole (no file is left
    // then) or the printer refused the job. A job destroyed unfinished leaves no PDF.
    QString finish();

    const QString& printerName() const { return m_printerName; }
    // The PDF file of this job (known once the job started; once finished, the name it took: the next
    // one when another program printed under it meanwhile), empty for a real printer.
    const QString& outputFile() const { return m_outputFile; }

private:
    void start();

    QString m_printerName;
    PrintJobOptions m_options;
    QString m_outputFile;
    std::unique_ptr<FileBeingWritten> m_pdfFile; // outlives the writer that writes into it
    std::unique_ptr<QPagedPaintDevice> m_device;
    std::unique_ptr<QPainter> m_painter;
    bool m_finished = false;
};

} // namespace faunora
