#include "clinic/ClinicTextEdit.h"

#include "clinic/ClinicClipboard.h"
#include "clinic/EmbeddedFiles.h"
#include "clinic/rtf/RtfObjects.h"
#include "clinic/rtf/RtfPicture.h"
#include "clinic/rtf/RtfReader.h"
#include "clinic/rtf/RtfWriter.h"
#include "imaging/ImageHelpers.h"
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
#include <QTextDocumentFragment>
#include <QTextImageFormat>
#include <QUrl>

namespace faunora {

namespace {
// A file bigger than this is not embedded: written as hex digits it must leave the document within
// the bytes the reader reads.
constexpr qint64 kMaxEmbeddedFile = 30LL * 1024 * 1024;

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

bool ClinicTextEdit::loadRtf(const QByteArray& rtf, QString* error, QStringList* notices)
{
    const bool ok = readRtf(rtf, document(), error, notices);
    // The reading moved the box's cursor along with the text: a document opens at its beginning.
    moveCursor(QTextCursor::Start);
    document()->clearUndoRedoStacks();
    document()->setModified(false);
    m_unreadable = m_unreadable && !ok;
    return ok;
}

bool ClinicTextEdit::showDocument(const QByteArray& rtf, const QString& what)
{
    QString error;
    QStringList notices;
    if (!loadRtf(rtf, &error, &notices)) {
        showUnreadable(what + QStringLiteral(" não pode ser mostrado: ") + error + u'.');
        return false;
    }
    tellPicturesLeftOut(notices);
    return true;
}

void ClinicTextEdit::tellPicturesLeftOut(const QStringList& notices)
{
    if (!notices.isEmpty())
        MsgBox(notices.join(u'\n') + QStringLiteral("\nAs imagens que não são mostradas ficam guardadas no documento como estão."),
               vbExclamation, QStringLiteral("Atenção"));
}

bool ClinicTextEdit::canStore(const QByteArray& rtf)
{
    QString error;
    if (rtfWithinBounds(rtf, &error))
        return true;
    MsgBox(QStringLiteral("O documento não foi gravado: ") + error
               + QStringLiteral(".\nEle continua na tela como está; diminua-o para gravá-lo."),
           vbExclamation, QStringLiteral("Atenção"));
    return false;
}

QByteArray ClinicTextEdit::rtf() const { return writeRtf(document()); }

QByteArray ClinicTextEdit::digest() const { return rtfDigest(document()); }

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

bool ClinicTextEdit::insertPictureFile(const QString& path, QString* refusal)
{
    QFile file(path);
    if (file.size() > kMaxEmbeddedFile) {
        if (refusal)
            *refusal = QStringLiteral("tem mais de %1 MB").arg(kMaxEmbeddedFile / (1024 * 1024));
        return false;
    }
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    const QByteArray kind = pictureKindOf(bytes);
    if (kind.isEmpty()) {
        // Bitmaps, GIF and icons are read within the pixel rule and written as PNG; a file of any
        // format the system does not name is no picture, whatever its name.
        const QImage image = ImageHelpers::ReadPictureBytes(bytes);
        if (image.isNull() && refusal)
            *refusal = ImageHelpers::pictureFormatOf(bytes).isEmpty()
                           ? QStringLiteral("não está num formato que o sistema lê (PNG, JPEG, BMP, GIF ou ícone)")
                           : QStringLiteral("está danificada, passa do limite de pixels de uma imagem ou não é lida aqui");
        return !image.isNull() && insertImage(image, refusal);
    }
    return insertPictureData(bytes, kind, refusal);
}

// A picture that comes as pixels is kept as PNG data, written once, and shown as large as any other.
bool ClinicTextEdit::insertImage(const QImage& image, QString* refusal)
{
    if (image.isNull())
        return false;
    if (const QString why = overCapRefusal(image.size()); !why.isEmpty()) {
        if (refusal)
            *refusal = why;
        return false;
    }
    return insertPictureData(pngOf(image), "png", refusal);
}

// A picture's data kept as it is and shown at its own size, upright, when it keeps the rules of a
// picture and the document's pictures with it keep the work rule (RtfPicture.h).
bool ClinicTextEdit::insertPictureData(const QByteArray& data, const QByteArray& kind, QString* refusal)
{
    PictureCheck picture = checkDocumentPicture(kind, data);
    if (picture.refusal.isEmpty() && !pictureOverDocumentWork(document(), {picture.declaredWork}) == 0)
        picture.refusal = DocumentPictureWork::refusal();
    if (!picture.refusal.isEmpty()) {
        if (refusal)
            *refusal = picture.refusal;
        return false;
    }
    QTextCursor cursor = textCursor();
    insertPicture(cursor, QSizeF(picture.pixels), picture, data, QString::fromLatin1(kind));
    return true;
}

void ClinicTextEdit::embedFile(const QString& path)
{
    QFile file(path);
    if (file.size() > kMaxEmbeddedFile) {
        MsgBox(QStringLiteral("O arquivo \"%1\" tem mais de %2 MB e não cabe no documento.")
                   .arg(QFileInfo(path).fileName())
                   .arg(kMaxEmbeddedFile / (1024 * 1024)),
               vbExclamation, QStringLiteral("Atenção"));
        return;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        MsgBox(QStringLiteral("Não foi possível incluir o arquivo \"%1\".").arg(QFileInfo(path).fileName()), vbExclamation,
               QStringLiteral("Atenção"));
        return;
    }
    QTextCursor cursor = textCursor();
    insertEmbeddedFile(cursor, QFileInfo(path).fileName(), file.readAll());
}

QMimeData* ClinicTextEdit::createMimeDataFromSelection() const
{
    return clinicSelectionData(QTextEdit::createMimeDataFromSelection(), textCursor().selection());
}

// A selection of a clinic document comes back as the reader reads a document, within its budget; its
// pictures must fit the bound of the document's pictures beside those it holds, as a picture put in
// must. Refused with the reason, the document stays as it was. Pictures the reader leaves out are kept
// as read, as in a document opened. A first paragraph pasted whole at the start of a line brings its
// alignment, as the paragraphs after it do.
bool ClinicTextEdit::insertClinicSelection(const QByteArray& rtf, QString* refusal, QStringList* notices)
{
    QTextDocument pasted;
    if (!readRtf(rtf, &pasted, refusal, notices))
        return false;
    if (const int over = pictureOverDocumentWork(document(), pictureWorkOf(&pasted)); over > 0) {
        *refusal = QStringLiteral("a imagem %1 do que foi colado ").arg(over) + DocumentPictureWork::refusal();
        return false;
    }
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    if (cursor.atBlockStart() && pasted.blockCount() > 1)
        cursor.setBlockFormat(pasted.begin().blockFormat());
    cursor.insertFragment(QTextDocumentFragment(&pasted));
    cursor.endEditBlock();
    return true;
}

bool ClinicTextEdit::canInsertFromMimeData(const QMimeData* source) const
{
    return hasClinicSelection(source) || source->hasUrls() || source->hasImage() || source->hasText();
}

// A clinic document's selection comes whole; files copied in a file manager come as their addresses;
// pictures as pictures; anything else as plain text.
void ClinicTextEdit::insertFromMimeData(const QMimeData* source)
{
    if (hasClinicSelection(source)) {
        QString refusal;
        QStringList notices;
        if (insertClinicSelection(source->data(kClinicRtfFormat), &refusal, &notices))
            tellPicturesLeftOut(notices);
        else
            MsgBox(QStringLiteral("O que foi colado não entrou no documento: ") + refusal
                       + QStringLiteral(".\nO documento continua como estava, e o que foi copiado ou recortado continua "
                                        "disponível para colar."),
                   vbExclamation, QStringLiteral("Colar"));
        return;
    }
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
        QString refusal;
        if (!insertImage(qvariant_cast<QImage>(source->imageData()), &refusal) && !refusal.isEmpty())
            MsgBox(QStringLiteral("A imagem colada ") + refusal + u'.', vbExclamation, QStringLiteral("Imagem"));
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
