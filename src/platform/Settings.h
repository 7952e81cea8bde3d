#pragma once
// Settings of the installation. The program has no configuration file: values that used to be built
// in, and the addresses of outside services, come from FAUNORA_<NAME> environment variables.
#include <QString>

namespace faunora {

// FAUNORA_<name>, or defaultValue when the variable is not set.
QString setting(const QString& name, const QString& defaultValue = QString());
bool settingIsSet(const QString& name);

// The program folder: FAUNORA_HOME, else the executable's folder. Tests may override it.
QString programFolder();
void setProgramFolderForTests(const QString& folder);

} // namespace faunora
