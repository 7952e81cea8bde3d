#pragma once
// The check of step 1 of the loyalty sign-up before the pets step: fifteen rules in order, the first
// that fails marks its field with the highlight colour (which stays), gives it the focus and names it
// in one message under "CARTÃO FIDELIDADE". A mobile number or e-mail already on any customer row is
// refused. It writes nothing.
#include "kiosk/SignUpPersonalData.h"

#include <QString>

namespace faunora {

// True when every rule passes.
bool VALIDA_DADOS(SignUpPersonalData& dados);

// The refusal of the mobile number (`campo` Celular) or the e-mail (Email) already on another CPF's row,
// as the check gives it: the field marked and focused, the rule's message told. For the save, which
// looks again at its commit.
void recusaContatoDeOutroCpf(SignUpPersonalData& dados, SignUpPersonalData::Campo campo);

// Tells the customer what the sign-up refused, in the box every refusal of the sign-up uses.
void avisaRecusaDoCadastro(const QString& mensagem);

} // namespace faunora
