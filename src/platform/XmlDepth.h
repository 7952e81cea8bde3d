#pragma once
// How deep an XML text from a file or a peer nests, found in one stream pass before any document is
// built: a document parser takes time and stack that grow with the depth, so a file or an answer
// nested past the limit is refused first.
#include <QByteArray>

namespace faunora {

// Far deeper than any invoice, workbook part or service answer the system reads.
constexpr int kXmlDepthLimit = 64;

// Whether the text nests no deeper than `limit` elements. Other faults (a text that is no XML) are
// left to the reader, which names them as it always has.
bool xmlDepthWithin(const QByteArray& xml, int limit = kXmlDepthLimit);

} // namespace faunora
