#include "clinic/ClinicClipboard.h"

#include "clinic/rtf/RtfWriter.h"

#include <QList>
#include <QMimeData>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include <memory>

namespace faunora {

namespace {

// A selection on the clipboard: the formats of the box's own data, which it answers, and the clinic's
// RTF. The RTF is written only when a paste asks for it: a selection made with the mouse goes to the
// system's selection clipboard every time, and a report's photos are not written out for that.
class ClinicSelectionData : public QMimeData {
public:
    ClinicSelectionData(QMimeData* ordinary, const QTextDocumentFragment& selection)
        : m_ordinary(ordinary), m_selection(selection)
    {
    }

    QStringList formats() const override
    {
        QStringList formats = m_ordinary->formats();
        if (!m_selection.isEmpty())
            formats << kClinicRtfFormat;
        return formats;
    }
    bool hasFormat(const QString& format) const override { return formats().contains(format); }

protected:
    QVariant retrieveData(const QString& format, QMetaType type) const override
    {
        if (format != kClinicRtfFormat)
            return m_ordinary->formats().contains(format) ? QVariant(m_ordinary->data(format))
                                                          : QMimeData::retrieveData(format, type);
        if (m_rtf.isEmpty() && !m_selection.isEmpty()) {
            QTextDocument selection;
            QTextCursor(&selection).insertFragment(m_selection);
            m_rtf = writeRtf(&selection);
        }
        return m_rtf;
    }

private:
    std::unique_ptr<QMimeData> m_ordinary;
    QTextDocumentFragment m_selection;
    mutable QByteArray m_rtf;
};

} // namespace

QMimeData* clinicSelectionData(QMimeData* ordinary, const QTextDocumentFragment& selection)
{
    return new ClinicSelectionData(ordinary, selection);
}

bool hasClinicSelection(const QMimeData* source) { return source && source->hasFormat(kClinicRtfFormat); }

} // namespace faunora
