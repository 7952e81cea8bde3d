#pragma once
// The store's look-up of the chain's grooming prices, narrowed by a part of the breed name.
#include <QDialog>

class QLineEdit;
class QStandardItemModel;

namespace faunora {

struct PrecoDeTosa;

class TABELA_TOSA : public QDialog {
    Q_OBJECT
public:
    explicit TABELA_TOSA(QWidget* parent = nullptr);

private:
    void buildControls();
    void mostra(const QList<PrecoDeTosa>& precos);
    void busca();

    QLineEdit* m_raca = nullptr;
    QStandardItemModel* m_precos = nullptr;
};

} // namespace faunora
