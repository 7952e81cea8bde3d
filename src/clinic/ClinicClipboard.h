#pragma once
// The clinic editors' own cut, copy and drag. Each screen runs as a program of its own, so what is
// cut or copied travels as bytes: beside what any program gets of a selection (plain text, HTML), the
// selection goes as the clinic's RTF in a clipboard format of the clinic's own, written by the
// document writer (pictures with their data and size, embedded files, hidden text, formatting) and
// read back by the document reader, so a paste into a clinic document, in this program or another,
// gets back everything it held.
#include <QString>

class QMimeData;
class QTextDocumentFragment;

namespace faunora {

// The clipboard format of a clinic document's selection: its RTF.
inline const QString kClinicRtfFormat = QStringLiteral("application/x-faunora-clinic-rtf");

// What the clipboard or a drag takes of a selection: `ordinary` (what the text box makes of it for
// every program, which this takes over) and the clinic's RTF of `selection`, written when first asked.
QMimeData* clinicSelectionData(QMimeData* ordinary, const QTextDocumentFragment& selection);

// Whether `source` holds a selection of a clinic document.
bool hasClinicSelection(const QMimeData* source);

} // namespace faunora
