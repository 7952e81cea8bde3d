// Registers the central appointment book's screens by window name.
#include "appointments/Agenda.h"
#include "appointments/Agenda_Detalhe.h"
#include "appointments/Agenda_IncluirServico.h"
#include "appointments/Agenda_Lancamento.h"
#include "platform/ScreenRegistry.h"

namespace faunora {

void registerScreens_appointments()
{
    registerScreen(QStringLiteral("Agenda"), [](QWidget* parent) { return new Agenda(parent); });
    registerScreen(QStringLiteral("Agenda_Detalhe"), [](QWidget* parent) { return new Agenda_Detalhe(parent); });
    registerScreen(QStringLiteral("Agenda_IncluirServico"), [](QWidget* parent) { return new Agenda_IncluirServico(parent); });
    registerScreen(QStringLiteral("Agenda_Lancamento"), [](QWidget* parent) { return new Agenda_Lancamento(parent); });
}

} // namespace faunora
