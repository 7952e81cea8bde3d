#pragma once
// The notice dialog of the item list's current row: records how the client was told.
#include <QDialog>

namespace faunora {

class Vet_Vacina_Avisa : public QDialog {
    Q_OBJECT
public:
    explicit Vet_Vacina_Avisa(QWidget* parent = nullptr);
};

} // namespace faunora
