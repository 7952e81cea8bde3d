#pragma once
// The two small catalogue editors of the upkeep tools: a product's units, conversion factor and
// supplier data; and the pairs of substitute products.
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace faunora {

struct DadosUnidade {
    QString chave; // code or barcode, as typed
    QString descr, unidade, unidadeFornecedor, fatorConversao, cnpj, codigoFornecedor, peso;
};

// The product of the key (barcode, then code); nothing with *motivo when unknown or ambiguous.
std::optional<DadosUnidade> leDadosUnidade(const QString& chave, QString* motivo);
// Writes the product found by the key: the description in proper-name form, units, factor (as typed),
// CNPJ and supplier code upper-cased, the weight read by readNumberBR (empty: NULL). False with
// *motivo, writing nothing, for an empty description (no reason), an unknown or ambiguous key, a
// weight that is no number, a value that does not fit its column (the field named) or a refusal of
// the database; a change whose answer was lost after it went is told as maybe written.
bool gravaDadosUnidade(const DadosUnidade& d, QString* motivo);

// The recorded pairs, newest first: id, staying code, its description, leaving code, its
// description, the day recorded ("dd/MM/yyyy" or empty).
QList<QStringList> substitutos();
// "<descr> - <model>" of the product of that code; nothing when the code names none.
std::optional<QString> rotuloDoProduto(const QString& codigo);
// A pair written under `chave`, the key the window made before the pair's first try: a pair tried
// again after its answer was lost finds the row of the first and writes no second (which the order's
// substitute sales would count twice).
void insereSubstituto(const QString& codFica, const QString& codSai, const QString& chave);
void excluiSubstituto(const QString& id);
// Makes the product active again (unit "UN").
void reativaProduto(const QString& codigo);

} // namespace faunora
