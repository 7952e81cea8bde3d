/*
 * Supplies the salesperson side of the report to TelaQuadrante: which rows the grid gets, how a
 * period is totalled, who receives the mail and when the report runs by itself. Store number and
 * address are both worked out from the list's current text at each call, so they follow the
 * selection. Parametro[20] is shared with the rest of the program and turns the automatic run on.
 */
#include "reports/MetaAcompanhamento.h"

#include "core/ProcessContext.h"
#include "core/screens/ScreenParts.h"
#include "platform/FormHelpers.h"
#include "platform/MsgBox.h"
#include "reports/EntradaLoja.h"
#include "reports/QuadranteVendedores.h"

#include <QComboBox>
#include <QPushButton>

namespace faunora {

MetaAcompanhamento::MetaAcompanhamento(QWidget* parent)
    : TelaQuadrante(parent, QStringLiteral("MetaAcompanhamento"), QStringLiteral("Relatório Quadrante"))
{
    QPalette fundo = palette();
    fundo.setColor(QPalette::Window, Qt::white);
    setPalette(fundo);

    QPushButton* auto_ = makeButton(this, QStringLiteral("cmd_Auto"), QStringLiteral("Command1"));
    auto_->setGeometry(twipsRect(18090, 420, 105, 195));
    connect(auto_, &QPushButton::clicked, this, &MetaAcompanhamento::cmd_Auto_Click);
    QPushButton* loja = makeButton(this, QStringLiteral("Command1"), QStringLiteral("Loja"));
    setButtonColour(loja, QColor(255, 0, 0));
    loja->setGeometry(twipsRect(17340, 90, 780, 300));
    connect(loja, &QPushButton::clicked, this, &MetaAcompanhamento::Command1_Click);

    // The list is narrowed to numLoja, so the run's own store is what loja() and emailPadrao()
    // find in it.
    mostraLista(listaDeLojas(numLoja),
                QStringLiteral("A loja %1 não tem e-mail na relação de lojas: o Relatório Quadrante não pode ser aberto.")
                    .arg(numLoja));
}

int MetaAcompanhamento::loja() const { return numeroDaLoja(lista()->currentText()); }

void MetaAcompanhamento::carregaLinhas(const SpanQuadrante& span, qint64 corte)
{
    CarregaVendedores(grade(), loja(), corte, span.inicial, span.final_);
}

void MetaAcompanhamento::totalizaPeriodo(const PeriodoQuadrante& periodo, int k, qint64 corte)
{
    // Salespeople first, then the store they are compared with; only the former have a cut-off. k
    // picks the block of columns: period 2 starts at 11 + 5 = 16.
    TotalizaVendedores(grade(), loja(), corte, periodo, k);
    TotalizaLoja(grade(), loja(), periodo, k);
}

// The command line's "A" (an unattended "KA" run, as start-up marks it) or the batch's "AUTO".
bool MetaAcompanhamento::automatico() const
{
    return isUnattended() || Parametro[20].toString() == QLatin1String("AUTO");
}

QString MetaAcompanhamento::emailPadrao() const { return emailDaLoja(lista()->currentText()); }

void MetaAcompanhamento::depoisDoEmail() { proximaEntradaOuFecha(); }

void MetaAcompanhamento::cmd_Auto_Click()
{
    // Set before resuming, because automatico() answers by it.
    Parametro[20] = QStringLiteral("AUTO");
    retomaAutomatico();
}

void MetaAcompanhamento::Command1_Click() { abreSobreEsta(QStringLiteral("MetaAcompanhamentoLoja")); }

} // namespace faunora
