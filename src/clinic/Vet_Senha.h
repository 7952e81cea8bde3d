#pragma once
// The clinic's password prompt, opened by the access check for the codes from 900: the store prompt's
// look, the clinic's module captions and the clinic's answer.
#include "core/staff/Senha.h"

namespace faunora {

class Vet_Senha : public Senha {
    Q_OBJECT
public:
    explicit Vet_Senha(QWidget* parent = nullptr);
};

} // namespace faunora
