#pragma once
// The last step of sub-task 0: the ERP's till operators (the table `oper` of the folder "superdb")
// copied into `operadorPDV` (faunoradb4), new ones added and known ones overwritten, so that the
// salesperson reports find every operator by CPF. An operator whose CPF is NULL is of no use to them and
// is not copied; the till password is never copied (SENHA is written NULL, also over older copies).
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>

class QWidget;

namespace faunora {

class DbfTable;
class SqlSession;

// The columns of `operadorPDV` the copy writes, in the order of operadoresDoErp's values (SENHA apart).
const QStringList& colunasOperador();

// The operators of the ERP's table as their rows of `operadorPDV` (values in colunasOperador() order),
// in the table's order: the code as text, apostrophes removed from NOME, ENDERECO, NUM_ENDERE, BAIRRO
// and CIDADE, GERENTE and INATIVO as 1 or 0, an empty date as NULL. Records whose CPF is NULL are left
// out.
QList<QVariantList> operadoresDoErp(const DbfTable& oper);

// Writes the rows in one transaction (an operator whose values do not fit its columns is logged and
// left out); `progresso` is told an operator's name now and then. Returns how many were written.
int gravaOperadores(SqlSession& db, const QList<QVariantList>& operadores,
                    const std::function<void(const QString& nome)>& progresso = {});

// Reads the ERP's operator table and writes it, the batch window's caption (may be nullptr) showing
// the operators' names. A missing or damaged table, and failures of the database, rise.
void SobeOperadoresPDV(QWidget* janelaDoLote);

} // namespace faunora
