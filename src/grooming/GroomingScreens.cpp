// Registers the grooming book's screens by window name.
#include "grooming/Form1.h"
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
}

} // namespace faunora
