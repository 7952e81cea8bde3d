/*
 * Chooses which printers the program sees and turns what is drawn on one painter into a PDF file
 * or a printer's job. An injected printer list wins over a configured one, and that over the
 * system's. Constructing a PrintJob opens nothing: painter(), device(), newPage() and finish()
 * start it on first need, and start() picks the output from printDirectory(). finish() must end
 * the painter before the PDF takes its name, and throws if either step fails. The injected list
 * and the current printer are shared by the whole process without a lock.
 */
#include "platform/Printing.h"

#include "platform/FileWrite.h"
#include "platform/Settings.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <atomic>
#include <stdexcept>

namespace faunora {

namespace {

// nullopt means nothing was injected; an empty list is an injected answer too, a machine with no
// printers.
std::optional<QStringList>& injectedPrinters()
{
    static std::optional<QStringList> printers;
    return printers;
}

QString& currentPrinter()
{
    static QString name;
    return name;
}

// Shared by all jobs of the process, so two jobs started in the same millisecond still get
// different numbers.
std::atomic<int> g_jobCounter{0};

// Printer names may hold any character; the file name keeps letters, digits, "-", "_" and ".".
QString fileSafe(const QString& name)
{
    QString safe = name;
    // "Caixa 1/2" becomes "Caixa_1_2". A "%" goes too, so the later arg() calls in newPdfPath
    // cannot take part of the name for a place marker.
    safe.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9._-]")), QStringLiteral("_"));
    // ".x" becomes "impressora.x", which keeps the file from being hidden on Unix.
    if (safe.isEmpty() || safe.startsWith(QLatin1Char('.')))
        safe.prepend(QStringLiteral("impressora"));
    return safe;
}

// For printer "Caixa 1" and two copies the name is "Caixa_1_", the time stamp, then
// "_0001_2copias.pdf"; a single copy has no last part. The name is free only at the time of the
// check, so finish() deals with one taken later.
QString newPdfPath(const QString& folder, const QString& printer, int copies)
{
    const QDir dir(folder);
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    const QString copiesPart = copies > 1 ? QStringLiteral("_%1copias").arg(copies) : QString();
    for (;;) {
        const QString name = QStringLiteral("%1_%2_%3%4.pdf")
                                 .arg(fileSafe(printer), stamp)
                                 .arg(++g_jobCounter, 4, 10, QLatin1Char('0'))
                                 .arg(copiesPart);
        // The stamp stays the same over the rounds; the counter alone makes the next candidate
        // differ.
        if (!dir.exists(name))
            return dir.filePath(name);
    }
}

// FAUNORA_PRINTERS names stand-in printers (";" between names) for machines without the store's
// printers, such as a demo printing to PDF files.
std::optional<QStringList> configuredPrinters()
{
    const QString names = setting(QStringLiteral("PRINTERS"));
    if (names.trimmed().isEmpty())
        return std::nullopt;
    // " A ; ;B" gives A and B. A lone ";" gives an empty list, which still replaces the system's
    // printers.
    QStringList printers;
    for (const QString& name : names.split(QLatin1Char(';')))
        if (!name.trimmed().isEmpty())
            printers << name.trimmed();
    return printers;
}

std::optional<QStringList> standInPrinters()
{
    if (injectedPrinters())
        return injectedPrinters();
    return configuredPrinters();
}

} // namespace

QStringList installedPrinters()
{
    if (const std::optional<QStringList> printers = standInPrinters())
        return *printers;
    return QPrinterInfo::availablePrinterNames();
}

QString defaultPrinterName()
{
    // value(0) gives an empty name for an empty list instead of reading past its end.
    if (const std::optional<QStringList> printers = standInPrinters())
        return printers->value(0);
    return QPrinterInfo::defaultPrinterName();
}

void setInstalledPrintersForTests(const std::optional<QStringList>& printers)
{
    injectedPrinters() = printers;
    // A printer chosen from the previous list may not be in the new one, so the choice falls back
    // to the default.
    currentPrinter().clear();
}

QString currentPrinterName()
{
    // The default is looked up again on each call until a name is set; setting an empty name
    // returns to it.
    return currentPrinter().isEmpty() ? defaultPrinterName() : currentPrinter();
}

void setCurrentPrinterName(const QString& name) { currentPrinter() = name; }

QString printDirectory() { return setting(QStringLiteral("PRINT_DIR")); }

PrintJob::PrintJob(const QString& printerName, int copies) : PrintJob(printerName, PrintJobOptions{copies}) {}

// The name is settled here, so changing the current printer later does not redirect a job already
// constructed.
PrintJob::PrintJob(const QString& printerName, const PrintJobOptions& options)
    : m_printerName(printerName.isEmpty() ? currentPrinterName() : printerName), m_options(options)
{
    if (m_options.copies < 1)
        m_options.copies = 1;
}

PrintJob::~PrintJob()
{
    // A job left unfinished (its printing failed) ends here; its PDF, never committed, goes with it.
    if (m_painter && !m_finished)
        m_painter->end();
}

void PrintJob::start()
{
    const QPageLayout layout(m_options.pageSize, m_options.orientation, m_options.marginsMm, QPageLayout::Millimeter);
    const QString folder = printDirectory();
    if (!folder.isEmpty()) {
        QDir().mkpath(folder);
        // The copy count goes into the PDF's name; the pages are written once, whereas a real
        // printer gets the count below.
        m_outputFile = newPdfPath(folder, m_printerName, m_options.copies);
        // The PDF is written aside and takes its name only once the whole print is in it.
        m_pdfFile = std::make_unique<FileBeingWritten>(m_outputFile);
        QString cause;
        if (!m_pdfFile->create(&cause))
            throw std::runtime_error(QStringLiteral("Não foi possível imprimir em %1: %2").arg(m_outputFile, cause).toStdString());
        auto pdf = std::make_unique<QPdfWriter>(m_pdfFile.get());
        pdf->setTitle(m_options.documentName);
        pdf->setCreator(QStringLiteral("Faunora - %1").arg(m_printerName));
        pdf->setPageLayout(layout);
        m_device = std::move(pdf);
    } else {
        // The lookup is by name, so a printer removed since it was chosen is reported here, before
        // anything is drawn.
        const QPrinterInfo info = QPrinterInfo::printerInfo(m_printerName);
        if (info.isNull())
            throw std::runtime_error(
                QStringLiteral("Impressora não encontrada: %1").arg(m_printerName).toStdString());
        auto printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
        printer->setDocName(m_options.documentName);
        printer->setCopyCount(m_options.copies);
        printer->setPageLayout(layout);
        m_device = std::move(printer);
    }
    m_painter = std::make_unique<QPainter>();
    if (!m_painter->begin(m_device.get()))
        throw std::runtime_error(
            QStringLiteral("Não foi possível imprimir em %1.").arg(m_outputFile.isEmpty() ? m_printerName : m_outputFile)
                .toStdString());
}

QPainter& PrintJob::painter()
{
    if (!m_painter)
        start();
    return *m_painter;
}

QPagedPaintDevice& PrintJob::device()
{
    if (!m_painter)
        start();
    return *m_device;
}

bool PrintJob::newPage()
{
    // Starting a job already opens its first page, so calling this on a fresh job leaves that page
    // blank.
    painter();
    return m_device->newPage();
}

QString PrintJob::finish()
{
    if (m_finished)
        return m_outputFile;
    // A job on which nothing was drawn is started here and still gives a blank page.
    painter();
    // Set before end(), so that the destructor does not end the painter a second time when a step
    // below throws.
    m_finished = true;
    const bool ended = m_painter->end();
    // start() sets m_pdfFile just when it makes a PDF writer; without it m_device is a QPrinter,
    // which the cast in the other branch relies on.
    if (m_pdfFile) {
        QString cause;
        // The PDF writer goes on past a write that failed: the file tells whether every byte went
        // down, and why not, also when the writer did not end.
        if (!ended)
            m_pdfFile->flush(&cause);
        // Another program may have printed under the same name meanwhile (the same moment, the same
        // printer): a print never takes another's file, it takes the next name.
        const QString folder = QFileInfo(m_outputFile).absolutePath();
        // The commit is tried only if the painter ended well. Each name the lambda offers is in
        // the same folder and carries a new counter value.
        const bool written = ended && m_pdfFile->commitUnderFreeName(&cause, [&] {
            return newPdfPath(folder, m_printerName, m_options.copies);
        });
        if (!written)
            throw std::runtime_error(QStringLiteral("A impressão não foi gravada em %1: %2")
                                         .arg(m_outputFile, cause.isEmpty() ? QStringLiteral("falha ao gravar o arquivo") : cause)
                                         .toStdString());
        m_outputFile = m_pdfFile->target();
    } else if (!ended || static_cast<QPrinter*>(m_device.get())->printerState() == QPrinter::Error) {
        throw std::runtime_error(QStringLiteral("A impressão não foi concluída na impressora %1.").arg(m_printerName).toStdString());
    }
    return m_outputFile;
}

} // namespace faunora
