#pragma once
// A product's special price in a campaign of tabelaAtacado (named by a four-digit prefix): its sale
// price times the factor of the product itself, else of its model, else of its loyalty class
// (three characters each), else of "TODOS", else 1.
#include <QString>
#include <QVariant>

namespace faunora {

struct PrecoEspecial {
    enum class Situacao { Ok, SemTabela, SemProduto } situacao = Situacao::Ok;
    QString descr;
    QVariant preco;
    double fator = 1;
};

PrecoEspecial calculaPrecoEspecial(const QString& prefixo, const QVariant& codigo);

} // namespace faunora
