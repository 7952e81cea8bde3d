/*
 * Works out the parts of an EAN-13 label as plain values: the check digit, the bar pattern, the
 * sheet's position numbers and the copies of a three-label strip. CalculaDigito leaves the first
 * digit and the twelve after it in the shared state, the pair ean13Modules takes as arguments. A
 * later call overwrites them, so one label's values must be used before the next code is worked
 * out.
 */
#include "labels/BarcodeSheet.h"

#include "platform/VbFormat.h"

namespace faunora {

namespace {

// Number sets A (odd parity), B (even) and C (right half), by digit.
const char* const kSetA[] = {"0001101", "0011001", "0010011", "0111101", "0100011",
                             "0110001", "0101111", "0111011", "0110111", "0001011"};
const char* const kSetB[] = {"0100111", "0110011", "0011011", "0100001", "0011101",
                             "0111001", "0000101", "0010001", "0001001", "0010111"};
// Each pattern is set A's for the same digit with 0 and 1 swapped; read backwards it gives set
// B's.
const char* const kSetC[] = {"1110010", "1100110", "1101100", "1000010", "1011100",
                             "1001110", "1010000", "1000100", "1001000", "1110100"};
// Which set each left digit takes, by the first digit.
const char* const kParity[] = {"AAAAAA", "AABABB", "AABBAB", "AABBBA", "ABAABB",
                               "ABBAAB", "ABBBAA", "ABABAB", "ABABBA", "ABBABA"};

int digitAt(const QString& text, int index)
{
    return index < text.size() && text.at(index).isDigit() ? text.at(index).digitValue() : 0;
}

bool allDigits(const QString& text)
{
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

} // namespace

BarcodeSheetState& barcodeSheet()
{
    static BarcodeSheetState state;
    return state;
}

int CalculaDigito(const QString& codigo)
{
    int sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += digitAt(codigo, i) * (i % 2 == 0 ? 1 : 3);
    // For 789100031550 the weighted sum is 73, so the digit is 10 - 3 = 7. The outer % 10 turns
    // the 10 of a sum ending in 0 into 0.
    const int digit = (10 - sum % 10) % 10;
    BarcodeSheetState& s = barcodeSheet();
    s.digitoVerificador = digit;
    s.codigoCompleto = codigo + QString::number(digit);
    s.primeiroDigito = s.codigoCompleto.left(1);
    s.codigoSemPrimeiro = Format(s.codigoCompleto.right(12), QStringLiteral("000000000000"));
    return digit;
}

void MontaPosicoes()
{
    auto& table = barcodeSheet().tabelaPosicoes;
    for (int c = 1; c <= 5; ++c)
        for (int r = 1; r <= 13; ++r)
            table[c][r] = (r - 1) * 5 + c;
}

// 7 labels give (7 - 1) / 3 + 1 = 3 copies, 6 give 2.
int copiesForQuantity(int quantity) { return quantity % 3 != 0 ? (quantity - quantity % 3) / 3 + 1 : quantity / 3; }

QString ean13Modules(const QString& codigoSemPrimeiro, const QString& primeiroDigito)
{
    if (codigoSemPrimeiro.size() != 12 || !allDigits(codigoSemPrimeiro))
        return QString();
    QString modules = QStringLiteral("21013");
    const bool parity = primeiroDigito.size() == 1 && allDigits(primeiroDigito);
    // Testing parity first keeps a bad first digit from indexing kParity. A first digit of 7
    // selects ABABAB.
    for (int i = 0; parity && i < 6; ++i) {
        const int digit = digitAt(codigoSemPrimeiro, i);
        modules += QLatin1String(kParity[primeiroDigito.toInt()][i] == 'A' ? kSetA[digit] : kSetB[digit]);
    }
    modules += QStringLiteral("2010103");
    for (int i = 6; i < 12; ++i)
        modules += QLatin1String(kSetC[digitAt(codigoSemPrimeiro, i)]);
    return modules + QStringLiteral("21010");
}

} // namespace faunora
