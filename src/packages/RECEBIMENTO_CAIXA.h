#pragma once
// "FECHAMENTO DE SALDO": the service cash closing of the employee the user label names. CONFERIDO
// closes exactly the rows of the first list; the second list only shows the store's other open rows.
#include <QDialog>
#include <QList>

class QLabel;
class QTableWidget;

namespace faunora {

struct ServiceCash;

class RECEBIMENTO_CAIXA : public QDialog {
    Q_OBJECT
public:
    explicit RECEBIMENTO_CAIXA(QWidget* parent = nullptr);

private:
    void buildControls();
    void buildTotals();
    void showCash(const ServiceCash& cash);
    void onConferido();

    QLabel* m_user = nullptr;
    QTableWidget* m_own = nullptr;
    QTableWidget* m_others = nullptr;
    QList<qint64> m_listed;
};

} // namespace faunora
