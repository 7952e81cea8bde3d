#pragma once
// The rich-text box of the clinic's documents: it loads and gives back RTF, takes pasted pictures and
// files copied in a file manager (embedded, shown as an icon with the file's name), offers paste on a
// right-click menu, and opens an embedded file on a double-click. What is cut, copied or dragged in it
// goes with everything it holds, and comes back whole in any clinic document (ClinicClipboard.h). What
// is pasted or dropped goes in whole or not at all (a file that does not fit keeps a drop out), so a
// move never loses what it moved; pictures past the document's bound are left out as read.
#include <QTextEdit>

#include <memory>

namespace faunora {

class ClinicTextEdit : public QTextEdit {
    Q_OBJECT
public:
    explicit ClinicTextEdit(QWidget* parent, const QString& name);

    // Replaces the content; false (the box left empty) for damaged data or a document over the
    // reader's bounds. `notices` gets a sentence for each picture left out (kept as read).
    bool loadRtf(const QByteArray& rtf, QString* error = nullptr, QStringList* notices = nullptr);
    // A stored document shown as its screen shows it: a document that does not read is told
    // ("<what> não pode ser mostrado: <why>") and left unreadable; pictures left out are told.
    bool showDocument(const QByteArray& rtf, const QString& what);
    QByteArray rtf() const;
    // A short digest of the document as the box would give it (rtfDigest): what a screen keeps to
    // tell whether its document changed since it was loaded or saved, taken without writing it.
    QByteArray digest() const;
    // What an empty box gives.
    static QByteArray emptyRtf();
    // A stored document that did not read: the box stays empty and read-only, and `damage` is told
    // with that; its screen writes nothing over the stored bytes.
    void showUnreadable(const QString& damage);
    bool unreadable() const { return m_unreadable; }
    // True when `rtf` (what the box gives) would read again within the reader's bounds; otherwise the
    // clerk is told why it is not stored and that the text stays on the screen.
    bool canStore(const QByteArray& rtf);

    // Opens the embedded file at that position of the text; false when there is none.
    bool openFileAt(int position);
    // Scales the picture selected (or the one just before the caret); false when there is none.
    bool scalePicture(double factor);
    // Inserts a picture file at the caret (PNG and JPEG kept as the file holds them, bitmaps, GIF and
    // icons as PNG), shown upright at its own size; false when it is no picture of a format the system
    // reads, or (with the reason in `refusal`) when the file is larger than a document takes, the
    // picture is over the rules of a picture or the document's pictures with it over the work rule.
    // A document takes as many pictures as staff put in: each is decoded only where it is drawn.
    bool insertPictureFile(const QString& path, QString* refusal = nullptr);
    // Embeds a file at the caret.
    void embedFile(const QString& path);

protected:
    QMimeData* createMimeDataFromSelection() const override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    struct Incoming;
    Incoming incoming(const QMimeData* source, qint64 heldWork) const;
    static Incoming selectionOf(const QMimeData* source, qint64 heldWork);
    static Incoming filesOf(const QStringList& paths);
    Incoming pictureOf(const QImage& image) const;
    Incoming pictureOf(const QByteArray& data, const QByteArray& kind) const;
    void put(Incoming& in);
    static void putSelection(QTextCursor& cursor, const QTextDocument& pasted);
    static void tell(const Incoming& in, bool dropped);
    bool insertImage(const QImage& image, QString* refusal);
    bool insertPictureData(const QByteArray& data, const QByteArray& kind, QString* refusal);
    static void tellPicturesLeftOut(const QStringList& notices);
    void answerDrag(QDragMoveEvent* event);
    std::shared_ptr<Incoming> dragged(const QDropEvent* event);

    bool m_unreadable = false;
    std::shared_ptr<Incoming> m_dragged; // what the drag over the box brings, read as it came in
    const QMimeData* m_draggedData = nullptr;
    bool m_firstAnswerGone = false; // the first answer to the drag over the box has gone
    Incoming* m_dropped = nullptr; // what the drop being taken brings, checked before it was taken
};

} // namespace faunora
