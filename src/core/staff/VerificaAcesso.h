#pragma once
// The access check every guarded action asks before it runs. Codes below 900 go to the staff password
// prompt `Senha`; codes from 900 go to the clinic's prompt `Vet_Senha` (by name, with the code less
// 900). The answer is left in the access record `Acesso` (core/ProcessContext.h): 1 granted,
// 2 the message, 3 the user label, 4 the user code.
#include <QString>
#include <QVariant>

class QWidget;

namespace faunora {

// Shows the prompt for `code` modally and returns whether access was granted (Acesso(1)). A prompt
// that does not exist (the clinic's, while it is not built) refuses with "ACESSO NEGADO".
bool VerificaAcesso(int code, QWidget* parent = nullptr);

// The convention of the screens that ask a code: Acesso(2) in a warning box "CONTROLE DE ACESSO".
void showAccessRefusal();
// Both together: asks the code and, when it is refused, shows the refusal. True when granted.
bool askAccess(int code, QWidget* parent = nullptr);

// The prompt's answer to a submitted password (Enter; Esc submits an empty one): identifies the
// active member by password, looks at the flag of Acesso(0), fills Acesso(1) to (4) and, when
// granted, offers the member's pending messages. Callable without a window.
void answerPasswordPrompt(const QString& typed);

// What every password prompt answers before it looks at rights: an empty password refuses with
// "ACESSO NEGADO" and the user "000"; a password of no active member with "SENHA INCORRETA" and " - ".
void answerEmptyPassword();
void answerUnknownPassword();
// A password that two active members share (kept from before each password was claimed for one
// member) names nobody: it is refused, as an unknown one, with a message to have it changed in the
// register, never taken as one of the two.
void answerSharedPassword();
// The answer for the identified member: the right asked (Acesso(0)) is granted when it is 0 or when
// its flag is on. Returns whether it was granted.
bool answerRight(bool flagOn);

// "005 - NAME": the code zero-filled to at least three digits, " - ", the name.
QString userLabel(const QVariant& code, const QString& name);

} // namespace faunora
