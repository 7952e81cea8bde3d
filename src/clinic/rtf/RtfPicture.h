#pragma once
// The pictures of the clinic's documents (PNG, JPEG and device-independent bitmaps) as a document
// shows them. A document keeps each picture's data as read, for it to be written back; when the
// document is read a picture is only checked from its header against the rules of every picture
// (imaging/readers/PixelBudget.h: the cap, and no more pixels than its data can give; JpegHeader.h:
// no more decode work than its data earns). It is decoded where it is drawn, at the size drawn (never
// over its own size nor kRtfLongestKeptSide a side: JPEG at a smaller scale straight from its data,
// PNG averaged down as its rows are read), upright (a photo the camera held sideways is laid out and
// drawn as its orientation says, its data left as it is), and what is decoded stays in one cache for
// all documents, kRtfShownPicturesBytes at most, the picture drawn longest ago dropped first. So a
// document holds and shows as many photos as staff put in, and its pictures cost memory by what is
// drawn, not by how many it has.
//
// Decode work is counted in the work rule's unit, a block visit (JpegHeader.h): a JPEG's visits and
// its coded bytes, two a pixel for a picture decoded whole (PNG, bitmaps; about what a visit costs),
// and one for each pixel made at the size drawn. A document's pictures together keep the work rule of
// one picture of all their data (documentTakesPicture): the rule's allowance is the document's, not
// each picture's, so a document of many small pictures that each declare much shows in the time its
// bytes earn. On the screen, one turn of the event loop decodes kRtfDecodeWorkPerTurn at most (always
// one picture): a picture past that is drawn on the next turn, so that the box never holds up the
// screen, whatever the pictures' pixels. A print draws every picture as it paints: the paper holds
// every picture the screen shows.
#include "clinic/rtf/RtfBudget.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QSizeF>
#include <QString>

namespace faunora {

constexpr qint64 kRtfShownPicturesBytes = 192LL * 1024 * 1024;
// 0.2 to 0.35 s of decoding in a Release build (measured): a phone photo or two, or three flat camera
// photos, shown small.
constexpr qint64 kRtfDecodeWorkPerTurn = 8LL * 1024 * 1024;

// What a picture's data is, for data kept as it is: "png" or "jpeg"; empty for data in another format.
QByteArray pictureKindOf(const QByteArray& data);

// A picture's own size and the work of its decode, or why it is not shown ("tem 30000 x 30000
// pixels, mais que ...").
struct PictureCheck {
    QSize pixels;         // upright: a photo the camera held sideways as it is shown
    bool sideways = false; // its data lies on its side (EXIF orientation 5 to 8)
    qint64 work = 0;      // its decode at its own size, in block visits
    // The work past what its data earns at the work rule's rate (kJpegVisitsPerCodedByte a coded byte):
    // up to the rule's allowance for a JPEG that declares much in little data, less than nothing for
    // one whose data earns more than it costs, nothing for a picture of another format.
    qint64 workPastData = 0;
    QString refusal; // empty when it can be shown
};
// Checks a picture of that kind ("png", "jpeg", "dib") from its header, decoding nothing.
PictureCheck checkDocumentPicture(const QByteArray& kind, const QByteArray& data);
// Why a picture of that size is over the cap of one picture; empty when it is not.
QString overCapRefusal(const QSize& pixels);

// The pictures' work past their data that a document holds, taken picture by picture: together they
// keep within the work rule's allowance for one picture (kJpegVisitsAllowed).
class DocumentPictureWork {
public:
    // Takes a picture's work past its data; false (nothing taken) when the document has no room for it.
    bool take(qint64 workPastData);
    // Why a picture the document has no room for is not shown.
    static QString refusal();

private:
    qint64 m_pastData = 0;
};

// The picture decoded at no more than `size` (which is no larger than its own); null when its data
// turns out damaged.
QImage decodeDocumentPicture(const QByteArray& kind, const QByteArray& data, const QSize& size);

// The size a picture of `pixels` is decoded at to be drawn over `drawn` pixels of the device.
QSize keptSize(const QSize& pixels, const QSizeF& drawn);

// The picture named `name` (one name for each picture a document holds), of `work` its decode at its
// own size (PictureCheck::work), decoded at `size`: from the cache, or decoded now and charged to this
// turn with the pixels it makes. With `waiting` (the screen), a picture this turn has no room left
// for comes back null and `waiting` is set: it is drawn on the next turn; without it (a print), it is
// decoded now.
QImage drawnPicture(const QString& name, const QByteArray& kind, const QByteArray& data, qint64 work, const QSize& size,
                    bool* waiting = nullptr);

} // namespace faunora
