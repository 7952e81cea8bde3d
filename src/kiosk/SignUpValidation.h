#pragma once
// The check of step 1 of the loyalty sign-up before the pets step: fifteen rules in order, the first
// that fails marks its field with the highlight colour (which stays), gives it the focus and names it
// in one message under "CARTÃO FIDELIDADE". A mobile number or e-mail already on any customer row is
// refused. It writes nothing.
#include <QString>

namespace faunora {

class SignUpPersonalData;

// True when every rule passes.
bool VALIDA_DADOS(SignUpPersonalData& dados);

// Tells the customer what the sign-up refused, in the box every refusal of the sign-up uses.
void avisaRecusaDoCadastro(const QString& mensagem);

} // namespace faunora
