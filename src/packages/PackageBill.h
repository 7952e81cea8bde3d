#pragma once
// The closing of a grooming package: its totals with the package discount, its one bill in the
// clinic's ledger (VACINAS of HISTORICO_CLINICO), the summary sent to the customer's mobile and the
// file name of the contract picture.
#include "packages/ServicePayment.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace faunora {

// From this many visits on, the package takes its discount.
constexpr int kVisitasComDesconto = 4;

struct TotaisDoPacote {
    Cents servicos = 0, frete = 0, desconto = 0, total = 0;
};
// 10 % of the services (to the cent, half up) from four visits on; freight is charged per visit and
// takes no discount.
TotaisDoPacote totaisDoPacote(Cents servicos, int visitas, Cents fretePorVisita);

struct FaturaDoPacote {
    QString chave;
    QString nome, raca;   // as typed, not cut
    QString celular;      // without its area code
    Cents total = 0;
    QString usuario;      // the user label of who sold it
    QDateTime fechamento; // the moment of closing
};
// "_PACOTE - REX - BEAGLE - 14:22:10": what the cashier and the clean-up know the bill by.
QString nomeDaFatura(const QString& nome, const QString& raca, const QDateTime& fechamento);
// Adds the package's bill, unpaid; returns its CODIGO.
qint64 FaturaPacote(const FaturaDoPacote& fatura);

struct LinhaDoPacote {
    QDate dia;
    QString hora, servico;
};
// The summary text: "Faunora-PACOTE", a line per visit ("05/03-09:00 - B+HIG"), "Valor:" and the total,
// "Faunora-" and the store's short name ("A.Real", "Cascata", ... for stores 0 to 10, nothing for any
// other); lines end in a carriage return alone.
QString mensagemDoPacote(const QList<LinhaDoPacote>& visitas, const QString& total, int loja);

// The contract picture's path in the folder "pacote" (made when missing): phone and mobile reduced to
// their digits, then the moment of closing; empty when the folder cannot be made.
QString arquivoDoContrato(const QString& fone, const QString& celular, const QDateTime& fechamento);

} // namespace faunora
