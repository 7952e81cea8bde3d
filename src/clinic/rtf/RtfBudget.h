#pragma once
// What reading one clinic document may cost. The reader charges every part of the document as it
// reads it, before it builds anything from it: its bytes, its control words, symbols and group marks
// (and how deep its groups go), its characters of text, its runs (text in one format, a picture, an
// object), its paragraphs and the entries of its font and colour tables. A document over any bound is
// refused whole with the reason; a picture the rules of a picture refuse, or past the decode work the
// document's pictures may declare together, is left out alone (RtfPicture.h).
//
// The bounds of what one paragraph carries are the box's: Qt lays out a paragraph in time that grows
// with the square of its runs and of its longest word, so a paragraph of 40,000 runs that reads in
// a moment would take a minute to show. Within these bounds any document shows within seconds.
#include <QString>
#include <QtGlobal>
#include <stdexcept>

namespace faunora {

// A photo report holds what staff put in: fifty phone photos of 12 MP (JPEG of up to 5 MB, twice that
// as hex digits) take about 480 MiB; the bound leaves room for their screenshots and a quarter more, and
// keeps a document within the 1,000,000,000 bytes SQLite stores in one value. A picture's hex digits
// are bytes of the document, not control words or characters: no other bound counts them.
constexpr qint64 kRtfMaxBytes = 640LL * 1024 * 1024;
constexpr qint64 kRtfMaxControls = 2'000'000; // control words, symbols and group marks
constexpr qint64 kRtfMaxDepth = 256;          // groups inside groups
constexpr qint64 kRtfMaxCharacters = 1'000'000;
constexpr qint64 kRtfMaxParagraphCharacters = 65'536;
constexpr qint64 kRtfMaxRuns = 200'000;
constexpr qint64 kRtfMaxParagraphRuns = 2'000;
constexpr qint64 kRtfMaxParagraphs = 100'000;
constexpr qint64 kRtfMaxTableEntries = 10'000; // fonts and colours
// Pictures are not counted for a document: each keeps its data as read, and is decoded only when it is
// drawn, at the size it is drawn and never over kRtfLongestKeptSide a side (RtfPicture.h), so that
// what the pictures hold in memory is bounded by what is shown, not by how many a document has; what
// they may declare to decode together is bounded (DocumentPictureWork).
constexpr int kRtfLongestKeptSide = 2048;

// Why a document is not read: damaged data, or a part over its bound.
struct RtfError : std::runtime_error {
    using std::runtime_error::runtime_error;
    explicit RtfError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

class RtfBudget {
public:
    // Each throws RtfError once its part passes the bound.
    static void chargeBytes(qint64 bytes);
    void chargeControl();
    void chargeDepth(qint64 depth) const;
    void chargeCharacters(qint64 count);
    void chargeRun();
    void chargeParagraph();
    void chargeTableEntry();

private:
    qint64 m_controls = 0;
    qint64 m_characters = 0;
    qint64 m_runs = 0;
    qint64 m_paragraphs = 1;
    qint64 m_paragraphCharacters = 0;
    qint64 m_paragraphRuns = 0;
    qint64 m_tableEntries = 0;
};

} // namespace faunora
