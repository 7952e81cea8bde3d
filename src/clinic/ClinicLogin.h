#pragma once
// The clinic's password prompt: a member of the clinic staff is found by password alone among the
// active ones, and the module right asked (Acesso(0), the clinic code less 900) is looked up in the
// member's rights row. The answer goes to the access record Acesso(1) to (6).
#include <QString>

namespace faunora {

constexpr int kClinicRightCount = 17;

// The module name the prompt shows for a right (1 to 17); empty for any other number.
QString clinicModuleCaption(int right);
// The caption of the right's check box on the veterinarian register (1 to 17).
QString clinicRightLabel(int right);

// The prompt's answer to a submitted password (Enter; Esc submits an empty one). Callable without a
// window.
void answerClinicPrompt(const QString& typed);

// The hash a clinic password is stored and looked up as.
QString clinicPasswordHash(const QString& password);

} // namespace faunora
