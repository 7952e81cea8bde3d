#pragma once
// The clinic editors' own cut, copy and drag. Each screen runs as a program of its own, so what is
// cut or copied travels as bytes: beside what any program gets of a selection (its text, HTML), the
// selection goes as the clinic's RTF in a clipboard format of the clinic's own, written by the
// document writer (pictures with their data and size, embedded files, hidden text, formatting) and
// read back by the document reader, so a paste into a clinic document, in this program or another,
// gets back everything it held. What another program gets is bounded, so the display server carries
// it in one piece whatever the selection holds: the clinic's RTF of a large selection goes through a
// file (SelectionHandOver.h), and HTML too large goes as the text alone. Inside the program that made
// it, a selection is pasted or dropped from what the program holds, never through a file, so it comes
// back whole whatever the temporary folder. The plain text is the text alone, never a placeholder for
// a picture or a file; a selection that holds more than its text says so (WholeMoves.h), so a text
// box that takes only the text never takes it as a move.
#include <QByteArray>
#include <QString>

class QMimeData;
class QTextDocumentFragment;

namespace faunora {

// The clipboard format of a clinic document's selection: its RTF (or a note naming the file of it).
inline const QString kClinicRtfFormat = QStringLiteral("application/x-faunora-clinic-rtf");

// What the clipboard or a drag takes of a selection: `ordinary` (what the text box makes of it for
// every program, which this takes over) and the clinic's RTF of `selection`, written when first asked.
QMimeData* clinicSelectionData(QMimeData* ordinary, const QTextDocumentFragment& selection);

// Whether `source` holds a selection of a clinic document.
bool hasClinicSelection(const QMimeData* source);

// Whether `source` is a selection this program made (its own clipboard's, or its own drag's).
bool isOwnClinicSelection(const QMimeData* source);

// The RTF of the clinic selection `source` holds: this program's own from what it holds, another
// program's as that program hands it over; empty with the reason in `refusal` when another program
// could not hand it over whole, `giverKeepsIt` set when that program is known to run and offer it still.
QByteArray clinicSelectionRtf(const QMimeData* source, QString* refusal, bool* giverKeepsIt = nullptr);

} // namespace faunora
