#pragma once
// Discount requests of a store: a discount type with its percentages and model reason
// (descontoTipo), one pre-generated coupon of the type's campaign handed out per request, the request
// logged in descontoLog, and later the number of the till receipt that registered it.
#include <QString>
#include <QStringList>
#include <optional>

namespace faunora {

QStringList tiposDesconto();

struct OpcoesDesconto {
    QStringList porcentagens;
    QString justificativa; // "\n" of the table turned into line breaks
};
std::optional<OpcoesDesconto> opcoesDoTipo(const QString& tipo);

// The description of the product of the barcode; with `tambemCodigo`, of the barcode or ERP code.
std::optional<QString> descricaoDoProduto(const QString& texto, bool tambemCodigo);

struct PedidoDesconto {
    QString tipo, desconto, justificativa, codigo, lote, vencimento, loja, funcionario, descricao, cpf;
};
// Claims a coupon of the campaign of the type and percentage and logs the request, together or not
// at all. Returns the coupon; nothing, with the reason in *motivo and nothing written, for an expiry
// that is no date, a percentage the type does not offer, or no coupon left. `chave` is made by the
// window before the request's first try and kept until the code is shown: a request whose key is
// logged already (an earlier try's COMMIT landed) returns that try's coupon and claims none.
std::optional<QString> solicitaDesconto(const PedidoDesconto& pedido, QString* motivo, const QString& chave = QString());

// Records the till receipt of the coupon's request; false for a number that is empty or not digits.
bool registraCupomFiscal(const QString& cupom, const QString& cupomFiscal);

} // namespace faunora
