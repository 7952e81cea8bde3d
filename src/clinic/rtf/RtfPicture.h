#pragma once
// The pictures of the clinic's documents (PNG, JPEG and device-independent bitmaps) as a document
// shows them. A document keeps each picture's data as read, for it to be written back; when the
// document is read a picture is only checked from its header against the rules of every picture
// (imaging/readers/PixelBudget.h: the cap, and no more pixels than its data can give; JpegHeader.h:
// no more decode work than a picture of its pixels takes). It is decoded where it is drawn, at the size drawn (never
// over its own size nor kRtfLongestKeptSide a side: JPEG at a smaller scale straight from its data,
// PNG averaged down as its rows are read), upright (a photo the camera held sideways is laid out and
// drawn as its orientation says, its data left as it is), and what is decoded stays in one cache for
// all documents, kRtfShownPicturesBytes at most, the picture drawn longest ago dropped first. So a
// document holds and shows as many photos as staff put in, and its pictures cost memory by what is
// drawn, not by how many it has.
//
// Decode work is counted in the work rule's unit, a block visit (imaging/readers/DecodeWork.h), from
// each picture's header: what its pixels and structure declare, whatever its format, and what its
// coded bytes take, and one more for each pixel made at the size drawn. A document's pictures together
// declare at most kRtfDocumentPictureWork: past it, the costliest are left out, whatever their order
// in the document (DocumentPictureWork), so that a document of many small pictures that each declare
// much settles within seconds; its coded bytes cost what reading the document costs. On the screen,
// one turn of the event loop decodes kRtfDecodeWorkPerTurn at most (always one picture): a picture
// past that is drawn on the next turn, so that the box never holds up the screen, whatever the
// pictures' pixels. A print draws every picture as it paints: the paper holds every picture the
// screen shows.
#include "clinic/rtf/RtfBudget.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QPair>
#include <QSize>
#include <QSizeF>
#include <QString>

namespace faunora {

constexpr qint64 kRtfShownPicturesBytes = 192LL * 1024 * 1024;
// About 40 ms of decoding in an optimised build (bench_imaging_picture_work): a phone's photo, or a
// dozen small pictures, shown small.
constexpr qint64 kRtfDecodeWorkPerTurn = 8LL * 1024 * 1024;
// About five seconds of decoding: what the largest document of phone photos declares, sixteen
// pictures of the most pixels a picture may declare, a handful of 8192 x 8191 PNGs.
constexpr qint64 kRtfDocumentPictureWork = 1LL << 30;

// What a picture's data is, for data kept as it is: "png" or "jpeg"; empty for data in another format.
QByteArray pictureKindOf(const QByteArray& data);

// A picture's own size and the work of its decode, or why it is not shown ("tem 30000 x 30000
// pixels, mais que ...").
struct PictureCheck {
    QSize pixels;         // upright: a photo the camera held sideways as it is shown
    bool sideways = false; // its data lies on its side (EXIF orientation 5 to 8)
    qint64 work = 0;         // its decode at its own size, in block visits
    qint64 declaredWork = 0; // of that, what its header declares (DecodeWork.h): what a document's bound counts
    QString refusal; // empty when it can be shown
};
// Checks a picture of that kind ("png", "jpeg", "dib") from its header, decoding nothing.
PictureCheck checkDocumentPicture(const QByteArray& kind, const QByteArray& data);
// Why a picture of that size is over the cap of one picture; empty when it is not.
QString overCapRefusal(const QSize& pixels);

// The pictures a document holds, in its order, and which of them are left out for the others to keep
// kRtfDocumentPictureWork together: the costliest first, so that what is shown does not depend on
// where each picture stands.
class DocumentPictureWork {
public:
    // `held`: the declared work of the pictures the document shows already, which stay (a paste's).
    explicit DocumentPictureWork(qint64 held = 0) : m_held(held) {}
    // A picture of the document: its number among them and its declared work.
    void add(int number, qint64 declaredWork);
    // The numbers of the pictures left out, in the document's order.
    QList<int> leftOut() const;
    // Whether pictures of `held` declared work together take one more of `declaredWork`.
    static bool takes(qint64 held, qint64 declaredWork);
    // Why a picture the document has no room for is not shown.
    static QString refusal();

private:
    qint64 m_held;
    QList<QPair<qint64, int>> m_pictures; // declared work, number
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
