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
    QString chaveGravacao; // the save's key, made by the screen for the values it loaded
};

enum class ResultadoGravacao {
    Gravada,    // "Alterações Salvas com Sucesso"
    JaGravada,  // an earlier try under the same key is in: told, nothing written again
    NaoGravada, // told why: nothing written, or the server's answer lost after the commit went
};

// Asks what the changes need (dates, promotion), writes, and says "Alterações Salvas com Sucesso".
// NaoGravada, with the reason told and nothing written, when a date or a number is refused or the code
// is no whole number. The save claims the product's row under its key first, in its transaction: a
// save tried again after its answer was lost finds the earlier try in (its commit waited for, if still
// under way), says so and writes nothing twice (no second price row, log row or promotion).
ResultadoGravacao SalvaProduto(const TelaProduto& tela);

// What the screen keeps after a save: the saved values become the loaded ones.
GuardaProduto guardaDaTela(const TelaProduto& tela);

} // namespace faunora
