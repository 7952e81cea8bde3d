#pragma once
// The store cashier's receiving of clinic charges and grooming-package bills: the unpaid charges of
// the last ten days by customer; a double-click shows the customer's unpaid rows (of any day, user or
// phone) with their total, and "RECEBER" takes exactly that total through the service payment dialog
// and marks those rows paid at this store. Esc is the only way out. A receipt goes step by step (its
// rows taken; the payment, which claims them under the receipt's key and, its money recorded, writes
// the store; the code shown; the package's visits): a step the file refuses leaves it where it stood,
// "RECEBER" again goes on from there, never taking the rows or the money twice, and "VOLTAR" or Esc
// first finish it, or give the rows back when no payment came. A run that ends by a signal (a logout,
// a shutdown) ends it the same way, without showing anything; rows whose money may have gone stay
// under the receipt's key for the next reader to settle. While the central server cannot tell what
// such a receipt recorded its rows stay out of the list, and the clerk is told so once.
#include "clinic/ClinicCashier.h"
#include "core/routines/BillsInPayment.h"

#include <QDialog>

class QGroupBox;
class QLabel;
class QTableWidget;

namespace faunora {

class RECEBIMENTO_VET : public QDialog {
    Q_OBJECT
public:
    explicit RECEBIMENTO_VET(QWidget* parent = nullptr);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void carregaResumo();
    void mostraDetalhes(int linha);
    enum class Pagamento { Feito, Cancelado, Perdido };

    void recebe();
    Pagamento cobraPagamento();
    void devolve();
    void concluiRecebimento();
    void marcaVisitasPagas();
    void terminaOuDevolve();
    void encerraComAExecucao();
    void recomecaDoResumo();

    enum class Etapa { Nenhuma, Tomadas, LojaRegistrada, CodigoMostrado };

    QGroupBox *m_resumo = nullptr, *m_detalhes = nullptr;
    QTableWidget *m_gradeResumo = nullptr, *m_gradeDetalhes = nullptr;
    QLabel *m_total = nullptr, *m_outras = nullptr;
    QList<LinhaAReceber> m_linhas;
    QList<CobrancaAReceber> m_cobrancas;
    Etapa m_etapa = Etapa::Nenhuma; // where the receipt of m_cobrancas stands
    QStringList m_pacotes;          // its package keys
    MarcaDeRecebimento m_marca;     // the mark its rows are taken under while their money is not recorded
    bool m_avisouEspera = false;    // the clerk was told that rows wait for the server
};

} // namespace faunora
