#pragma once
// The store's report of received clinic items: the items whose payment this store received, by
// their entry day between two days.
#include <QDialog>

class QLineEdit;
class QTableWidget;

namespace faunora {

class Vet_PGTO : public QDialog {
    Q_OBJECT
public:
    explicit Vet_PGTO(QWidget* parent = nullptr);

private:
    void atualizar();

    QLineEdit* m_from = nullptr;
    QLineEdit* m_to = nullptr;
    QTableWidget* m_grid = nullptr;
};

} // namespace faunora
