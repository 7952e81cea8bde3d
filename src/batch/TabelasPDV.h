#pragma once
// Sub-task 2, on a till computer: the till's own product and customer tables (`Produto` and
// `clientes` of the till's folder, setting FAUNORA_PDV_DIR) copied into `produtosPDV` (faunoradb2) and
// `clientesPDV` (faunoradb4), replacing whatever those held for this store and till. The till's
// number is asked ("Numero PDV"); under the scheduler nobody answers, so the box answers the setting
// FAUNORA_NUMERO_PDV (empty unless set), and a till without it copies nothing.
#include <QList>
#include <QString>
#include <QVariantList>
#include <functional>
#include <optional>

class QWidget;

namespace faunora {

class DbfTable;
class SqlSession;

// The till's number typed at the prompt: a whole number that fits 16 bits, blanks around allowed.
// Nothing for an empty answer (Cancel included) or anything else.
std::optional<short> numeroDoPdv(const QString& resposta);

// The rows of `produtosPDV` from the till's `Produto` (codigo, preco, tribut, cod_alt, config3,
// config4, descmax, without store and till): the code as a whole number ("000123" is 123), price and
// maximum discount as numbers with all their decimals ("12,5" is 12.5; empty is NULL). A record whose
// code or number is no number is left out, logged.
QList<QVariantList> produtosDoPdv(const DbfTable& produto);
// The rows of `clientesPDV` from the till's `clientes` (CPF, Atividade).
QList<QVariantList> clientesDoPdv(const DbfTable& clientes);

// Replaces the till's rows of `tabela` ("produtosPDV" or "clientesPDV", whose columns after numeroLoja
// and numeroPDV are `colunas`) with `linhas`, in one transaction: a failure keeps the old rows. A row
// whose values do not fit is logged and left out. `progresso` is told a row's first value now and
// then. Returns the number of rows written.
int substituiLinhasDoPdv(SqlSession& db, const QString& tabela, const QStringList& colunas, short loja, short pdv,
                         const QList<QVariantList>& linhas, const std::function<void(const QString&)>& progresso = {});

// The whole sub-task for store numLoja, the batch window's caption (may be nullptr) showing
// "Produto <code>" and "Cliente <CPF>". Both tables are read before anything is written: a missing or
// damaged table, and failures of the database, rise.
void SobeTabelasPDV(QWidget* janelaDoLote);

} // namespace faunora
