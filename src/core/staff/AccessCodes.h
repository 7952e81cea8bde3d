#pragma once
// The access codes of the store screens (0 to 45): the caption the password prompt shows for each, and
// the label, group and master mark of its flag on the member-flags screen. Flag n is column n of
// ACESSOS (column 0 is the member's code).
#include <QString>

namespace faunora {

constexpr int kAccessFlagCount = 45;
// Codes from here on belong to the clinic's own prompt, which gets the code less this.
constexpr int kClinicAccessBase = 900;

enum class AccessGroup { None, Delivery, Grooming, ClinicDiary, Administrative, StaffRegister, Other };

struct AccessCode {
    const char* caption;  // prompt caption
    const char* label;    // label of the flag on the member-flags screen
    AccessGroup group;
    bool master;          // changeable only after code 34 is granted
};

// The code's entry, or nullptr outside 0 to 45.
const AccessCode* accessCode(int code);
// The prompt's caption for a code; empty for a code that has none.
QString accessCaption(int code);

} // namespace faunora
