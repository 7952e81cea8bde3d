#pragma once
// The one question the saving operations ask: whether an existing file may be replaced. The library
// has no user-interface layer of its own, so the question goes through a replaceable responder;
// tests install one that answers and records, and unattended runs (no widgets application) answer
// with the default button, No.
#include <QString>
#include <functional>

namespace faunora {

// Returns true for Yes.
using OverwriteResponder = std::function<bool(const QString& fileName)>;

// Installs a responder (an empty one restores the default message box).
void setOverwriteResponder(OverwriteResponder responder);

// "Overwrite existing file?" under "Overwrite Confirmation", Yes and No, No the default.
bool AskOverwrite(const QString& fileName);

} // namespace faunora
