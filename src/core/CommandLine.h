#pragma once
// The command line of the run: its first character is the store letter, the second the mode, the
// rest options that single screens read for themselves.
#include <QString>

namespace faunora {

// The argument text of the process (the arguments after the program name, joined by one blank).
QString Command();

// Tests run start-up and the screens under a chosen command line; a null text restores the real one.
void setCommandForTests(const QString& command);

} // namespace faunora
