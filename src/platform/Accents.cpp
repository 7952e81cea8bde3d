#include "platform/Accents.h"

namespace faunora {

namespace {

// Replaces each character of `from` found in the text by the character at the same place in `to`.
QString mapCharacters(const QString& text, const QString& from, const QString& to)
{
    QString result = text;
    for (QChar& c : result) {
        const qsizetype at = from.indexOf(c);
        if (at >= 0)
            c = to.at(at);
    }
    return result;
}

} // namespace

QString removeAccents(const QString& text)
{
    static const QString from = QStringLiteral(
        u"ÀÁÂÃÄÅÇÈÉÊËÌÍÎÏÑÒÓÔÕÖØÙÚÛÜÝàáâãäåçèéêëìíîïñòóôõöøùúûüýÿ");
    static const QString to = QStringLiteral(
        u"AAAAAACEEEEIIIINOOOOOOUUUUYaaaaaaceeeeiiiinoooooouuuuyy");
    return mapCharacters(text, from, to);
}

QString removePortugueseAccents(const QString& text)
{
    static const QString from = QStringLiteral(u"ÀÈàèÁÉÍÓÚáéíóúÇçÂÊÔâêôÃÑÕãñõÜü");
    static const QString to = QStringLiteral(u"AEaeAEIOUaeiouCcAEOaeoANOanoUu");
    return mapCharacters(text, from, to);
}

} // namespace faunora
