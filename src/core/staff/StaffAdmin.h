#pragma once
// Staff added from the administration command (faunora-admin add-staff), so that a new installation,
// which ships with no staff, gets its first manager: nobody can log in to add one through the screens.
#include <QString>

namespace faunora {

// The checks every staff file's administration sub-command shares, each throwing RefusedInput:
// the member's name with its spaces tidied (refused when empty or longer than `limit`; 0 is no
// limit), and a password typed twice that must match and hold `shortest` to `longest` characters
// (never empty: a member nobody can log in as is no use).
QString checkedMemberName(const QString& typed, int limit);
void checkTypedPassword(const QString& senha, const QString& confirmacao, int shortest, int longest);

// Adds an active member named `nome` with the password (typed twice) and every access flag to the
// staff file of the program folder (PONTO_2008, made from its script when missing). The register's
// rules hold: 4 to 6 characters, no other member with the same password in any letter case. Member,
// flags and the audit line go in one transaction. Returns the new member's code; throws
// RefusedInput, with nothing written, when the name or the password is refused.
int addStaffWithEveryFlag(const QString& nome, const QString& senha, const QString& confirmacao);

} // namespace faunora
