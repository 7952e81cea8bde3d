#include "clinic/ClinicTextEdit.h"

#include "clinic/ClinicClipboard.h"
#include "clinic/EmbeddedFiles.h"
#include "clinic/rtf/RtfObjects.h"
#include "clinic/rtf/RtfPicture.h"
#include "clinic/rtf/RtfReader.h"
#include "clinic/rtf/RtfWriter.h"
#include "platform/WholeMoves.h"
#include "imaging/ImageHelpers.h"
#include "platform/MsgBox.h"

#include <QAbstractTextDocumentLayout>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTextImageFormat>
#include <QTimer>
#include <QUrl>

#include <memory>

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

// What a paste or a drop brings, read and checked before anything changes.
struct ClinicTextEdit::Incoming {
    enum What { Nothing, Selection, Files, Picture, Text } what = Nothing;
    std::unique_ptr<QTextDocument> document; // a clinic selection as read
    QList<QPair<QString, QByteArray>> files; // those that fit: name, bytes
    QByteArray data;                         // a picture's, and its kind and check
    QString kind;
    PictureCheck check;
    QString text;
    QStringList refusals; // what of it does not go in, and why
    QStringList notices;  // pictures it brings that are left out, kept as read
    // Where a selection refused stays: offered as before (it came, and did not read), in the program
    // it came from (which could not hand it over), or nowhere known (that program ended, or gave nothing).
    enum Source { Offered, InGiver, Unknown } source = Offered;
};

ClinicTextEdit::ClinicTextEdit(QWidget* parent, const QString& name) : QTextEdit(parent)
{
    setObjectName(name);
    QFont courier(QStringLiteral("Courier New"), 12);
    courier.setStyleHint(QFont::Monospace);
    document()->setDefaultFont(courier);
    setFont(courier);
    registerRtfObjects(document());
    takesWholeSelections(this); // pictures, files and hidden text come in as they were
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
    Incoming picture = pictureOf(image);
    if (!picture.refusals.isEmpty()) {
        if (refusal)
            *refusal = picture.refusals.value(0);
        return false;
    }
    put(picture);
    return true;
}

// A picture's data kept as it is and shown at its own size, upright, when it keeps the rules of a
// picture and the document's pictures with it keep the work rule (RtfPicture.h).
bool ClinicTextEdit::insertPictureData(const QByteArray& data, const QByteArray& kind, QString* refusal)
{
    Incoming picture = pictureOf(data, kind);
    if (!picture.refusals.isEmpty()) {
        if (refusal)
            *refusal = picture.refusals.value(0);
        return false;
    }
    put(picture);
    return true;
}

ClinicTextEdit::Incoming ClinicTextEdit::pictureOf(const QImage& image) const
{
    Incoming picture;
    picture.what = Incoming::Picture;
    if (image.isNull())
        picture.refusals << QStringLiteral("está danificada");
    else if (const QString why = overCapRefusal(image.size()); !why.isEmpty())
        picture.refusals << why;
    else
        picture = pictureOf(pngOf(image), "png");
    return picture;
}

ClinicTextEdit::Incoming ClinicTextEdit::pictureOf(const QByteArray& data, const QByteArray& kind) const
{
    Incoming picture;
    picture.what = Incoming::Picture;
    picture.check = checkDocumentPicture(kind, data);
    if (picture.check.refusal.isEmpty() && pictureOverDocumentWork(document(), {picture.check.declaredWork}) != 0)
        picture.check.refusal = DocumentPictureWork::refusal();
    if (!picture.check.refusal.isEmpty())
        picture.refusals << picture.check.refusal;
    picture.data = data;
    picture.kind = QString::fromLatin1(kind);
    return picture;
}

void ClinicTextEdit::embedFile(const QString& path)
{
    Incoming file = filesOf({path});
    if (!file.refusals.isEmpty())
        MsgBox(file.refusals.join(u'\n'), vbExclamation, QStringLiteral("Atenção"));
    put(file);
}

ClinicTextEdit::Incoming ClinicTextEdit::filesOf(const QStringList& paths)
{
    Incoming files;
    files.what = Incoming::Files;
    for (const QString& path : paths) {
        const QString name = QFileInfo(path).fileName();
        QFile file(path);
        if (file.size() > kMaxEmbeddedFile) {
            files.refusals << QStringLiteral("O arquivo \"%1\" tem mais de %2 MB e não cabe no documento.")
                                  .arg(name)
                                  .arg(kMaxEmbeddedFile / (1024 * 1024));
            continue;
        }
        // Read up to one byte past the bound: a file that grew meanwhile is no smaller for it.
        QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.read(kMaxEmbeddedFile + 1) : QByteArray();
        if (file.error() != QFileDevice::NoError || bytes.size() > kMaxEmbeddedFile)
            files.refusals << QStringLiteral("Não foi possível incluir o arquivo \"%1\".").arg(name);
        else
            files.files.append({name, std::move(bytes)});
    }
    return files;
}

QMimeData* ClinicTextEdit::createMimeDataFromSelection() const
{
    return clinicSelectionData(QTextEdit::createMimeDataFromSelection(), textCursor().selection());
}

// A selection of a clinic document comes back as the reader reads a document, within its budget; its
// pictures past the bound of the document's pictures beside those it shows already are left out as in
// a document opened, kept as read. Refused with the reason, the document stays as it was.
ClinicTextEdit::Incoming ClinicTextEdit::selectionOf(const QMimeData* source, qint64 heldWork)
{
    Incoming selection;
    selection.what = Incoming::Selection;
    QString refusal;
    bool giverKeepsIt = false;
    const QByteArray rtf = clinicSelectionRtf(source, &refusal, &giverKeepsIt);
    selection.document = std::make_unique<QTextDocument>();
    if (rtf.isEmpty() && !refusal.isEmpty()) {
        selection.refusals << refusal;
        selection.source = giverKeepsIt ? Incoming::InGiver : Incoming::Unknown;
    } else if (!readPastedRtf(rtf, selection.document.get(), heldWork, &refusal, &selection.notices))
        selection.refusals << refusal;
    return selection;
}

// What a paste or a drop brings, read and checked before anything changes: a clinic document's
// selection whole; files copied in a file manager as their addresses; pictures as pictures; anything
// else as plain text.
ClinicTextEdit::Incoming ClinicTextEdit::incoming(const QMimeData* source, qint64 heldWork) const
{
    if (hasClinicSelection(source))
        return selectionOf(source, heldWork);
    if (source->hasUrls()) {
        QStringList paths;
        for (const QUrl& url : source->urls())
            if (url.isLocalFile() && QFileInfo(url.toLocalFile()).isFile())
                paths << url.toLocalFile();
        if (!paths.isEmpty())
            return filesOf(paths);
    }
    if (source->hasImage())
        return pictureOf(qvariant_cast<QImage>(source->imageData()));
    Incoming text;
    text.what = source->hasText() ? Incoming::Text : Incoming::Nothing;
    text.text = source->text();
    return text;
}

// Puts in what goes in of what came: a selection or a picture only when it is refused in nothing,
// each file that fits.
void ClinicTextEdit::put(Incoming& in)
{
    QTextCursor cursor = textCursor();
    switch (in.what) {
    case Incoming::Selection:
        if (in.refusals.isEmpty())
            putSelection(cursor, *in.document);
        break;
    case Incoming::Files:
        for (const auto& [name, bytes] : std::as_const(in.files))
            insertEmbeddedFile(cursor, name, bytes);
        break;
    case Incoming::Picture:
        if (in.refusals.isEmpty())
            insertPicture(cursor, QSizeF(in.check.pixels), in.check, in.data, in.kind);
        break;
    case Incoming::Text:
        insertPlainText(in.text);
        break;
    case Incoming::Nothing:
        break;
    }
}

// A first paragraph pasted whole at the start of a line brings its alignment, as the paragraphs after
// it do.
void ClinicTextEdit::putSelection(QTextCursor& cursor, const QTextDocument& pasted)
{
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    if (cursor.atBlockStart() && pasted.blockCount() > 1)
        cursor.setBlockFormat(pasted.begin().blockFormat());
    cursor.insertFragment(QTextDocumentFragment(&pasted));
    cursor.endEditBlock();
}

// Why what came does not go in (all of it, for a drop), and the pictures it brought that are left out.
void ClinicTextEdit::tell(const Incoming& in, bool dropped)
{
    if (!in.refusals.isEmpty()) {
        const QString reason = in.refusals.join(u'\n');
        switch (in.what) {
        case Incoming::Selection: {
            // Where the selection stays, only as far as it is so.
            QString stays;
            if (dropped && in.source != Incoming::Unknown)
                stays = QStringLiteral(", e o que foi arrastado continua onde estava");
            else if (!dropped && in.source == Incoming::Offered)
                stays = QStringLiteral(", e o que foi copiado ou recortado continua disponível para colar");
            else if (!dropped && in.source == Incoming::InGiver)
                stays = QStringLiteral(", e o que foi copiado ou recortado continua no programa de onde veio");
            MsgBox((dropped ? QStringLiteral("O que foi arrastado não entrou no documento: ")
                            : QStringLiteral("O que foi colado não entrou no documento: "))
                       + reason + QStringLiteral(".\nO documento continua como estava") + stays + u'.',
                   vbExclamation, dropped ? QStringLiteral("Arrastar") : QStringLiteral("Colar"));
            break;
        }
        case Incoming::Picture:
            MsgBox((dropped ? QStringLiteral("A imagem arrastada ") : QStringLiteral("A imagem colada ")) + reason + u'.',
                   vbExclamation, QStringLiteral("Imagem"));
            break;
        default:
            MsgBox(dropped ? reason + QStringLiteral("\nNenhum arquivo foi incluído: todos continuam onde estavam.") : reason,
                   vbExclamation, QStringLiteral("Atenção"));
        }
    }
    tellPicturesLeftOut(in.notices);
}

bool ClinicTextEdit::canInsertFromMimeData(const QMimeData* source) const
{
    return hasClinicSelection(source) || source->hasUrls() || source->hasImage() || source->hasText();
}

void ClinicTextEdit::insertFromMimeData(const QMimeData* source)
{
    if (m_dropped) { // a drop, read and checked before Qt moved anything
        put(*m_dropped);
        return;
    }
    Incoming in = incoming(source, declaredPictureWork(document()));
    put(in);
    tell(in, false);
}

// What a drag brings over the box is read and checked once. A drag from another program takes the
// answer given while the pointer is over the box (the display server carries no later one), and a
// report's photos take half a minute to read: so the first answer goes at once, a copy, and what it
// brings is read at the next move of the pointer, whose answer goes once it has been read (the drag may
// be dropped meanwhile: the drop then waits for the read), or at the drop if that comes first. One that
// will not go in whole is answered as a copy (then refused at the drop with the reason), so its source
// keeps what it had. (Another program's selection can be asked for only while the box handles a move
// or the drop of its drag.) This program's own drag takes the answer of its drop, so its selection is
// read only there.
void ClinicTextEdit::dragEnterEvent(QDragEnterEvent* event)
{
    m_dragged.reset(); // a new drag (another program's come through one data object for all)
    m_firstAnswerGone = false;
    QTimer::singleShot(0, this, [this] { m_firstAnswerGone = true; });
    QTextEdit::dragEnterEvent(event);
    answerDrag(event);
}

void ClinicTextEdit::dragMoveEvent(QDragMoveEvent* event)
{
    QTextEdit::dragMoveEvent(event);
    answerDrag(event);
}

void ClinicTextEdit::dragLeaveEvent(QDragLeaveEvent* event)
{
    m_dragged.reset();
    QTextEdit::dragLeaveEvent(event);
}

void ClinicTextEdit::answerDrag(QDragMoveEvent* event)
{
    // This program's own selection is read at the drop, from what the program holds: a drag of a
    // report's photos is not held up over the editor it starts in.
    if (!event->isAccepted() || isReadOnly() || isOwnClinicSelection(event->mimeData()))
        return;
    const bool firstAnswer = !event->source() && !m_firstAnswerGone;
    const std::shared_ptr<Incoming> in = firstAnswer ? nullptr : dragged(event);
    if ((!in || !in->refusals.isEmpty()) && event->dropAction() == Qt::MoveAction)
        event->setDropAction(Qt::CopyAction);
}

// What the drag being taken brings, read once. A selection moved inside the document takes its
// pictures along, so they do not count against the bound twice.
std::shared_ptr<ClinicTextEdit::Incoming> ClinicTextEdit::dragged(const QDropEvent* event)
{
    if (m_dragged && m_draggedData == event->mimeData())
        return m_dragged;
    qint64 heldWork = declaredPictureWork(document());
    if (event->source() == this || event->source() == viewport()) {
        QTextDocument moved;
        QTextCursor(&moved).insertFragment(textCursor().selection());
        heldWork -= declaredPictureWork(&moved);
    }
    m_dragged = std::make_shared<Incoming>(incoming(event->mimeData(), heldWork));
    m_draggedData = event->mimeData();
    return m_dragged;
}

// Refused in anything, the drop is not taken (so a move leaves everything where it was) and the reason
// is told once the drop is answered.
void ClinicTextEdit::dropEvent(QDropEvent* event)
{
    if (isReadOnly() || !canInsertFromMimeData(event->mimeData())) {
        QTextEdit::dropEvent(event);
        return;
    }
    const std::shared_ptr<Incoming> in = dragged(event);
    m_dragged.reset();
    if (!in->refusals.isEmpty()) {
        event->setDropAction(Qt::CopyAction); // never a move, whatever was answered before
        event->ignore();
        QDragLeaveEvent leave; // takes away where the drop was to go
        QTextEdit::dragLeaveEvent(&leave);
    } else {
        m_dropped = in.get();
        QTextEdit::dropEvent(event);
        m_dropped = nullptr;
    }
    // Told after the drop is answered: the program it came from waits for the answer meanwhile.
    QTimer::singleShot(0, this, [this, in] { tell(*in, true); });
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
