#pragma once
// "Relatório Quadrante": every salesperson of the run's store against the store over four weeks or
// four months. Mode "K", the menu's "QUADRANTE" and batch sub-task 9 open it; it runs by itself
// (processes, mails its picture to the store and closes) in an unattended run and under
// Parametro(20) "AUTO". "Loja" opens the store report.
#include "reports/TelaQuadrante.h"

namespace faunora {

class MetaAcompanhamento : public TelaQuadrante {
    Q_OBJECT
public:
    explicit MetaAcompanhamento(QWidget* parent = nullptr);

    // The tiny button at the right edge: the automatic run, started by hand.
    void cmd_Auto_Click();
    // "Loja": the store report, modally; an automatic run of this report waits until it has closed.
    void Command1_Click();

protected:
    void carregaLinhas(const SpanQuadrante& span, qint64 corte) override;
    void totalizaPeriodo(const PeriodoQuadrante& periodo, int k, qint64 corte) override;
    bool automatico() const override;
    QString emailPadrao() const override;
    void depoisDoEmail() override;

private:
    int loja() const;
};

} // namespace faunora
