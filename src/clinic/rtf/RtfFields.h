#pragma once
// The fields of the clinic's documents ({\field{\*\fldinst ...}{\fldrslt ...}}): what a field shows is
// read as text, and each run of it carries the field's instruction, so that a save writes the field
// again around it; a link (HYPERLINK) is an anchor to its address as well.
#include <QString>
#include <QTextFormat>

namespace faunora {

// QString: the instruction of the field a run shows (apart from the properties of RtfObjects.h).
constexpr int kRtfFieldInstruction = QTextFormat::UserProperty + 64;

// The address a HYPERLINK instruction goes to (its bookmark, \l "name", as "#name"); empty for any
// other field.
QString rtfFieldLink(const QString& instruction);

} // namespace faunora
