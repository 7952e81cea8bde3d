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

// Ties each window name to the code that makes the screen. The names are plain text that the
// compiler can't check against the classes, so a renamed screen needs the same change wherever its
// name is used to open or find it.
void registerScreens_clinic()
{
    registerScreen<Vet_Senha>("Vet_Senha");
    // clientOfMainScreen looks for the open window under this very name; under another it would
    // find none, and item entries would be saved with empty client fields.
    registerScreen<Vet_Geral>("Vet_Geral");
    registerScreen<Vet_Busca>("Vet_Busca");
    registerScreen<Vet_Cadastro>("Vet_Cadastro");
    registerScreen<Vet_Historico>("Vet_Historico");
    registerScreen<AGENDAVET>("AGENDAVET");
    registerScreen<frm_AgendaLoja_Vet>("frm_AgendaLoja_Vet");
    registerScreen<Vet_Vacina>("Vet_Vacina");
    registerScreen<Vet_Vacina_Incluir>("Vet_Vacina_Incluir");
    registerScreen<Vet_Vacina_Edita>("Vet_Vacina_Edita");
    registerScreen<Vet_Vacina_Avisa>("Vet_Vacina_Avisa");
    registerScreen<Vet_PGTO>("Vet_PGTO");
    registerScreen<Vet_Aviso>("Vet_Aviso");
    registerScreen<Vet_Fichas>("Vet_Fichas");
    // Documents: the exam and report screens are one at a time, brought forward when asked again.
    registerScreen(QStringLiteral("Vet_Exames"), [](QWidget* parent) { return Vet_Exames::open(parent); });
    // The two menus of documents use the plain form, as do the prescription screens; only the exam
    // and report screens go through their own open().
    registerScreen<Vet_Menu_Fotografico>("Vet_Menu_Fotografico");
    // The function given here leaves the choice of window to Vet_Fotografico::open, which can hand
    // back the one already showing. The plain form above names only the class and would bypass
    // that.
    registerScreen(QStringLiteral("Vet_Fotografico"), [](QWidget* parent) { return Vet_Fotografico::open(parent); });
    registerScreen<Vet_Menu_Receituario>("Vet_Menu_Receituario");
    registerScreen<Vet_Receituario>("Vet_Receituario");
    registerScreen<Vet_Exibe_Receituario>("Vet_Exibe_Receituario");
    registerScreen<RECEBIMENTO_VET>("RECEBIMENTO_VET");
}

} // namespace faunora
