#pragma once
// Reads the clinic's rich-text documents (RTF, as the clinic files store them) into a text document:
// paragraphs and their alignment (a page, section or column break ends a paragraph too), bold,
// italic, underline, strike, raised and lowered text, capitals (\caps: shown so, kept as typed),
// font sizes, fonts (their names only, not the descriptions inside a font entry), colours and
// highlighting (\highlightN, \cbN), 8-bit text (\'hh and raw bytes) in the code page of its font's
// \fcharset (RtfCharacters.h; double-byte ones included), Unicode (\uN) text, the symbol words
// (\endash, \bullet, \ldblquote ...), table cells (a tab apart, a row a paragraph), fields (what they
// show, each run carrying the field's instruction; a link is an anchor to its address: RtfFields.h),
// pictures (PNG, JPEG, device-independent bitmaps) and embedded files. Pictures, objects, footnotes
// and fields that show nothing become placeholders that keep their group; hidden text (\v) is kept
// and not shown; headers and footers are skipped. A file of several documents one after the other
// reads them all. Every read is bounds-checked and charged to the document's budget (RtfBudget.h):
// damaged data (unbalanced braces, cut hex data, a binary length past the end), a document code page
// (\ansicpg) other than 1252, data after the last document or a part over its bound fails the whole
// read with its reason and leaves the document empty. Pictures are checked from their headers, not
// decoded (RtfPicture.h): one that cannot be shown (over the cap of one picture, its data unable to
// give it, or past the decode work the document's pictures may declare together, the costliest left
// out whatever their order) is kept as it was read, and told; a document holds as many pictures as its
// bounds let it. A photo the camera held sideways is laid out upright.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>

class QTextDocument;

namespace faunora {

// Replaces the document's content; false (with the reason in `error`) on damaged data or a document
// over its budget. `notices` gets one sentence for each picture left out.
bool readRtf(const QByteArray& rtf, QTextDocument* document, QString* error = nullptr, QStringList* notices = nullptr);
// A selection of a clinic document pasted into one whose pictures declare `heldPictureWork` together:
// read as a document is read, its pictures past the bound of a document's pictures (beside those held)
// left out as opening a document leaves them out, each kept as read and told by its number in what was
// pasted. So what was cut from a document always goes back where it was, as it was.
bool readPastedRtf(const QByteArray& rtf, QTextDocument* document, qint64 heldPictureWork, QString* error = nullptr,
                   QStringList* notices = nullptr);
// True when `rtf` reads within its budget, as readRtf would read it; false with the reason in `error`.
// Its pictures are not even checked: one that cannot be shown never fails a read.
bool rtfWithinBounds(const QByteArray& rtf, QString* error);

} // namespace faunora
