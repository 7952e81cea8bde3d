#pragma once
// The prescription menu of the pet of Parametro(0): a new prescription (clinic code 911) or the copies
// of those issued.
#include <QDialog>

namespace faunora {

class Vet_Menu_Receituario : public QDialog {
    Q_OBJECT
public:
    explicit Vet_Menu_Receituario(QWidget* parent = nullptr);
};

} // namespace faunora
