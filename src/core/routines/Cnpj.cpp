#include "core/routines/Cnpj.h"

#include <QRegularExpression>

namespace faunora {

namespace {

// The check digit over `caracteres`, all of them of the form (0-9, A-Z).
int digitoVerificador(QStringView caracteres)
{
    int soma = 0;
    int peso = 2;
    for (qsizetype i = caracteres.size() - 1; i >= 0; --i) {
        soma += (caracteres[i].unicode() - u'0') * peso;
        peso = peso == 9 ? 2 : peso + 1;
    }
    const int resto = soma % 11;
    return resto < 2 ? 0 : 11 - resto;
}

} // namespace

QString padraoCnpj() { return QStringLiteral("[0-9A-Z]{12}[0-9]{2}"); }

bool cnpjBemFormado(const QString& cnpj)
{
    static const QRegularExpression forma(QRegularExpression::anchoredPattern(padraoCnpj()));
    return forma.match(cnpj).hasMatch();
}

bool cnpjDigitosConferem(const QString& cnpj)
{
    if (!cnpjBemFormado(cnpj))
        return false;
    const QStringView texto(cnpj);
    // The second is computed over the first as written, once that is the right one.
    return texto[12].digitValue() == digitoVerificador(texto.left(12))
        && texto[13].digitValue() == digitoVerificador(texto.left(13));
}

QString cnpjDigitado(const QString& texto)
{
    // Only a to z: a letter outside the layout's alphabet stays as it is (and is refused), never
    // turned into some of its letters.
    QString cnpj = texto.trimmed();
    for (QChar& c : cnpj)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - (u'a' - u'A'));
    return cnpj;
}

} // namespace faunora
