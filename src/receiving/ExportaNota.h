#pragma once
// The invoice grid as a text file a spreadsheet opens: one line per grid row (the headers first),
// the texts of columns 0 to 33 as the cells show them, joined by ";", nothing quoted. Columns 34 to
// 43 stay out.
#include <QString>
#include <QStringList>

namespace faunora {

class NotaGrid;

QStringList linhasDaExportacao(const NotaGrid& grade);

// The name a save dialog proposes for the export: the key label's text and ".CSV", with any
// character a file name cannot hold turned into "_".
QString nomeDaExportacao(const QString& chave);

} // namespace faunora
