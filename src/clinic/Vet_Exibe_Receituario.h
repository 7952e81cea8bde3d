#pragma once
// The prescriptions issued for the pet of Parametro(0), newest first, each shown as issued, and its
// second copy printed.
#include <QDialog>
#include <memory>

class QTableView;

namespace faunora {

class PrescriptionPage;
class RecordSet;

class Vet_Exibe_Receituario : public QDialog {
    Q_OBJECT
public:
    explicit Vet_Exibe_Receituario(QWidget* parent = nullptr);
    ~Vet_Exibe_Receituario() override;

    PrescriptionPage* page() const { return m_page; }
    void showRow(int row);

private:
    void imprimir();

    std::unique_ptr<RecordSet> m_rows;
    PrescriptionPage* m_page = nullptr;
    QTableView* m_grid = nullptr;
};

} // namespace faunora
