#include "purchasing/SavedOrderKey.h"

namespace faunora {

namespace {

const char* const kNames[] = {"idTelaPedido = '", "' and MODELO = '", "' and LOJA = '"};

QString quoted(const QString& value)
{
    QString v = value;
    return v.replace(u'\'', QLatin1String("''"));
}

// Reads a value that started just before `pos`, up to its closing apostrophe (a doubled apostrophe
// is part of the value); `pos` ends on the closing apostrophe. False when it never closes.
bool readValue(const QString& text, qsizetype& pos, QString* value)
{
    value->clear();
    while (pos < text.size()) {
        if (text[pos] == u'\'') {
            if (pos + 1 < text.size() && text[pos + 1] == u'\'') {
                value->append(u'\'');
                pos += 2;
                continue;
            }
            return true;
        }
        value->append(text[pos++]);
    }
    return false;
}

} // namespace

QString savedOrderCondition(const SavedOrderKey& key)
{
    return QLatin1String(kNames[0]) + quoted(key.chave) + QLatin1String(kNames[1]) + quoted(key.modelo) +
           QLatin1String(kNames[2]) + quoted(key.loja) + u'\'';
}

std::optional<SavedOrderKey> readSavedOrderCondition(const QString& condition)
{
    const QString text = condition.trimmed();
    QString* values[3];
    SavedOrderKey key;
    values[0] = &key.chave;
    values[1] = &key.modelo;
    values[2] = &key.loja;
    qsizetype pos = 0;
    for (int i = 0; i < 3; ++i) {
        const QLatin1String name(kNames[i]);
        // The first name stands alone; the others follow the previous value's closing apostrophe.
        if (text.mid(pos, name.size()).compare(name, Qt::CaseInsensitive) != 0)
            return std::nullopt;
        pos += name.size();
        if (!readValue(text, pos, values[i]))
            return std::nullopt;
    }
    if (pos != text.size() - 1)
        return std::nullopt;
    return key;
}

} // namespace faunora
