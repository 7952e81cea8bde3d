/*
 * Cleans and checks short customer texts without changing the caller's string; trimBlanks is the
 * shared step under the first-name, capitalising and mobile checks, and only the last of these
 * talks to the user.
 */
#include "core/routines/TextUtilities.h"

#include "platform/Accents.h"
#include "platform/MsgBox.h"

namespace faunora {

QString trimBlanks(const QString& text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first) == QLatin1Char(' '))
        ++first;
    // On an all-blank text the first loop has already brought first up to last, so this one stops
    // at once and the result is empty.
    while (last > first && text.at(last - 1) == QLatin1Char(' '))
        --last;
    return text.mid(first, last - first);
}

QString RemoveAcentos(const QString& text) { return removePortugueseAccents(text); }

QString PrimeiroNome(const QString& text)
{
    const QString trimmed = trimBlanks(text);
    const qsizetype space = trimmed.indexOf(QLatin1Char(' '));
    return space < 0 ? trimmed : trimmed.left(space);
}

QString NomeProprio(const QString& text)
{
    QString out;
    out.reserve(text.size());
    QChar previous;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        out += (i == 0 || previous == QLatin1Char(' ')) ? c.toUpper() : c.toLower();
        previous = c;
    }
    // One pass only: three spaces in a row become two, not one.
    out.replace(QStringLiteral("  "), QStringLiteral(" "));
    // Breaks go after the casing and leave no space, so "ANA\nLIMA" becomes "Analima".
    out.remove(QLatin1Char('\r'));
    out.remove(QLatin1Char('\n'));
    return trimBlanks(out);
}

bool ValidaCelularVet(const QString& celular)
{
    // Size and first character are taken untrimmed, so a leading blank fails a number.
    const bool acceptable = (celular.size() == 9 && celular.startsWith(QLatin1Char('9')))
        || (celular.size() == 8 && celular.startsWith(QLatin1Char('7'))) || trimBlanks(celular).isEmpty();
    if (!acceptable)
        MsgBox(QStringLiteral("O Campo 'Celular' deve receber um numero de celular válido\r"
                              "Verifique o cadastro do cliente na tela principal e edite-o"),
               vbCritical, QStringLiteral("Cadastro Cliente"));
    return acceptable;
}

} // namespace faunora
