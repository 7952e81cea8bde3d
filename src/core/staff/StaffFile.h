#pragma once

#include <QString>

namespace faunora {

// The program folder's staff file: the register, the phone book, the access flags and the logins.
inline const QString kStaffFile = QStringLiteral("PONTO_2008");

} // namespace faunora
