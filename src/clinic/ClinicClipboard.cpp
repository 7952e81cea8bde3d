#include "clinic/ClinicClipboard.h"

#include "clinic/SelectionHandOver.h"
#include "clinic/rtf/RtfBudget.h"
#include "clinic/rtf/RtfObjects.h"
#include "clinic/rtf/RtfWriter.h"
#include "platform/WholeMoves.h"

#include <QBuffer>
#include <QList>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextDocumentWriter>

#include <memory>

namespace faunora {

namespace {

// The most bytes a format of a selection takes as it is. The display server takes a request of up to
// 16 MiB, and the giving program ends when a drop asks for more in one piece.
constexpr qint64 kCarriedWhole = 4 * 1024 * 1024;

const QString kPlainText = QStringLiteral("text/plain");
const QString kHtml = QStringLiteral("text/html");
const QString kOdf = QStringLiteral("application/vnd.oasis.opendocument.text");

// A document of the text alone, in the formats of rich text other programs read.
QByteArray htmlOfText(const QString& text) { return Qt::convertFromPlainText(text, Qt::WhiteSpacePre).toUtf8(); }
QByteArray odfOfText(const QString& text)
{
    QTextDocument document(text);
    QBuffer bytes;
    QTextDocumentWriter(&bytes, "ODF").write(&document);
    return bytes.data();
}

// The bytes of the pictures' and embedded files' data a selection holds: what makes its RTF large.
qint64 objectBytes(const QTextDocumentFragment& selection)
{
    QTextDocument document;
    QTextCursor(&document).insertFragment(selection);
    qint64 bytes = 0;
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            for (const int data : {kRtfBlipBytes, kRtfFileBytes, kRtfRawGroup})
                bytes += format.property(data).toByteArray().size();
        }
    return bytes;
}

// A selection on the clipboard or dragged: the formats of the box's own data, which it answers, and the
// clinic's RTF. The RTF is written only when a paste asks for it: a selection made with the mouse goes
// to the system's selection clipboard every time, and a report's photos are not written out for that.
class ClinicSelectionData : public QMimeData {
public:
    ClinicSelectionData(QMimeData* ordinary, const QTextDocumentFragment& selection)
        : m_ordinary(ordinary), m_selection(selection)
    {
    }

    QStringList formats() const override
    {
        QStringList formats = m_ordinary->formats();
        if (text().isEmpty())
            formats.removeAll(kPlainText); // a picture alone is no text for a text box to take
        if (m_moreThanText)
            formats << kMoreThanText;
        if (!m_selection.isEmpty())
            formats << kClinicRtfFormat;
        return formats;
    }
    bool hasFormat(const QString& format) const override { return formats().contains(format); }

    // The selection's RTF, written when first asked and kept while the selection is offered: this
    // program pastes and drops it from here, whatever the temporary folder, and another program gets
    // it from here or through its file.
    const QByteArray& rtf() const
    {
        if (m_rtf.isEmpty() && !m_selection.isEmpty()) {
            QTextDocument selection;
            QTextCursor(&selection).insertFragment(m_selection);
            m_rtf = writeRtf(&selection);
        }
        return m_rtf;
    }

protected:
    QVariant retrieveData(const QString& format, QMetaType type) const override
    {
        if (format == kClinicRtfFormat)
            return handedOver();
        if (format == kPlainText)
            return text();
        if (format == kMoreThanText)
            return QByteArray("1");
        if (!m_ordinary->formats().contains(format))
            return QMimeData::retrieveData(format, type);
        const QByteArray bytes = m_ordinary->data(format);
        if (bytes.size() <= kCarriedWhole)
            return bytes;
        return format == kHtml ? htmlOfText(text()) : format == kOdf ? odfOfText(text()) : QByteArray();
    }

private:
    // The selection's text alone, made when first asked (a selection made with the mouse is offered
    // at every change), and whether the selection holds more.
    const QString& text() const
    {
        if (!m_textMade) {
            const QString shown = m_selection.toPlainText();
            m_text = shown;
            m_text.remove(QChar::ObjectReplacementCharacter);
            m_moreThanText = m_text.size() != shown.size();
            m_textMade = true;
        }
        return m_text;
    }

    // What another program gets of the selection's RTF: the RTF as it is, or, when larger than the
    // display server carries in one piece, the note of the file that will hold it. A selection whose
    // pictures and files make it large is written out just after the note has gone (the program that
    // asked waits for the file, not for the answer); a selection of text alone is written at once. A
    // file that could not be made or written is tried anew at the next request.
    QByteArray handedOver() const
    {
        if (m_file && m_file->failed())
            m_file.reset();
        if (m_file)
            return m_file->note();
        if (m_selection.isEmpty() || carriedWhole())
            return rtf();
        QString why;
        m_file = HandedOverFile::reserve(&why);
        if (!m_file)
            return handOverRefusalNote(why);
        m_file->writeSoon([this] { return rtf(); });
        return m_file->note();
    }
    // Whether the RTF goes as it is: one whose pictures and files make it large is not written out
    // to learn it.
    bool carriedWhole() const
    {
        if (m_rtf.isEmpty() && 2 * objectBytes(m_selection) > kCarriedWhole)
            return false;
        return rtf().size() <= kCarriedWhole;
    }

    std::unique_ptr<QMimeData> m_ordinary;
    QTextDocumentFragment m_selection;
    mutable QString m_text;
    mutable bool m_moreThanText = false;
    mutable bool m_textMade = false;
    mutable QByteArray m_rtf;
    mutable std::shared_ptr<HandedOverFile> m_file;
};

} // namespace

QMimeData* clinicSelectionData(QMimeData* ordinary, const QTextDocumentFragment& selection)
{
    return new ClinicSelectionData(ordinary, selection);
}

bool hasClinicSelection(const QMimeData* source) { return source && source->hasFormat(kClinicRtfFormat); }

bool isOwnClinicSelection(const QMimeData* source) { return dynamic_cast<const ClinicSelectionData*>(source) != nullptr; }

QByteArray clinicSelectionRtf(const QMimeData* source, QString* refusal, bool* giverKeepsIt)
{
    if (const auto* own = dynamic_cast<const ClinicSelectionData*>(source))
        return own->rtf();
    return receivedSelection(source->data(kClinicRtfFormat), kRtfMaxBytes, refusal, giverKeepsIt);
}

} // namespace faunora
