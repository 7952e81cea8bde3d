#pragma once
// What the legacy loaders of the local product file share: the file PRODUTOS opened with its tables
// and columns completed (a store's file may predate them), and the reading of numbers, texts and
// dates that come from the ERP's tables or the local file.
#include "platform/LocalDb.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <optional>

namespace faunora {

// The local product file, with PRCADAST, PRDEPARTAMENTO, PRGRUPO, PRMODELO, REGRAS_PROMOCAO and
// PEDIDO_RESPONSAVEL as db/local/produtos.sql makes them (a table or column it lacks is added first).
class ProdutosLocais : public LocalDb {
public:
    ProdutosLocais();
};

// A number of a table or a database: a number as it is, a logical as 1 or 0, a text read the pt-BR
// way (readNumberBR: "12,5" and "12.5" are 12.5). Nothing for a NULL or a blank text; `invalido` is
// set when the value is a text that is no number.
std::optional<double> numeroLido(const QVariant& valor, bool* invalido = nullptr);
// A date of a table or a database: a date or the date of a date and time, or a text written
// "dd/MM/yyyy" or "yyyy-MM-dd" (a time after it is ignored). Nothing for a NULL or a blank text;
// `invalido` is set for any other text.
std::optional<QDate> dataLida(const QVariant& valor, bool* invalido = nullptr);
// A value as text: a logical as "1" or "0", a number as textoDaTabela writes it, a date as
// "yyyy-MM-dd", a NULL as the empty text (never a null text), a text exactly as it is.
QString textoLido(const QVariant& valor);

} // namespace faunora
