#pragma once
// The clinic staff register's file work: members of CADASTRO_VET and their rights rows in ACESSOS
// (column 0 the member's code, then the 17 flags by position).
#include <QString>
#include <array>
#include <optional>

namespace faunora {

using ClinicRights = std::array<bool, 17>; // [n - 1] = flag n

// The highest member code plus one; 1 in an empty register.
int nextVetCode();
// Whether a member other than `ownCode` already has this password hash.
bool passwordHashInUse(const QString& hash, int ownCode);
// Deletes the member and the member's rights row together.
void deleteVetMember(int code);

// The member's rights, or none when the member has no rights row.
std::optional<ClinicRights> loadClinicRights(int code);
// Makes the member's rights row with every flag off unless there is one.
void ensureClinicRightsRow(int code);
void saveClinicRights(int code, const ClinicRights& rights);

} // namespace faunora
