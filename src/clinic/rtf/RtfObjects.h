#pragma once
// What the clinic's documents hold besides text, as a text document carries it: pictures (image
// formats) and objects (embedded files, and the groups the editor cannot show), each keeping the RTF
// group it was read from so that an untouched one is written back byte for byte. A picture whose group
// is its data in lines of hex digits keeps only how the group lays them out, and makes the group again
// from its data: a document holds its pictures' data once, not again as the hex it was read from.
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QSizeF>
#include <QString>
#include <QTextFormat>

class QTextCursor;
class QTextDocument;
class QTextImageFormat;

namespace faunora {

struct PictureCheck;

// Object kinds of the clinic's rich text.
constexpr int kRtfEmbeddedFile = QTextFormat::UserObject + 1;
constexpr int kRtfKeptGroup = QTextFormat::UserObject + 2;
constexpr int kRtfHiddenText = QTextFormat::UserObject + 3; // hidden text (\v): kept, never shown

// Properties of the formats.
constexpr int kRtfRawGroup = QTextFormat::UserProperty + 1;   // QByteArray: the group as read
constexpr int kRtfFileName = QTextFormat::UserProperty + 2;   // QString
constexpr int kRtfFileBytes = QTextFormat::UserProperty + 3;  // QByteArray
constexpr int kRtfBlipBytes = QTextFormat::UserProperty + 4;  // QByteArray: PNG, JPEG or bitmap data as read
constexpr int kRtfBlipKind = QTextFormat::UserProperty + 5;   // QString: "png", "jpeg" or "dib"
constexpr int kRtfRawSize = QTextFormat::UserProperty + 6;    // QSizeF: the picture's size as read
constexpr int kRtfHiddenCharacters = QTextFormat::UserProperty + 7; // QString: the hidden text
constexpr int kRtfPixelSize = QTextFormat::UserProperty + 8;  // QSize: a picture's own size
constexpr int kRtfHexLayout = QTextFormat::UserProperty + 9;  // a picture's group as read, but its data
constexpr int kRtfBlipDigest = QTextFormat::UserProperty + 10; // QByteArray: the SHA-1 of kRtfBlipBytes
constexpr int kRtfDecodeWork = QTextFormat::UserProperty + 11; // qint64: PictureCheck::work
constexpr int kRtfDeclaredWork = QTextFormat::UserProperty + 12; // qint64: PictureCheck::declaredWork

// Lets the document draw the clinic's objects and pictures (call once per document, before showing it).
void registerRtfObjects(QTextDocument* document);

// Inserts an embedded file (shown as an icon with its name).
void insertEmbeddedFile(QTextCursor& cursor, const QString& name, const QByteArray& bytes, const QByteArray& rawGroup = {});
// Inserts a group the editor cannot show, as a placeholder that keeps it.
void insertKeptGroup(QTextCursor& cursor, const QByteArray& rawGroup);
// Inserts hidden text: it takes no room and shows nothing, and is written back hidden. `format` is
// the text's own (font, size and the like).
void insertHiddenText(QTextCursor& cursor, const QString& text, const QTextCharFormat& format);
// Inserts a picture as its check found it (its own size, upright, and its decode work) shown at
// `shownSize`; `blip` and `kind` keep its data as read (PNG, JPEG or bitmap), `rawGroup` the group as
// read. It is decoded where it is drawn.
void insertPicture(QTextCursor& cursor, const QSizeF& shownSize, const PictureCheck& picture, const QByteArray& blip,
                   const QString& kind, QByteArrayView rawGroup = {});
// The declared work of each picture of the document, in its order (a picture repeated in one run of
// the text counts once for each time).
QList<qint64> pictureWorkOf(const QTextDocument* document);
// The declared work of the pictures the document shows, together.
qint64 declaredPictureWork(const QTextDocument* document);
// The first of pictures of `incoming` declared work (1 for its first) that the document has no room
// for under the bound of its pictures' declared work (DocumentPictureWork), taken after those it holds
// as pictures put in are; 0 when it takes every one.
int pictureOverDocumentWork(const QTextDocument* document, const QList<qint64>& incoming);
// Puts a group the editor keeps as read in place of the picture at `position`: a picture the
// document's bound leaves out once all its pictures are read.
void leavePictureOut(QTextDocument* document, int position, const QByteArray& rawGroup);
// How a picture's data goes into what is made of a document: as the hex digits written, or as the
// digest of the data in their place (for a digest of the document, RtfWriter.h).
enum class PictureData { Hex, Digest };
// Appends the group a picture was read from, as it was read; false (nothing appended) for a picture
// not read from a document.
bool appendPictureAsRead(QByteArray& out, const QTextImageFormat& format, PictureData data = PictureData::Hex);
// The digest of a picture's data, taken once when the picture was read or put in.
QByteArray pictureDigest(const QTextImageFormat& format);
// A picture of the document as it is drawn at its shown size on the screen.
QImage pictureOf(const QTextDocument* document, const QTextImageFormat& format);
// A picture's own size.
QSize picturePixels(const QTextDocument* document, const QTextImageFormat& format);

// The size an embedded file's icon takes.
QSizeF embeddedFileIconSize();

} // namespace faunora
