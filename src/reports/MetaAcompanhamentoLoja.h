#pragma once
// "Relatório Quadrante Loja": every store against the whole chain over four weeks or four months, the
// salesperson report's twin. Its hidden store list is the mailing list of its automatic run (under
// Parametro(20) "AUTO"), which mails the same picture to every store with an address. Opening it
// points both central connection texts at the servers it reads, for the rest of the run.
#include "reports/TelaQuadrante.h"

namespace faunora {

class MetaAcompanhamentoLoja : public TelaQuadrante {
    Q_OBJECT
public:
    explicit MetaAcompanhamentoLoja(QWidget* parent = nullptr);

    // The automatic run started from code: Parametro(20) "AUTO", then the activation step. No button
    // calls it (the salesperson report's tiny button has no twin here).
    void iniciaAutomatico();

protected:
    void carregaLinhas(const SpanQuadrante& span, qint64 corte) override;
    void totalizaPeriodo(const PeriodoQuadrante& periodo, int k, qint64 corte) override;
    bool automatico() const override;
    QString emailPadrao() const override;
    void depoisDoEmail() override {}
};

} // namespace faunora
