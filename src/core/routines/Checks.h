#pragma once
// Checks that entry screens run before they save: the CPF's check digits and the breed name, and
// when a field's own check runs as the focus leaves it.
#include <QString>
#include <QStringList>

class QFocusEvent;
class QWidget;

namespace faunora {

// True when the last two characters of `cpf` are the check digits of its first nine (eleven digits
// without dots and dash). Only the first nine and the last two characters are read. A non-digit
// among the first nine (or a text too short to hold them) tells the user and gives false.
bool ValidaCPF(const QString& cpf);

// True when `raca` is in the central breed list pet_racas, or when the check cannot be made (server
// unreachable, failing statement): the breed is then accepted. Not in the list: tells the user
// "Raça não encontrada - Selecione na lista" and gives false.
bool ValidaRaca(const QString& raca);

// Whether the focus leaving `campo` (the FocusOut it gets) is the clerk leaving it for another field,
// on which its check runs: not a box or window opening over the form, and not a list box's own list
// taking the focus as it opens (which the platform may announce with any reason).
bool saiuDoCampo(const QWidget* campo, const QFocusEvent* saida);

// The dog and cat breeds of pet_racas, by name: the breed lists of the booking and package screens.
QStringList racasDeCaesEGatos();

} // namespace faunora
