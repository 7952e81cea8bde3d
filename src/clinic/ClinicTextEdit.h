#pragma once
// The rich-text box of the clinic's documents: it loads and gives back RTF, takes pasted pictures and
// files copied in a file manager (embedded, shown as an icon with the file's name), offers paste on a
// right-click menu, and opens an embedded file on a double-click.
#include <QTextEdit>

namespace faunora {

class ClinicTextEdit : public QTextEdit {
    Q_OBJECT
public:
    explicit ClinicTextEdit(QWidget* parent, const QString& name);

    // Replaces the content; false (the box left empty) for damaged data.
    bool loadRtf(const QByteArray& rtf, QString* error = nullptr);
    QByteArray rtf() const;
    // What an empty box gives.
    static QByteArray emptyRtf();
    // A stored document that did not read: the box stays empty and read-only, and `damage` is told
    // with that; its screen writes nothing over the stored bytes.
    void showUnreadable(const QString& damage);
    bool unreadable() const { return m_unreadable; }

    // Opens the embedded file at that position of the text; false when there is none.
    bool openFileAt(int position);
    // Scales the picture selected (or the one just before the caret); false when there is none.
    bool scalePicture(double factor);
    // Inserts a picture file at the caret; false when it is no picture.
    bool insertPictureFile(const QString& path);
    // Embeds a file at the caret.
    void embedFile(const QString& path);

protected:
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    bool m_unreadable = false;
};

} // namespace faunora
