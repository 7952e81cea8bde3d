#pragma once
// The files the store ERP picks up from fixed folders of the program folder, one per press of "Gerar
// Arquivos Nota Fiscal", of the kind of the operation: the inventory ("INV"), the goods entry
// ("ENTRA", in CSV_ENTRADA), the transfer between stores ("TRANS", in CSV_TRANSF) and the sale to a
// customer ("VENDA", in CSV_VENDA); the entry and the transfer of the origin named exactly "Deposito",
// and the inventory of an origin whose name holds "Deposito", go under DEPOSITO. Windows-1252, CR LF,
// fields separated by ";" as the grid shows them; a code of exactly 11 characters gets a leading "0"
// (not in the sale file). A ";" or a line break inside a cell becomes a blank, so every line keeps its
// fields; the typed name and the store names lose "/" and "\", so a file stays in its folder.
#include "receiving/EscolhasColetor.h"
#include "receiving/GradeContagem.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace faunora {

struct ArquivoERP {
    QString pasta; // under the program folder, written the Windows way ("DEPOSITO\CSV_ENTRADA"); empty: the folder itself
    QString nome;
    QStringList linhas;
};

// The file of the operation chosen, named by `agora`; `nomeInventario` is the name typed for an
// inventory (used as typed, an empty one included).
ArquivoERP arquivoERP(const GradeContagem& grade, const EscolhasColetor& escolhas, const QDateTime& agora,
                      const QString& nomeInventario = QString());

// Writes the file whole, creating its folders when missing; returns its full path, or an empty text
// with the reason in `motivo`. The name is to the minute and the ERP reads every file: one another
// export of the same minute made is never replaced, and this one is refused instead.
QString gravaArquivoERP(const ArquivoERP& arquivo, QString* motivo);

} // namespace faunora
