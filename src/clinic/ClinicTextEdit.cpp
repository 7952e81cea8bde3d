#include "clinic/ClinicTextEdit.h"

#include "clinic/EmbeddedFiles.h"
#include "clinic/rtf/RtfObjects.h"
#include "clinic/rtf/RtfReader.h"
#include "clinic/rtf/RtfWriter.h"
#include "platform/MsgBox.h"

#include <QAbstractTextDocumentLayout>
#include <QContextMenuEvent>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextImageFormat>
#include <QUrl>

namespace faunora {

namespace {
// A file bigger than this is not embedded: the clinic file keeps every document whole.
constexpr qint64 kMaxEmbeddedFile = 64LL * 1024 * 1024;

// The character at `position` (the one after it), selected.
QTextCursor characterAt(QTextDocument* document, int position)
{
    QTextCursor cursor(document);
    cursor.setPosition(position);
    cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
    return cursor;
}
} // namespace

ClinicTextEdit::ClinicTextEdit(QWidget* parent, const QString& name) : QTextEdit(parent)
{
    setObjectName(name);
    QFont courier(QStringLiteral("Courier New"), 12);
    courier.setStyleHint(QFont::Monospace);
    document()->setDefaultFont(courier);
    setFont(courier);
    registerRtfObjects(document());
}

bool ClinicTextEdit::loadRtf(const QByteArray& rtf, QString* error)
{
    const bool ok = readRtf(rtf, document(), error);
    document()->clearUndoRedoStacks();
    document()->setModified(false);
    return ok;
}

QByteArray ClinicTextEdit::rtf() const { return writeRtf(document()); }

void ClinicTextEdit::showUnreadable(const QString& damage)
{
    m_unreadable = true;
    setReadOnly(true);
    MsgBox(damage + QStringLiteral("\nEle fica guardado como está e a tela abre só para leitura: nada será gravado sobre ele."),
           vbExclamation, QStringLiteral("Atenção"));
}

QByteArray ClinicTextEdit::emptyRtf()
{
    const QTextDocument empty;
    return writeRtf(&empty);
}

bool ClinicTextEdit::openFileAt(int position)
{
    const QTextCharFormat format = characterAt(document(), position).charFormat();
    if (format.objectType() != kRtfEmbeddedFile)
        return false;
    openEmbeddedFile(format.property(kRtfFileName).toString(), format.property(kRtfFileBytes).toByteArray());
    return true;
}

bool ClinicTextEdit::scalePicture(double factor)
{
    QTextCursor cursor = textCursor();
    if (!cursor.hasSelection())
        cursor = characterAt(document(), qMax(0, cursor.position() - 1));
    QTextCharFormat format = cursor.charFormat();
    if (!format.isImageFormat()) {
        // The character after the caret, for a selection that starts on the picture.
        cursor = characterAt(document(), cursor.selectionStart());
        format = cursor.charFormat();
        if (!format.isImageFormat())
            return false;
    }
    QTextImageFormat image = format.toImageFormat();
    image.setWidth(image.width() * factor);
    image.setHeight(image.height() * factor);
    cursor.setCharFormat(image);
    return true;
}

bool ClinicTextEdit::insertPictureFile(const QString& path)
{
    const QImage image(path);
    if (image.isNull())
        return false;
    QTextCursor cursor = textCursor();
    insertPicture(cursor, image, image.size());
    return true;
}

void ClinicTextEdit::embedFile(const QString& path)
{
    QFile file(path);
    if (file.size() > kMaxEmbeddedFile || !file.open(QIODevice::ReadOnly)) {
        MsgBox(QStringLiteral("Não foi possível incluir o arquivo \"%1\".").arg(QFileInfo(path).fileName()), vbExclamation,
               QStringLiteral("Atenção"));
        return;
    }
    QTextCursor cursor = textCursor();
    insertEmbeddedFile(cursor, QFileInfo(path).fileName(), file.readAll());
}

bool ClinicTextEdit::canInsertFromMimeData(const QMimeData* source) const
{
    return source->hasUrls() || source->hasImage() || source->hasText();
}

// Files copied in a file manager come as their addresses; pictures as pictures; anything else as plain text.
void ClinicTextEdit::insertFromMimeData(const QMimeData* source)
{
    if (source->hasUrls()) {
        bool any = false;
        for (const QUrl& url : source->urls())
            if (url.isLocalFile() && QFileInfo(url.toLocalFile()).isFile()) {
                embedFile(url.toLocalFile());
                any = true;
            }
        if (any)
            return;
    }
    if (source->hasImage()) {
        const QImage image = qvariant_cast<QImage>(source->imageData());
        QTextCursor cursor = textCursor();
        insertPicture(cursor, image, image.size());
        return;
    }
    if (source->hasText())
        insertPlainText(source->text());
}

void ClinicTextEdit::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    QAction* paste = menu.addAction(QStringLiteral("Colar"), this, &QTextEdit::paste);
    paste->setEnabled(!isReadOnly() && canPaste());
    menu.exec(event->globalPos());
}

void ClinicTextEdit::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QPointF inDocument = event->position() + QPointF(horizontalScrollBar()->value(), verticalScrollBar()->value());
    const int position = document()->documentLayout()->hitTest(inDocument, Qt::ExactHit);
    if (position >= 0 && openFileAt(position))
        return;
    QTextEdit::mouseDoubleClickEvent(event);
}

} // namespace faunora
