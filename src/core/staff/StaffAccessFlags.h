#pragma once
// A member's access flags (the ACESSOS row: flag n is column n). Every change is written to the
// audit log with who changed whose flags, before and after.
#include "core/staff/AccessCodes.h"

#include <QString>
#include <array>

namespace faunora {

using AccessFlags = std::array<bool, kAccessFlagCount + 1>; // index 1 to 45; 0 unused

// The member's flags. A member without a row gets one with every flag off, so from now on the member
// can identify himself at the prompt (code 0); the new row is logged.
AccessFlags openAccessFlags(int codFunc, const QString& memberLabel);

// Writes the flags; when any differs from `before`, logs the change in the same transaction. False
// (nothing written, nothing logged) when the member's row is gone.
bool saveAccessFlags(int codFunc, const QString& memberLabel, const AccessFlags& before, const AccessFlags& after);

// "0110...": the 45 flags in order, for the log.
QString flagsText(const AccessFlags& flags);

} // namespace faunora
