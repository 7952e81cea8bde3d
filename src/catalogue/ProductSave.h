#pragma once
// Saving the product record screen: a loyalty-class change scheduled in the price log, a price or
// cost change recorded as dated price rows, and the product's other fields, all in one transaction
// after every question has been answered.
#include <QString>

namespace faunora {

// The values a product had when it was loaded, against which the save decides what changed.
struct GuardaProduto {
    QString venda, compra, config4, vendaFidelidade, unidade;
    QString base, desconto, ipi, mva, frete;
};

// The screen's boxes as they stand.
struct TelaProduto {
    QString codigo, descr, ncm, unidade, grupo, modelo;
    QString base, desconto, ipi, mva, frete, compra, venda;
    bool programarAlteracao = false;
    QString classe, vendaFidelidade;
    QString fatorEcommerce, fatorApp;
    QString cnpj, razao, codigoFornecedor, unidadeFornecedor, fatorConversao;
    QString altura, largura, comprimento, pesoBruto, pesoLiquido, multiploCompra;
    bool inativo = false, integraEcommerce = false, bloqueadoEcommerce = false, rappi = false;
    QString corredor, subCorredor;
    GuardaProduto guarda;
};

// Asks what the changes need (dates, promotion), writes, and says "Alterações Salvas com Sucesso".
// False, with the reason told and nothing written, when a date or a number is refused or the code is
// no whole number.
bool SalvaProduto(const TelaProduto& tela);

// What the screen keeps after a save: the saved values become the loaded ones.
GuardaProduto guardaDaTela(const TelaProduto& tela);

} // namespace faunora
