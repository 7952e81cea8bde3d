// Registers the grooming book's screens by window name.
#include "grooming/DetailDialogs.h"
#include "grooming/Form1.h"
#include "grooming/Form7.h"
#include "grooming/Form2.h"
#include "grooming/Form3.h"
#include "grooming/Form4.h"
#include "grooming/Form9.h"
#include "grooming/frm_Valor.h"
#include "grooming/frm_AgendaLoja.h"
#include "grooming/frm_BloqueioAgenda.h"
#include "platform/ScreenRegistry.h"

namespace faunora {

namespace {
template <class Screen>
void registra(const char* name)
{
    registerScreen(QString::fromLatin1(name), [](QWidget* parent) { return new Screen(parent); });
}
} // namespace

void registerScreens_grooming()
{
    registra<Form1>("Form1");
    registra<frm_AgendaLoja>("frm_AgendaLoja");
    registra<frm_BloqueioAgenda>("frm_BloqueioAgenda");
    registra<Form2>("Form2");
    registra<Form9>("Form9");
    registra<Form3>("Form3");
    registra<Form4>("Form4");
    registra<Form7>("Form7");
    registra<Form_AlteraRaca>("Form_AlteraRaca");
    registra<Form_AlteraFone>("Form_AlteraFone");
    registra<Form_LIGAR>("Form_LIGAR");
    registra<frm_Valor>("frm_Valor");
}

} // namespace faunora
