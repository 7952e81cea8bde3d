#pragma once
// The cashier's side of the clinic's ledger (VACINAS of HISTORICO_CLINICO): the unpaid charges of the
// last ten days by customer, one customer's unpaid rows, and the receipt that marks exactly those
// rows paid at this store. Grooming-package bills are charges like any other; their key then turns
// the package's visits paid.
#include "clinic/ItemLedger.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace faunora {

// One line of the summary: a customer as entered by one user under one phone.
struct LinhaAReceber {
    QString nome, cpf, telefone, usuario;
    double total = 0;
};
// The unpaid charges dated from ten days before `hoje` on, one line per name, CPF, phone and user.
// A missing name or CPF counts as empty. `esperandoOServidor` (when given) says how many receipts of
// ended runs wait for the central server to tell what they recorded: their bills stay out meanwhile.
QList<LinhaAReceber> contasAReceber(const QDate& hoje, int* esperandoOServidor = nullptr);

struct CobrancaAReceber {
    ShownItem linha; // the row as listed: its key and what makes it that row
    QString data; // ISO day
    QString descricao;
    double qtd = 0, total = 0;
    QString chave; // VAC_FATURADO_USUARIO: a package bill's key, else who billed the item
    bool chaveNula = true;
};
// Every unpaid row of that name and CPF, whatever its day, phone or user, oldest first.
QList<CobrancaAReceber> cobrancasDoCliente(const QString& nome, const QString& cpf);

// What the payment dialog is handed: each row's CODIGO followed by ", " ("12, 15, "), the sum of
// the rows, and "TOSA PACOTE" when the first row is a package bill, else "VET".
QString notaDoRecebimento(const QList<CobrancaAReceber>& cobrancas);
double valorDoRecebimento(const QList<CobrancaAReceber>& cobrancas);
QString tipoDoRecebimento(const QList<CobrancaAReceber>& cobrancas);
bool ehFaturaDePacote(const CobrancaAReceber& cobranca);

// A receipt takes its rows before any money is taken: recebeCobrancas marks them paid in one
// transaction, each row only while it is still unpaid and still the row listed (the file gives a
// deleted row's key to the next item entered, maybe another client's), and keeps the marks only when
// it marked every row listed. Another counter that was paid for one of them meanwhile, the clean-up
// that removed one, or a row deleted and its key given again, leaves the receipt with nothing marked
// and nothing to charge (nullopt). Otherwise it returns the package keys among the rows. Until the
// money is recorded the rows carry `marca`, this run's (core/routines/BillsInPayment.h), so that a run
// that ends before leaves them to the next reader to settle.
std::optional<QStringList> recebeCobrancas(const QList<CobrancaAReceber>& cobrancas, const QString& marca);
// The rows this run took move from mark `de` to `para` (the receipt's key added as its money is sent,
// or taken off as the money surely did not go), every row or none. False when they are no longer all
// this receipt's (its run was taken for ended and they were settled meanwhile).
bool remarcaCobrancas(const QList<CobrancaAReceber>& cobrancas, const QString& de, const QString& para);
// The payment was recorded: the rows taken under `marca` were received at `loja`, and are paid.
void registraLojaDoRecebimento(const QList<CobrancaAReceber>& cobrancas, int loja, const QString& marca);
// The payment was cancelled: the rows this run took under `marca`, whose money it did not record,
// are unpaid again.
void devolveCobrancas(const QList<CobrancaAReceber>& cobrancas, const QString& marca);

} // namespace faunora
