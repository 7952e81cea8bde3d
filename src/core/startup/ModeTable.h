#pragma once
// The modes of the command line (its second character, upper-cased) and the screen each opens.
#include <QChar>
#include <QList>
#include <QPair>
#include <QString>

namespace faunora {

// Mode character and window name, in the order of the table.
const QList<QPair<QChar, QString>>& modeTable();

// The screen of a mode, compared upper-cased; empty for a character the table does not name.
QString screenForMode(QChar mode);

} // namespace faunora
