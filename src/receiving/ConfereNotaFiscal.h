#pragma once
// The invoice comparison of a supplier entry: the counted quantities of the preview grid against the
// latest recording of the approved invoice (`nfeRecebida`). Each counted row gets the invoice's
// quantity in "Qtd NF"; a row whose quantities differ (as numbers), or that the invoice lacks, is
// marked red; invoice items nobody counted are listed. Any difference hides "Gerar Arquivos Nota
// Fiscal", so a faulty entry file is never written.
#include "receiving/GradeContagem.h"

namespace faunora {

// A code in its 13-digit form: an all-digit code as its number padded with zeros to 13 digits (longer
// numbers keep every digit), any other code as it stands. Two codes match when these are equal.
QString codigo13(const QString& codigo);

// Compares the grid with the invoice whose key contains `chave`: fills "Qtd NF", the marks, the list
// of items not counted (`naoBipados`, shown under "PRODUTOS NÃO BIPADOS") and `gerarOculto`.
void ConfereNotaFiscal(GradeContagem& grade, const QString& chave);

// Tells the user which invoice items nobody counted, when the comparison found any.
void avisaNaoBipados(const GradeContagem& grade);

} // namespace faunora
