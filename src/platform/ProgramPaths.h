#pragma once
// Paths of the program folder written the Windows way ("NFE\Processado", "\banner1.jpg",
// "FOTOS_PRODUTOS\123.png").
#include <QString>

namespace faunora {

// The path under programFolder(): "\" is "/", each component that exists is matched without regard
// to case ("nfe\processado" finds NFE/Processado), the rest keep the given spelling. A path that
// starts with the program folder itself is taken relative to it. Refused (empty result): ".."
// components, drive letters and other absolute paths, so outside input never reaches a path
// outside the program folder. "" is the program folder itself.
QString programPath(const QString& windowsRelative);

// Creates the folder (and its parents) under the program folder; false when refused or not created.
bool ensureProgramFolder(const QString& windowsRelative);

} // namespace faunora
