// Registers the central appointment book's screens by window name.
#include "appointments/Agenda.h"
#include "appointments/Agenda_Detalhe.h"
#include "appointments/Agenda_IncluirServico.h"
#include "appointments/Agenda_Lancamento.h"
#include "core/ProcessContext.h"
#include "platform/ScreenRegistry.h"

namespace faunora {

namespace {

// The details and the service launch open on an appointment the book hands over: in the screen
// gallery, the first of the demo book.
QWidget* firstAppointment()
{
    Parametro[0] = dbClientes().scalar(QStringLiteral("SELECT MIN(idAgendamento) FROM agendamentos")).toString();
    return nullptr;
}

} // namespace

void registerScreens_appointments()
{
    registerScreen<Agenda>("Agenda");
    registerScreen<Agenda_Detalhe>("Agenda_Detalhe");
    registerScreen<Agenda_IncluirServico>("Agenda_IncluirServico");
    registerScreen<Agenda_Lancamento>("Agenda_Lancamento");
    registerDemoHandOver(QStringLiteral("Agenda_Detalhe"), firstAppointment);
    registerDemoHandOver(QStringLiteral("Agenda_Lancamento"), firstAppointment);
}

} // namespace faunora
