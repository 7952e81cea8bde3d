#include "reports/MetaAcompanhamentoLoja.h"

#include "core/ProcessContext.h"
#include "core/startup/BuiltInConnections.h"
#include "reports/CorreioRelatorios.h"
#include "reports/EntradaLoja.h"
#include "reports/QuadranteLojas.h"

#include <QComboBox>

namespace faunora {

MetaAcompanhamentoLoja::MetaAcompanhamentoLoja(QWidget* parent)
    : TelaQuadrante(parent, QStringLiteral("MetaAcompanhamentoLoja"), QStringLiteral("Relatório Quadrante Loja"))
{
    // The chain's figures are read on the second server and start-up's built-in faunoradb4, and the
    // rest of the run (the salesperson report that opened this one included) stays on them.
    useSecondServerCnStringProdutos();
    CnStringClientes = builtInCnStringClientes();

    QPalette fundo = palette(); // the option buttons show it through
    fundo.setColor(QPalette::Window, QColor(255, 192, 192));
    setPalette(fundo);
    lista()->hide();
    mostraLista(listaDeLojas(),
                QStringLiteral("Nenhuma loja tem e-mail na relação de lojas: o Relatório Quadrante Loja não pode ser aberto."));
}

void MetaAcompanhamentoLoja::iniciaAutomatico()
{
    Parametro[20] = QStringLiteral("AUTO");
    retomaAutomatico();
}

void MetaAcompanhamentoLoja::carregaLinhas(const SpanQuadrante& span, qint64 corte)
{
    CarregaLojasRelatorio(grade(), corte, span.inicial, span.final_);
}

void MetaAcompanhamentoLoja::totalizaPeriodo(const PeriodoQuadrante& periodo, int k, qint64)
{
    TotalizaLojas(grade(), periodo, k);
    TotalizaRede(grade(), periodo, k);
}

bool MetaAcompanhamentoLoja::automatico() const { return Parametro[20].toString() == QLatin1String("AUTO"); }

QString MetaAcompanhamentoLoja::emailPadrao() const { return emailDoGerente(); }

} // namespace faunora
