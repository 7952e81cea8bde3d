#pragma once
// The money of a payment as its receipt's key finds it: a row on the central server, or one kept in
// the store's contingency (CONTINGENCIA of CADASTRO_97), as the payment dialog writes them.
#include "platform/LocalDb.h"
#include "support/TestDatabase.h"

namespace faunora::test {

// A cash row of `valor` on the server, of the receipt `receipt`.
inline void moneyOnTheServer(const QString& receipt, int loja, const QString& funcionario, double valor)
{
    execClientes("INSERT INTO recebimentoAntigo (loja, funcionario, valor, tipo, baixado, responsavel, obs, chaveRecebimento)"
                 " VALUES (?, ?, ?, 'DINHEIRO', 0, '', '', ?)",
                 {loja, funcionario, valor, receipt + ":DINHEIRO"});
}

// A card row of the receipt `receipt` kept in contingency.
inline void moneyKeptInContingency(const QString& receipt, int loja)
{
    LocalDb("CADASTRO_97").execute("INSERT INTO CONTINGENCIA (SQL, DATA_HORA) VALUES (?, '2024-03-05 10:00:00')",
                                   {QString("INSERT INTO `recebimentoAntigo` (`loja`, `chaveRecebimento`) VALUES ('%1','%2:CREDITO');")
                                        .arg(loja)
                                        .arg(receipt)});
}

} // namespace faunora::test
