// Registers the veterinary clinic's screens by window name.
#include "clinic/AGENDAVET.h"
#include "clinic/Vet_Aviso.h"
#include "clinic/Vet_Busca.h"
#include "clinic/Vet_Cadastro.h"
#include "clinic/Vet_Exames.h"
#include "clinic/Vet_Exibe_Receituario.h"
#include "clinic/Vet_Fotografico.h"
#include "clinic/Vet_Menu_Fotografico.h"
#include "clinic/Vet_Menu_Receituario.h"
#include "clinic/Vet_Receituario.h"
#include "clinic/Vet_Geral.h"
#include "clinic/Vet_Fichas.h"
#include "clinic/Vet_Historico.h"
#include "clinic/Vet_PGTO.h"
#include "clinic/Vet_Vacina.h"
#include "clinic/Vet_Vacina_Avisa.h"
#include "clinic/Vet_Vacina_Edita.h"
#include "clinic/Vet_Vacina_Incluir.h"
#include "clinic/frm_AgendaLoja_Vet.h"
#include "clinic/Vet_Senha.h"
#include "clinic/RECEBIMENTO_VET.h"
#include "platform/ScreenRegistry.h"

namespace faunora {

void registerScreens_clinic()
{
    registerScreen(QStringLiteral("Vet_Senha"), [](QWidget* parent) { return new Vet_Senha(parent); });
    registerScreen(QStringLiteral("Vet_Geral"), [](QWidget* parent) { return new Vet_Geral(parent); });
    registerScreen(QStringLiteral("Vet_Busca"), [](QWidget* parent) { return new Vet_Busca(parent); });
    registerScreen(QStringLiteral("Vet_Cadastro"), [](QWidget* parent) { return new Vet_Cadastro(parent); });
    registerScreen(QStringLiteral("Vet_Historico"), [](QWidget* parent) { return new Vet_Historico(parent); });
    registerScreen(QStringLiteral("AGENDAVET"), [](QWidget* parent) { return new AGENDAVET(parent); });
    registerScreen(QStringLiteral("frm_AgendaLoja_Vet"), [](QWidget* parent) { return new frm_AgendaLoja_Vet(parent); });
    registerScreen(QStringLiteral("Vet_Vacina"), [](QWidget* parent) { return new Vet_Vacina(parent); });
    registerScreen(QStringLiteral("Vet_Vacina_Incluir"), [](QWidget* parent) { return new Vet_Vacina_Incluir(parent); });
    registerScreen(QStringLiteral("Vet_Vacina_Edita"), [](QWidget* parent) { return new Vet_Vacina_Edita(parent); });
    registerScreen(QStringLiteral("Vet_Vacina_Avisa"), [](QWidget* parent) { return new Vet_Vacina_Avisa(parent); });
    registerScreen(QStringLiteral("Vet_PGTO"), [](QWidget* parent) { return new Vet_PGTO(parent); });
    registerScreen(QStringLiteral("Vet_Aviso"), [](QWidget* parent) { return new Vet_Aviso(parent); });
    registerScreen(QStringLiteral("Vet_Fichas"), [](QWidget* parent) { return new Vet_Fichas(parent); });
    // Documents: the exam and report screens are one at a time, brought forward when asked again.
    registerScreen(QStringLiteral("Vet_Exames"), [](QWidget* parent) { return Vet_Exames::open(parent); });
    registerScreen(QStringLiteral("Vet_Menu_Fotografico"), [](QWidget* parent) { return new Vet_Menu_Fotografico(parent); });
    registerScreen(QStringLiteral("Vet_Fotografico"), [](QWidget* parent) { return Vet_Fotografico::open(parent); });
    registerScreen(QStringLiteral("Vet_Menu_Receituario"), [](QWidget* parent) { return new Vet_Menu_Receituario(parent); });
    registerScreen(QStringLiteral("Vet_Receituario"), [](QWidget* parent) { return new Vet_Receituario(parent); });
    registerScreen(QStringLiteral("Vet_Exibe_Receituario"), [](QWidget* parent) { return new Vet_Exibe_Receituario(parent); });
    registerScreen(QStringLiteral("RECEBIMENTO_VET"), [](QWidget* parent) { return new RECEBIMENTO_VET(parent); });
}

} // namespace faunora
