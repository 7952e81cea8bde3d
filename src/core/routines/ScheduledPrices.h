#pragma once
// The first day of a price change, and loyalty-class and price changes scheduled for a given day
// (rows of PrecosLog that the batch robot applies when their day has come).
#include <QDate>
#include <QString>
#include <QVariant>

namespace faunora {

class SqlSession;

// The automatic first day of a price change: the coming Tuesday, never today; from Monday 14:00 on,
// the Tuesday of next week. Reads the program clock only.
QDate CalculaInicioVigencia();

// Schedules the change of product `codigo` from class `config4Atual` and price `precoAtual` to
// `config4Novo` and `precoNovo` on `primeiroDia`. A first day before today becomes
// CalculaInicioVigencia() and the caller's variable receives it. A last day after the first day makes
// the change temporary: a return row on `ultimoDia` and, when `promocaoFidelidade`, a "FIDELIDADE"
// promotion over the period in every store, its prices written "0,00" (priceText). Prices may be
// numbers or texts (readNumberBR). All rows are written in one transaction. Returns false, after
// telling the user and writing nothing, when a price is no number or too big for its column, or when
// a temporary change would end before its moved first day.
bool AgendaAlteracaoPreco(const QString& codigo, const QString& config4Atual, const QString& config4Novo,
                          const QVariant& precoAtual, const QVariant& precoNovo, QDate& primeiroDia,
                          const QDate& ultimoDia, bool promocaoFidelidade);
// The same inside the caller's session and transaction; on false nothing was written by it.
bool AgendaAlteracaoPreco(SqlSession& db, const QString& codigo, const QString& config4Atual,
                          const QString& config4Novo, const QVariant& precoAtual, const QVariant& precoNovo,
                          QDate& primeiroDia, const QDate& ultimoDia, bool promocaoFidelidade);

} // namespace faunora
