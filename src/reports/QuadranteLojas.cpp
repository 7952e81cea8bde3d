/*
 * Fills the store report's grid with one query per step. CarregaLojasRelatorio adds the rows with
 * the store name in capitals, and TotalizaLojas hands the same capitalised name to escrevePeriodo,
 * so the rows have to be loaded first and both sides must keep the same spelling. The chain's
 * figures go to the fixed reference row instead.
 */
#include "reports/QuadranteLojas.h"

#include "core/ProcessContext.h"
#include "reports/GradeQuadrante.h"
#include "reports/QuadranteSql.h"

#include <QSqlQuery>

namespace faunora {

using namespace quadrante;

void CarregaLojasRelatorio(GradeQuadrante& grade, qint64 corte, const QDate& primeiro, const QDate& ultimo)
{
    CentralDb db = dbClientes();
    // The join yields one row per receipt line, so the HAVING counts lines: three receipts of four
    // lines count 12. The comparison is strict, and the cut-off is bound last because its question
    // mark follows the two of the period.
    QSqlQuery q = db.query(QStringLiteral("SELECT relacaoLojaServico.NomeLive") + kLinhasDoVendedor
                               + QStringLiteral(" AND operadorPDV.inativo = 0") + kNoPeriodo
                               + QStringLiteral(" GROUP BY relacaoLojaServico.NomeLoja"
                                                " HAVING COUNT(cupomFiscal.idCupomFiscal) > ?"
                                                " ORDER BY relacaoLojaServico.NomeLive"),
                           limites(primeiro, ultimo) + QVariantList{corte});
    while (q.next())
        grade.setTexto(grade.adicionaLinha(), 0, q.value(0).toString().toUpper());
}

void TotalizaLojas(GradeQuadrante& grade, const PeriodoQuadrante& periodo, int k)
{
    CentralDb db = dbClientes();
    QSqlQuery q = db.query(QStringLiteral("SELECT relacaoLojaServico.NomeLive, ") + kFiguras + kLinhasDaLoja + kNoPeriodo
                               + QStringLiteral(" GROUP BY relacaoLojaServico.NomeLive ORDER BY relacaoLojaServico.NomeLive"),
                           limites(periodo));
    while (q.next())
        grade.escrevePeriodo(q.value(0).toString().toUpper(), k, q.value(1), q.value(2), q.value(3));
}

void TotalizaRede(GradeQuadrante& grade, const PeriodoQuadrante& periodo, int k)
{
    constexpr int ref = GradeQuadrante::kLinhaReferencia;
    CentralDb db = dbClientes();
    QSqlQuery q = db.query(QStringLiteral("SELECT ") + kFiguras
                               + QStringLiteral(" FROM cupomFiscalItens JOIN cupomFiscal"
                                                " WHERE cupomFiscal.idCupomFiscal = cupomFiscalItens.idCupomFiscal"
                                                " AND cupomFiscal.Situacao = 'A'")
                               + kNoPeriodo,
                           limites(periodo));
    // An aggregate without GROUP BY gives one row even when no receipt matches, with null sums, so
    // an empty period still reaches the writes below.
    if (!q.next())
        return;
    grade.setTexto(ref, 0, QStringLiteral("Faunora"));
    grade.escreveMedias(ref, k, q.value(0), q.value(1), q.value(2));
    grade.escreveTotais(ref, k, q.value(0), q.value(2));
}

} // namespace faunora
