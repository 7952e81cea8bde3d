// Registers the central appointment book's screens by window name.
#include "appointments/Agenda.h"
#include "appointments/Agenda_Detalhe.h"
#include "appointments/Agenda_IncluirServico.h"
#include "appointments/Agenda_Lancamento.h"
#include "platform/ScreenRegistry.h"

namespace faunora {

void registerScreens_appointments()
{
    registerScreen<Agenda>("Agenda");
    registerScreen<Agenda_Detalhe>("Agenda_Detalhe");
    registerScreen<Agenda_IncluirServico>("Agenda_IncluirServico");
    registerScreen<Agenda_Lancamento>("Agenda_Lancamento");
}

} // namespace faunora
