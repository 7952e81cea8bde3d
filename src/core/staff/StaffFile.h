#pragma once

#include "core/staff/PasswordClaim.h"

#include <QString>

namespace faunora {

// The program folder's staff file: the register, the phone book, the access flags and the logins.
inline const QString kStaffFile = QStringLiteral("PONTO_2008");
// The members' rows, whose passwords are claimed one member each.
inline const MemberTable kStaffMembers{kStaffFile, QStringLiteral("FUNCIONARIOS"), QStringLiteral("COD_FUNC")};

} // namespace faunora
