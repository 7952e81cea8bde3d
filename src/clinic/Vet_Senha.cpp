/*
 * Sets up the shared prompt, its caption chosen once from the number in Acesso[0].
 */
#include "clinic/Vet_Senha.h"

#include "clinic/ClinicLogin.h"
#include "core/ProcessContext.h"

namespace faunora {

Vet_Senha::Vet_Senha(QWidget* parent)
    : Senha(parent, QStringLiteral("Vet_Senha"), clinicModuleCaption(Acesso[0].toInt()), answerClinicPrompt)
{
}

} // namespace faunora
