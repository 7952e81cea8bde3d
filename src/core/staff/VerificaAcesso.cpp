/*
 * Puts the asked code in the shared Acesso record, runs the staff or clinic prompt modally and
 * returns the grant the prompt left there; a refusal's message must be shown before another check
 * overwrites it.
 */
#include "core/staff/VerificaAcesso.h"

#include "core/staff/AccessCodes.h"
#include "core/ProcessContext.h"
#include "core/staff/Senha.h"
#include "platform/MsgBox.h"
#include "platform/ScreenRegistry.h"

namespace faunora {

bool VerificaAcesso(int code, QWidget* parent)
{
    // Cleared first, so an earlier grant cannot pass for this prompt's answer.
    Acesso[1] = false;
    int shown = 0;
    if (code < kClinicAccessBase) {
        Acesso[0] = code;
        Senha prompt(parent);
        shown = showModal(&prompt);
    } else {
        // With a base of 900, code 912 is asked as 12.
        Acesso[0] = code - kClinicAccessBase;
        shown = openScreenModal(QStringLiteral("Vet_Senha"), parent);
    }
    if (shown < 0) {
        // No such prompt: nobody answered, so nothing is granted and the caller has a message to show.
        Acesso[1] = false;
        Acesso[2] = QStringLiteral("ACESSO NEGADO");
    }
    return Acesso[1].toBool();
}

void showAccessRefusal()
{
    MsgBox(Acesso[2].toString(), vbExclamation, QStringLiteral("CONTROLE DE ACESSO"));
}

bool askAccess(int code, QWidget* parent)
{
    if (VerificaAcesso(code, parent))
        return true;
    showAccessRefusal();
    return false;
}

} // namespace faunora
