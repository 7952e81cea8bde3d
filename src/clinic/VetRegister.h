#pragma once
// The clinic staff register's file work: members of CADASTRO_VET and their rights rows in ACESSOS
// (column 0 the member's code, then the 17 flags by position).
#include "clinic/ClinicLogin.h"
#include "core/staff/PasswordClaim.h"

#include <QString>
#include <array>
#include <optional>

namespace faunora {

class RecordSet;

using ClinicRights = std::array<bool, kClinicRightCount>; // [n - 1] = flag n

// The register's password and nickname boxes take up to this many characters.
constexpr int kVetPasswordLimit = 6, kVetNicknameLimit = 20;
// What the register says of a password another member already has: the prompt knows a member by
// password alone, so two members with one password would be one.
QString vetPasswordInUseText();

// The members' rows, whose passwords are claimed one member each (core/staff/PasswordClaim.h).
extern const MemberTable kClinicMembers;

// The highest member code plus one; 1 in an empty register.
int nextVetCode();
// Whether a member other than `ownCode` already has this password hash: the register's first answer;
// the save claims the password (saveMemberClaimingPassword), which holds against another computer.
bool passwordHashInUse(const QString& hash, int ownCode);
// The register's current member, deleted with the member's rights row, only while the member is as
// the register read it (the file gives a deleted newest member's code to the next member added):
// RecordSet's RowChanged, with nothing deleted, otherwise.
void deleteVetMember(RecordSet& members);

// The member's rights, or none when the member has no rights row.
std::optional<ClinicRights> loadClinicRights(int code);
// Makes the member's rights row with every flag off unless there is one.
void ensureClinicRightsRow(int code);
// False when the member has no rights row any more (deleted on another computer).
bool saveClinicRights(int code, const ClinicRights& rights);
// The register's save of its current member's rights: only while the member is as the register read
// it, since its code may belong to another member by now.
enum class RightsSave { Saved, MemberChanged, NoRightsRow };
RightsSave saveRightsOfMember(const RecordSet& members, const ClinicRights& rights);

// Adds an active member named `nome` (nickname: the name's first word) with the password typed twice
// (1 to 6 characters, no other member's) and every module right, for faunora-admin: member and rights
// row in one transaction, the file made from its script when missing. Returns the member's code;
// throws RefusedInput, with nothing written, when the name or the password is refused.
int addVetWithEveryRight(const QString& nome, const QString& senha, const QString& confirmacao);

} // namespace faunora
