#include "clinic/rtf/RtfObjects.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QUrl>
#include <QVariant>

namespace faunora {

namespace {

constexpr double kIconWidth = 96, kIconHeight = 64;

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
            painter->setPen(Qt::gray);
            painter->setBrush(QColor(0xE0, 0xE0, 0xE0));
            painter->drawRect(rect.adjusted(0, 0, -1, -1));
            painter->drawText(rect, Qt::AlignCenter, QStringLiteral("[objeto]"));
        }
        painter->restore();
    }
};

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

void insertPicture(QTextCursor& cursor, const QImage& image, const QSizeF& shownSize, const QByteArray& rawGroup,
                   const QByteArray& blip, const QString& kind, const QSize& pixels)
{
    QTextDocument* document = cursor.document();
    // A name of its own for each picture.
    static quint64 pictures = 0;
    const QUrl name(QStringLiteral("rtfimage:%1").arg(++pictures));
    document->addResource(QTextDocument::ImageResource, name, image);
    QTextImageFormat format;
    format.setName(name.toString());
    format.setWidth(shownSize.width());
    format.setHeight(shownSize.height());
    format.setProperty(kRtfRawSize, shownSize);
    if (!rawGroup.isEmpty())
        format.setProperty(kRtfRawGroup, rawGroup);
    if (!blip.isEmpty()) {
        format.setProperty(kRtfBlipBytes, blip);
        format.setProperty(kRtfBlipKind, kind);
    }
    if (pixels.isValid() && pixels != image.size())
        format.setProperty(kRtfPixelSize, pixels);
    cursor.insertImage(format);
}

QImage pictureOf(const QTextDocument* document, const QTextImageFormat& format)
{
    return document->resource(QTextDocument::ImageResource, QUrl(format.name())).value<QImage>();
}

QSize picturePixels(const QTextDocument* document, const QTextImageFormat& format)
{
    const QSize own = format.property(kRtfPixelSize).toSize();
    return own.isValid() ? own : pictureOf(document, format).size();
}

} // namespace faunora

#include "RtfObjects.moc"
