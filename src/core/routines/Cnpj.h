#pragma once
// The CNPJ (a firm's national registration) as the official layouts write it today: 12 characters,
// each a digit or a capital letter (the root of 8 and the branch of 4), then 2 check digits. Firms
// registered since July 2026 may have letters; older ones have digits only, which stay valid.
#include <QString>

namespace faunora {

inline constexpr int kTamanhoCnpj = 14;

// The form as a regular-expression fragment (no anchors), for the layouts that hold a CNPJ inside a
// longer code (the NF-e access key).
QString padraoCnpj();

// Whether `cnpj` has the form: 12 of 0-9 and A-Z, then 2 digits. Lower-case letters, blanks and
// punctuation are not in it. The check digits are not computed.
bool cnpjBemFormado(const QString& cnpj);

// Whether `cnpj` has the form and its last two characters are its check digits: each character
// counts its code minus 48 ('0' to '9' are 0 to 9, 'A' is 17, 'Z' is 42), weighted 2 to 9 from the
// rightmost leftwards and again from 2; the digit is 0 for a remainder by 11 of 0 or 1, else 11 less
// the remainder; the first over the 12 characters, the second over them and the first.
bool cnpjDigitosConferem(const QString& cnpj);

// A CNPJ a person typed (a setting, a box), in the layout's form: blanks around it dropped and the
// letters a to z upper-cased. Nothing else changes, so a text that is no CNPJ stays one the checks
// refuse.
QString cnpjDigitado(const QString& texto);

} // namespace faunora
