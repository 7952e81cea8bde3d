#pragma once
// The pictures of the clinic's documents (PNG, JPEG and device-independent bitmaps) as a document
// shows them. Each is held to the pixel rule of every picture (imaging/readers/PixelBudget.h: the
// cap, and no more pixels than its data can give), checked from its header before any pixel memory
// is taken, and the pictures of one document share one budget (PictureBudget, RtfBudget.h) charged
// before a picture is decoded. A picture is kept in memory only as large as the document shows it
// (twice its shown size at most, for a sharper print and screens of more dots): its own data stays as
// read, for the document to be written back.
#include "clinic/rtf/RtfBudget.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <functional>

class QTextDocument;

namespace faunora {

// What a picture's data is: "png", "jpeg" or "dib" (a bitmap without its file header); empty for data
// in another format.
QByteArray pictureKindOf(const QByteArray& data);

struct DocumentPicture {
    QImage image;   // as shown: no larger than its shown size allows
    QSize pixels;   // its own size
    QSizeF shown;   // the size the document shows it at
    QString refusal; // why it is not shown ("passa do limite ..."); empty when it is
};

// Reads a picture of that kind ("png", "jpeg", "dib"), shown at the size `shownSize` gives for its
// own size, charging `budget` before its pixels are decoded. A picture over the cap or over what is
// left, or whose data is damaged, comes back with a refusal and no image.
DocumentPicture readDocumentPicture(const QByteArray& kind, const QByteArray& data,
                                    const std::function<QSizeF(const QSize&)>& shownSize, PictureBudget& budget);

// Why a picture of `pixels` shown at `shown` cannot join pictures that have `budget` left (over the cap
// of one picture, or over what is left); empty when it can, and then it is charged.
QString chargePicture(const QSize& pixels, const QSizeF& shown, PictureBudget& budget);

// What the pictures a document shows leave of its budget.
PictureBudget pictureBudgetLeft(const QTextDocument* document);

// The size a picture of `pixels` is kept at when shown at `shown`.
QSize keptSize(const QSize& pixels, const QSizeF& shown);

} // namespace faunora
