/*
 * Turns the invoice grid into semicolon-separated lines, from row 0 to the last and up to the
 * kPedido column, and derives the file name from the key.
 */
#include "receiving/ExportaNota.h"

#include "receiving/NotaGrid.h"

namespace faunora {

QStringList linhasDaExportacao(const NotaGrid& g)
{
    QStringList linhas;
    for (int r = 0; r <= g.lastRow(); ++r) {
        QStringList campos;
        for (int c = 0; c <= kPedido; ++c)
            campos << g.text(r, c);
        linhas << campos.join(u';');
    }
    return linhas;
}

QString nomeDaExportacao(const QString& chave)
{
    QString nome = chave.trimmed() + QStringLiteral(".CSV");
    // Windows refuses these characters in file names: "12/34" becomes "12_34.CSV".
    for (QChar& c : nome)
        if (QStringLiteral("/\\:*?\"<>|").contains(c) || c.unicode() < 32)
            c = u'_';
    return nome;
}

} // namespace faunora
