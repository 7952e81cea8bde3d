#include "clinic/rtf/RtfObjects.h"

#include "clinic/rtf/RtfPicture.h"
#include "clinic/rtf/RtfWriter.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QCryptographicHash>
#include <QFontMetrics>
#include <QPaintEngine>
#include <QPainter>
#include <QStyle>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QTimer>
#include <QUrl>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <numeric>
#include <optional>

namespace faunora {

// How a picture's group as read lays out its data: what stands before and after its hex digits, how
// many digits make a line and what breaks the lines, in upper case or lower.
struct PictureHexLayout {
    QByteArray head, tail, lineBreak;
    qsizetype lineDigits = 0;
    bool upper = false;
    bool operator==(const PictureHexLayout&) const = default;
};

} // namespace faunora

Q_DECLARE_METATYPE(faunora::PictureHexLayout)

namespace faunora {

namespace {

constexpr double kIconWidth = 96, kIconHeight = 64;

// A grey box with a word in it: where the document has something it cannot show.
void drawPlaceholder(QPainter* painter, const QRectF& rect, const QString& text)
{
    painter->save();
    painter->setPen(Qt::gray);
    painter->setBrush(QColor(0xE0, 0xE0, 0xE0));
    painter->drawRect(rect.adjusted(0, 0, -1, -1));
    painter->drawText(rect, Qt::AlignCenter, text);
    painter->restore();
}

// Draws embedded files as an icon over their name and kept groups as a grey box.
class RtfObjectPainter : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
public:
    using QObject::QObject;

    QSizeF intrinsicSize(QTextDocument*, int, const QTextFormat& format) override
    {
        if (format.objectType() == kRtfHiddenText)
            return QSizeF(0, 0);
        return format.objectType() == kRtfEmbeddedFile ? embeddedFileIconSize() : QSizeF(120, 40);
    }

    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument*, int, const QTextFormat& format) override
    {
        if (format.objectType() == kRtfHiddenText)
            return;
        painter->save();
        if (format.objectType() == kRtfEmbeddedFile) {
            const QIcon icon = QApplication::style()->standardIcon(QStyle::SP_FileIcon);
            const QRectF iconRect(rect.center().x() - 16, rect.top() + 2, 32, 32);
            painter->drawPixmap(iconRect.toRect(), icon.pixmap(32, 32));
            QFont small = painter->font();
            small.setPointSize(8);
            painter->setFont(small);
            const QString name = QFontMetrics(small).elidedText(format.property(kRtfFileName).toString(), Qt::ElideMiddle,
                                                                int(rect.width()));
            painter->drawText(QRectF(rect.left(), rect.top() + 36, rect.width(), rect.height() - 36),
                              Qt::AlignHCenter | Qt::AlignTop, name);
        } else {
            drawPlaceholder(painter, rect, QStringLiteral("[objeto]"));
        }
        painter->restore();
    }
};

// A picture of the document decoded to be drawn over `drawn` pixels (RtfPicture.h), or one the
// document holds only as pixels as it holds it. With `waiting`, as drawnPicture.
QImage pictureAt(const QTextDocument* document, const QTextImageFormat& format, const QSizeF& drawn, bool* waiting = nullptr)
{
    const QByteArray blip = format.property(kRtfBlipBytes).toByteArray();
    if (blip.isEmpty())
        return document->resource(QTextDocument::ImageResource, QUrl(format.name())).value<QImage>();
    const QSize pixels = picturePixels(document, format);
    return drawnPicture(format.name(), format.property(kRtfBlipKind).toString().toLatin1(), blip,
                        format.property(kRtfDecodeWork).toLongLong(), keptSize(pixels, drawn), waiting);
}

// Whether the painter paints the pixels of a screen, where a picture a turn has no room for is drawn on
// a later turn; a print (or any other device painted once) draws every picture as it paints.
bool paintsTheScreen(QPainter* painter)
{
    const QPaintEngine* engine = painter->paintEngine();
    return engine && (engine->type() == QPaintEngine::Raster || engine->type() == QPaintEngine::OpenGL2);
}

// Draws the document's pictures from their data, each decoded at the size it takes on the device.
// On the screen, one the turn had no room for is drawn on the next turn.
class RtfPicturePainter : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
public:
    using QObject::QObject;

    QSizeF intrinsicSize(QTextDocument* document, int, const QTextFormat& format) override
    {
        const QTextImageFormat image = format.toImageFormat();
        if (image.width() > 0 && image.height() > 0)
            return QSizeF(image.width(), image.height());
        return QSizeF(picturePixels(document, image)); // a picture given no size shows at its own
    }

    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument* document, int, const QTextFormat& format) override
    {
        const QTextImageFormat image = format.toImageFormat();
        const QSizeF onDevice = painter->deviceTransform().mapRect(rect).size();
        bool waiting = false;
        const QImage picture = pictureAt(document, image, onDevice, paintsTheScreen(painter) ? &waiting : nullptr);
        if (waiting) {
            if (auto* widget = dynamic_cast<QWidget*>(painter->device()))
                QTimer::singleShot(0, widget, [widget] { widget->update(); });
            return;
        }
        if (picture.isNull()) {
            drawPlaceholder(painter, rect, QStringLiteral("[imagem danificada]"));
            return;
        }
        painter->save();
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        painter->drawImage(rect, picture);
        painter->restore();
    }
};

bool isHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// The layout of the group a picture of `data` was read from, when the group is its head, the data in
// hex lines of one length, and its tail: what is found is kept only once the group made again from it
// and the data is the group as read, byte for byte.
std::optional<PictureHexLayout> hexLayoutOf(QByteArrayView raw, const QByteArray& data)
{
    if (data.isEmpty())
        return std::nullopt;
    PictureHexLayout layout;
    const QByteArray first = data.first(std::min<qsizetype>(data.size(), 16)).toHex();
    qsizetype at = raw.indexOf(first);
    if (at < 0) {
        layout.upper = true;
        at = raw.indexOf(first.toUpper());
    }
    if (at < 0)
        return std::nullopt;
    const qsizetype digits = 2 * data.size();
    qsizetype width = 0;
    while (at + width < raw.size() && width < digits && isHexDigit(raw[at + width]))
        ++width;
    qsizetype next = at + width;
    while (width < digits && next < raw.size() && !isHexDigit(raw[next]))
        ++next;
    layout.lineDigits = width;
    layout.lineBreak = raw.sliced(at + width, next - at - width).toByteArray();
    const qsizetype length = digits + (digits - 1) / width * layout.lineBreak.size();
    if (at + length > raw.size()
        || !isHexOf(raw.sliced(at, length), data, layout.lineDigits, layout.lineBreak, layout.upper))
        return std::nullopt;
    layout.head = raw.first(at).toByteArray();
    layout.tail = raw.sliced(at + length).toByteArray();
    return layout;
}

QTextCharFormat objectFormat(int type, const QByteArray& rawGroup)
{
    QTextCharFormat format;
    format.setObjectType(type);
    if (!rawGroup.isEmpty())
        format.setProperty(kRtfRawGroup, rawGroup);
    return format;
}

} // namespace

QSizeF embeddedFileIconSize() { return QSizeF(kIconWidth, kIconHeight); }

void registerRtfObjects(QTextDocument* document)
{
    auto* painter = new RtfObjectPainter(document);
    document->documentLayout()->registerHandler(kRtfEmbeddedFile, painter);
    document->documentLayout()->registerHandler(kRtfKeptGroup, painter);
    document->documentLayout()->registerHandler(kRtfHiddenText, painter);
    document->documentLayout()->registerHandler(QTextFormat::ImageObject, new RtfPicturePainter(document));
}

void insertEmbeddedFile(QTextCursor& cursor, const QString& name, const QByteArray& bytes, const QByteArray& rawGroup)
{
    QTextCharFormat format = objectFormat(kRtfEmbeddedFile, rawGroup);
    format.setProperty(kRtfFileName, name);
    format.setProperty(kRtfFileBytes, bytes);
    cursor.insertText(QString(QChar::ObjectReplacementCharacter), format);
}

void insertKeptGroup(QTextCursor& cursor, const QByteArray& rawGroup)
{
    cursor.insertText(QString(QChar::ObjectReplacementCharacter), objectFormat(kRtfKeptGroup, rawGroup));
}

void insertHiddenText(QTextCursor& cursor, const QString& text, const QTextCharFormat& format)
{
    QTextCharFormat hidden = format;
    hidden.setObjectType(kRtfHiddenText);
    hidden.setProperty(kRtfHiddenCharacters, text);
    cursor.insertText(QString(QChar::ObjectReplacementCharacter), hidden);
}

void insertPicture(QTextCursor& cursor, const QSizeF& shownSize, const PictureCheck& picture, const QByteArray& blip,
                   const QString& kind, QByteArrayView rawGroup)
{
    // A name of its own for each picture: the key of what is decoded of it.
    static quint64 pictures = 0;
    QTextImageFormat format;
    format.setName(QStringLiteral("rtfimage:%1").arg(++pictures));
    format.setWidth(shownSize.width());
    format.setHeight(shownSize.height());
    format.setProperty(kRtfRawSize, shownSize);
    if (!rawGroup.isEmpty()) {
        if (const std::optional<PictureHexLayout> layout = hexLayoutOf(rawGroup, blip))
            format.setProperty(kRtfHexLayout, QVariant::fromValue(*layout));
        else
            format.setProperty(kRtfRawGroup, rawGroup.toByteArray());
    }
    format.setProperty(kRtfBlipBytes, blip);
    format.setProperty(kRtfBlipDigest, QCryptographicHash::hash(blip, QCryptographicHash::Sha1));
    format.setProperty(kRtfBlipKind, kind);
    format.setProperty(kRtfPixelSize, picture.pixels);
    format.setProperty(kRtfDecodeWork, picture.work);
    format.setProperty(kRtfDeclaredWork, picture.declaredWork);
    cursor.insertImage(format);
}

QList<qint64> pictureWorkOf(const QTextDocument* document)
{
    QList<qint64> work;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (const QTextCharFormat format = it.fragment().charFormat(); format.isImageFormat())
                work.insert(work.size(), it.fragment().length(), format.property(kRtfDeclaredWork).toLongLong());
    return work;
}

qint64 declaredPictureWork(const QTextDocument* document)
{
    const QList<qint64> work = pictureWorkOf(document);
    return std::accumulate(work.begin(), work.end(), qint64(0));
}

int pictureOverDocumentWork(const QTextDocument* document, const QList<qint64>& incoming)
{
    qint64 held = declaredPictureWork(document);
    for (int i = 0; i < incoming.size(); ++i) {
        if (!DocumentPictureWork::takes(held, incoming[i]))
            return i + 1;
        held += incoming[i];
    }
    return 0;
}

void leavePictureOut(QTextDocument* document, int position, const QByteArray& rawGroup)
{
    QTextCursor cursor(document);
    cursor.setPosition(position);
    cursor.setPosition(position + 1, QTextCursor::KeepAnchor);
    if (cursor.charFormat().isImageFormat())
        insertKeptGroup(cursor, rawGroup);
}

bool appendPictureAsRead(QByteArray& out, const QTextImageFormat& format, PictureData data)
{
    if (format.hasProperty(kRtfHexLayout)) {
        const auto layout = format.property(kRtfHexLayout).value<PictureHexLayout>();
        out += layout.head;
        if (data == PictureData::Hex)
            appendHex(out, format.property(kRtfBlipBytes).toByteArray(), layout.lineDigits, layout.lineBreak, layout.upper);
        else // all that makes the digits: the layout and the data's digest
            out += QByteArray::number(layout.lineDigits) + (layout.upper ? 'U' : 'L') + QByteArray::number(layout.lineBreak.size())
                   + ' ' + layout.lineBreak + pictureDigest(format);
        out += layout.tail;
        return true;
    }
    const QByteArray raw = format.property(kRtfRawGroup).toByteArray();
    out += raw;
    return !raw.isEmpty();
}

QByteArray pictureDigest(const QTextImageFormat& format) { return format.property(kRtfBlipDigest).toByteArray(); }

QImage pictureOf(const QTextDocument* document, const QTextImageFormat& format)
{
    return pictureAt(document, format, QSizeF(format.width(), format.height()));
}

QSize picturePixels(const QTextDocument* document, const QTextImageFormat& format)
{
    const QSize own = format.property(kRtfPixelSize).toSize();
    return own.isValid() ? own : pictureOf(document, format).size();
}

} // namespace faunora

#include "RtfObjects.moc"
