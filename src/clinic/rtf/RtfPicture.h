#pragma once
// The pictures of the clinic's documents (PNG, JPEG and device-independent bitmaps) as a document
// shows them. A document keeps each picture's data as read, for it to be written back; when the
// document is read a picture is only checked from its header against the pixel rule of every picture
// (imaging/readers/PixelBudget.h: the cap, and no more pixels than its data can give). It is decoded
// where it is drawn, at the size drawn (never over its own size nor kRtfLongestKeptSide a side: JPEG
// at a smaller scale straight from its data, PNG averaged down as its rows are read), and what is
// decoded stays in one cache for all documents, kRtfShownPicturesBytes at most, the picture drawn
// longest ago dropped first. So a document holds and shows as many photos as staff put in, and its
// pictures cost memory by what is drawn, not by how many it has. On the screen, one turn of the event
// loop decodes pictures of at most kRtfPixelsDecodedPerTurn pixels (always one): a picture past that is
// drawn on the next turn, so that a document of many large pictures shown small never holds the screen
// up. A print draws every picture as it paints: the paper holds every picture the screen shows.
#include "clinic/rtf/RtfBudget.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QSizeF>
#include <QString>

namespace faunora {

constexpr qint64 kRtfShownPicturesBytes = 192LL * 1024 * 1024;
constexpr qint64 kRtfPixelsDecodedPerTurn = 128LL * 1024 * 1024;

// What a picture's data is, for data kept as it is: "png" or "jpeg"; empty for data in another format.
QByteArray pictureKindOf(const QByteArray& data);

// A picture's own size, or why it is not shown ("tem 30000 x 30000 pixels, mais que ...").
struct PictureCheck {
    QSize pixels;
    QString refusal; // empty when it can be shown
};
// Checks a picture of that kind ("png", "jpeg", "dib") from its header, decoding nothing.
PictureCheck checkDocumentPicture(const QByteArray& kind, const QByteArray& data);
// Why a picture of that size is over the cap of one picture; empty when it is not.
QString overCapRefusal(const QSize& pixels);

// The picture decoded at no more than `size` (which is no larger than its own); null when its data
// turns out damaged.
QImage decodeDocumentPicture(const QByteArray& kind, const QByteArray& data, const QSize& size);

// The size a picture of `pixels` is decoded at to be drawn over `drawn` pixels of the device.
QSize keptSize(const QSize& pixels, const QSizeF& drawn);

// The picture named `name` (one name for each picture a document holds), of `pixels` its own size,
// decoded at `size`: from the cache, or decoded now, and charged to this turn. With `waiting` (the
// screen), a picture this turn has no room left for comes back null and `waiting` is set: it is drawn
// on the next turn; without it (a print), it is decoded now.
QImage drawnPicture(const QString& name, const QByteArray& kind, const QByteArray& data, const QSize& pixels,
                    const QSize& size, bool* waiting = nullptr);

} // namespace faunora
