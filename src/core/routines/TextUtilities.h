#pragma once
// Small shared routines on texts: accents, first names, capitalised words and the clinic's check of
// a mobile number.
#include <QString>

namespace faunora {

// The system's 30-letter accent table (São João -> Sao Joao; Ì and Ö keep their accents).
QString RemoveAcentos(const QString& text);
// The part before the first space of the text without its outer blanks ("  JOSE " -> "JOSE").
QString PrimeiroNome(const QString& text);
// Capitalised words on one line: upper case at the start and after a space, lower case elsewhere,
// double spaces halved in one pass, line breaks removed, outer blanks removed.
QString NomeProprio(const QString& text);
// The clinic's mobile-number check of the customer's first phone (without area code): 9 characters
// starting with "9", 8 starting with "7", or nothing but blanks. Otherwise shows the error box
// "Cadastro Cliente" and returns false.
bool ValidaCelularVet(const QString& celular);

// Leading and trailing spaces removed (Visual Basic's Trim: only the space character).
QString trimBlanks(const QString& text);

} // namespace faunora
