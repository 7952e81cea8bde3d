/*
 * Counts the parts of a document against fixed bounds and ends the reading by throwing RtfError
 * with a message for the user. Each counter goes up before it is compared, so a document exactly
 * at a bound passes. Text and runs count twice, for the document and for the current paragraph.
 * Nothing resets the document's totals, so each document needs a budget of its own.
 */
#include "clinic/rtf/RtfBudget.h"

#include "platform/VbFormat.h"

#include <cmath>

namespace faunora {

namespace {

QString count(qint64 value) { return FormatNumberBR(double(value), 0); }

[[noreturn]] void overMost(const QString& what, qint64 most)
{
    throw RtfError(QStringLiteral("o documento tem mais de %1 %2, o máximo que esta tela mostra").arg(count(most), what));
}

[[noreturn]] void paragraphOverMost(qint64 paragraph, const QString& what, qint64 most)
{
    throw RtfError(QStringLiteral("o parágrafo %1 do documento tem mais de %2 %3, o máximo que esta tela mostra num parágrafo")
                       .arg(count(paragraph), count(most), what));
}

const QString kRuns = QStringLiteral("trechos de formatação, imagens e objetos");

} // namespace

void RtfBudget::chargeBytes(qint64 bytes)
{
    // One byte over 640 MiB gives 6400.00001 tenths, rounded up to 6401 and told as 640.1.
    constexpr qint64 kMiB = 1024 * 1024;
    // The size told is rounded up: a document just over the bound never looks as large as it.
    if (bytes > kRtfMaxBytes)
        throw RtfError(QStringLiteral("o documento tem %1 MB, mais que os %2 MB que esta tela lê")
                           .arg(FormatNumberBR(std::ceil(double(bytes) * 10 / kMiB) / 10, 1), count(kRtfMaxBytes / kMiB)));
}

void RtfBudget::chargeControl()
{
    if (++m_controls > kRtfMaxControls)
        overMost(QStringLiteral("palavras de controle e grupos"), kRtfMaxControls);
}

// The caller passes the current depth, which falls again as groups close, so no counter is kept.
void RtfBudget::chargeDepth(qint64 depth) const
{
    if (depth > kRtfMaxDepth)
        throw RtfError(QStringLiteral("o documento tem grupos dentro de grupos em mais de %1 níveis").arg(count(kRtfMaxDepth)));
}

void RtfBudget::chargeCharacters(qint64 characters)
{
    m_characters += characters;
    m_paragraphCharacters += characters;
    // The document's bound is tested first: a charge that passes both reports the document's.
    if (m_characters > kRtfMaxCharacters)
        overMost(QStringLiteral("caracteres de texto"), kRtfMaxCharacters);
    if (m_paragraphCharacters > kRtfMaxParagraphCharacters)
        paragraphOverMost(m_paragraphs, QStringLiteral("caracteres"), kRtfMaxParagraphCharacters);
}

void RtfBudget::chargeRun()
{
    if (++m_runs > kRtfMaxRuns)
        overMost(kRuns, kRtfMaxRuns);
    if (++m_paragraphRuns > kRtfMaxParagraphRuns)
        paragraphOverMost(m_paragraphs, kRuns, kRtfMaxParagraphRuns);
}

void RtfBudget::chargeParagraph()
{
    // The count starts at 1, the paragraph being filled, so the 100,000th call throws.
    if (++m_paragraphs > kRtfMaxParagraphs)
        overMost(QStringLiteral("parágrafos"), kRtfMaxParagraphs);
    // Without this restart, two paragraphs of 1,500 runs would pass the bound of 2,000 together.
    m_paragraphCharacters = 0;
    m_paragraphRuns = 0;
}

void RtfBudget::chargeTableEntry()
{
    if (++m_tableEntries > kRtfMaxTableEntries)
        overMost(QStringLiteral("fontes e cores nas suas tabelas"), kRtfMaxTableEntries);
}

} // namespace faunora
