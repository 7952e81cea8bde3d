/*
 * Compares the count with the invoice through an index from 13-digit code to grid rows, so that
 * codes differing only in leading zeros meet. Invoice items either fill "Qtd NF" or join the list
 * of those not counted; the marking pass must follow, since it reads the filled cells.
 */
#include "receiving/ConfereNotaFiscal.h"

#include "platform/MsgBox.h"
#include "receiving/NotasRecebidas.h"

#include <QHash>
#include <algorithm>
#include <cmath>

namespace faunora {

namespace {

// Quantities agree when they are the same number to the places the invoice keeps (four).
bool mesmaQuantidade(const QString& contada, const QString& daNota)
{
    const std::optional<double> a = numeroNaContagem(contada), b = numeroNaContagem(daNota);
    // 1.00004 agrees with 1, as both round to 10000; 1.0001 gives 10001 and differs. A text that
    // gives no number agrees with nothing.
    return a && b && std::llround(*a * 10000) == std::llround(*b * 10000);
}

} // namespace

QString codigo13(const QString& codigo)
{
    if (codigo.isEmpty() || !std::all_of(codigo.cbegin(), codigo.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return codigo;
    qsizetype zeros = 0;
    // Stops before the last digit, so "000" keeps one zero; "0012345" becomes "0000000012345".
    while (zeros < codigo.size() - 1 && codigo[zeros] == u'0')
        ++zeros;
    return codigo.mid(zeros).rightJustified(13, u'0');
}

void ConfereNotaFiscal(GradeContagem& grade, const QString& chave)
{
    grade.naoBipados.clear();
    QHash<QString, QList<qsizetype>> linhasPorCodigo;
    for (qsizetype i = 0; i < grade.linhas.size(); ++i)
        linhasPorCodigo[codigo13(grade.linhas[i].texto[kCodigo])] << i;
    for (const ItemRecebido& item : itensDaUltimaGravacao(chave)) {
        const QList<qsizetype> linhas = linhasPorCodigo.value(codigo13(item.eanLive));
        for (qsizetype i : linhas)
            grade.linhas[i].texto[kQtdNF] = quantidadeNaContagem(item.quantidade);
        if (linhas.isEmpty()) {
            grade.naoBipados << item.descricao;
            grade.listaVisivel = true;
            grade.gerarOculto = true;
        }
    }
    for (LinhaContagem& l : grade.linhas) {
        if (!mesmaQuantidade(l.texto[kQtdade], l.texto[kQtdNF])) {
            l.fundo[kQtdNF] = kCorDifereNota;
            grade.gerarOculto = true;
        }
    }
}

void avisaNaoBipados(const GradeContagem& grade)
{
    if (!grade.naoBipados.isEmpty())
        MsgBox(QStringLiteral("Produtos Não Encontrado na Conferencia: \r\n") + grade.naoBipados.join(QString()));
}

} // namespace faunora
