/*
 * Fills the salesperson grid of one store. CarregaVendedores adds the rows and leaves the
 * admission date as text in column 1; TotalizaVendedores then works by the same capitalised name
 * and reads that text back for the newcomer flag, so loading must come first. TotalizaLoja writes
 * the reference row from two queries of its own.
 */
#include "reports/QuadranteVendedores.h"

#include "core/ProcessContext.h"
#include "reports/GradeQuadrante.h"
#include "reports/QuadranteSql.h"

#include <QSqlQuery>

namespace faunora {

using namespace quadrante;

namespace {

constexpr int kDiasDeNovato = 30;
const QString kDaLoja = QStringLiteral(" AND relacaoLojaServico.IdServico = ?");
const QString kPorVendedor = QStringLiteral(" GROUP BY relacaoLojaServico.NomeLoja, operadorPDV.nome");
const QString kOrdemDosVendedores = QStringLiteral(" ORDER BY relacaoLojaServico.NomeLoja, operadorPDV.nome");
// Built at start-up from kFiguras, which is ready by then because its inline definition comes
// earlier in this translation unit.
const QString kSelecaoDaLoja = QStringLiteral("SELECT relacaoLojaServico.NomeLoja, ") + kFiguras;
const QString kPorLoja = QStringLiteral(" GROUP BY relacaoLojaServico.NomeLoja ORDER BY relacaoLojaServico.NomeLoja");

// A null or unreadable date becomes an empty text, which novato later takes as no known admission.
QString dataComoTexto(const QVariant& valor)
{
    const QDate data = valor.toDate();
    return data.isValid() ? data.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

// For a period ending on 30 June, an admission on 1 June is 29 days back and gives "SIM", while 31
// May is 30 days back and gives "NÃO". An admission after the period gives a negative count, hence
// "SIM".
QString novato(const QString& admissao, const QDate& ultimoDia)
{
    const QDate admitido = QDate::fromString(admissao, QStringLiteral("dd/MM/yyyy"));
    const bool sim = admitido.isValid() && admitido.daysTo(ultimoDia) < kDiasDeNovato;
    return sim ? QStringLiteral("SIM") : QStringLiteral("NÃO");
}

} // namespace

namespace quadrante {

QString sqlVendedoresDaLoja()
{
    return QStringLiteral("SELECT relacaoLojaServico.NomeLoja, operadorPDV.nome, operadorPDV.DATAADMIS, operadorPDV.DATANASC")
           + kLinhasDoVendedor + QStringLiteral(" AND operadorPDV.inativo = 0") + kNoPeriodo + kDaLoja + kPorVendedor
           + QStringLiteral(" HAVING COUNT(cupomFiscal.idCupomFiscal) > ?") + kOrdemDosVendedores;
}

QString sqlFigurasDosVendedores()
{
    // The cut-off here counts distinct receipts, whereas sqlVendedoresDaLoja counts lines: a
    // single receipt of 12 lines passes a cut-off of 10 there but counts as 1 here.
    return QStringLiteral("SELECT relacaoLojaServico.NomeLoja, operadorPDV.nome, ") + kFiguras + kLinhasDoVendedor + kNoPeriodo
           + kDaLoja + kPorVendedor + QStringLiteral(" HAVING COUNT(DISTINCT cupomFiscal.idCupomFiscal) > ?")
           + kOrdemDosVendedores;
}

QString sqlFigurasIdentificadasDaLoja() { return kSelecaoDaLoja + kLinhasDoVendedor + kNoPeriodo + kDaLoja + kPorLoja; }
QString sqlFigurasDaLoja() { return kSelecaoDaLoja + kLinhasDaLoja + kNoPeriodo + kDaLoja + kPorLoja; }

} // namespace quadrante

void CarregaVendedores(GradeQuadrante& grade, int loja, qint64 corte, const QDate& primeiro, const QDate& ultimo)
{
    CentralDb db = dbClientes();
    QSqlQuery q = db.query(sqlVendedoresDaLoja(), limites(primeiro, ultimo) + QVariantList{loja, corte});
    while (q.next()) {
        const int linha = grade.adicionaLinha();
        grade.setTexto(linha, 0, q.value(1).toString().toUpper());
        grade.setTexto(linha, 1, dataComoTexto(q.value(2)));
        grade.setTexto(linha, 2, dataComoTexto(q.value(3)));
    }
}

void TotalizaVendedores(GradeQuadrante& grade, int loja, qint64 corte, const PeriodoQuadrante& periodo, int k)
{
    CentralDb db = dbClientes();
    QSqlQuery q = db.query(sqlFigurasDosVendedores(), limites(periodo) + QVariantList{loja, corte});
    // The flag is set on each row that escrevePeriodo hands back, using the date text already in
    // that row.
    while (q.next())
        for (int linha : grade.escrevePeriodo(q.value(1).toString().toUpper(), k, q.value(2), q.value(3), q.value(4)))
            grade.setTexto(linha, GradeQuadrante::colunaNovato(k), novato(grade.texto(linha, 1), periodo.fim));
}

void TotalizaLoja(GradeQuadrante& grade, int loja, const PeriodoQuadrante& periodo, int k)
{
    constexpr int ref = GradeQuadrante::kLinhaReferencia;
    CentralDb db = dbClientes();
    QSqlQuery identificadas = db.query(sqlFigurasIdentificadasDaLoja(), limites(periodo) + QVariantList{loja});
    // The grouped query returns no row when the period has no identified sale; the name and the
    // averages are then not written. The totals below depend on their own query, so they can still
    // appear.
    if (identificadas.next()) {
        grade.setTexto(ref, 0, identificadas.value(0).toString());
        grade.escreveMedias(ref, k, identificadas.value(1), identificadas.value(2), identificadas.value(3));
    }
    QSqlQuery todas = db.query(sqlFigurasDaLoja(), limites(periodo) + QVariantList{loja});
    if (todas.next())
        grade.escreveTotais(ref, k, todas.value(1), todas.value(3));
}

} // namespace faunora
