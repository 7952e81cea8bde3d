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

// Pairs each window name with the class behind it, and has to run before one of these windows is
// asked for by name. The compiler checks the class but not the text beside it, so after a class is
// renamed or added its string must be compared by eye.
void registerScreens_grooming()
{
    registerScreen<Form1>("Form1");
    registerScreen<frm_AgendaLoja>("frm_AgendaLoja");
    registerScreen<frm_BloqueioAgenda>("frm_BloqueioAgenda");
    registerScreen<Form2>("Form2");
    registerScreen<Form9>("Form9");
    registerScreen<Form3>("Form3");
    registerScreen<Form4>("Form4");
    registerScreen<Form7>("Form7");
    registerScreen<Form_AlteraRaca>("Form_AlteraRaca");
    registerScreen<Form_AlteraFone>("Form_AlteraFone");
    registerScreen<Form_LIGAR>("Form_LIGAR");
    registerScreen<frm_Valor>("frm_Valor");
}

} // namespace faunora
