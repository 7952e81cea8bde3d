#pragma once
// A read-only list of every item of the pet of Parametro(0) with its notice. No screen opens it.
#include <QDialog>
#include <memory>

namespace faunora {

class RecordSet;

class Vet_Aviso : public QDialog {
    Q_OBJECT
public:
    explicit Vet_Aviso(QWidget* parent = nullptr);
    ~Vet_Aviso() override;

private:
    std::unique_ptr<RecordSet> m_rows;
};

} // namespace faunora
