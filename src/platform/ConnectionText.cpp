/*
 * Turns a connection text into a ConnectionText, and that into a line fit for messages. parse()
 * first has splitPairs() cut the whole text into key and value pairs, then assigns the known keys
 * in order, so a repeated key keeps its last value. The required fields and the port's range are
 * checked at the end, and a failure at any step throws DbError instead of returning a half-filled
 * result.
 */
#include "platform/ConnectionText.h"

#include "platform/DbError.h"

#include <QList>
#include <QPair>

namespace faunora {

namespace {

// Splits "k=v;k={v;with;semicolons};" into pairs; braces quote a value as in ODBC.
QList<QPair<QString, QString>> splitPairs(const QString& text)
{
    QList<QPair<QString, QString>> pairs;
    int i = 0;
    const int n = text.size();
    while (i < n) {
        // Empty items such as ";;" are skipped here, so they don't count in the item number an
        // error gives.
        while (i < n && (text[i] == ';' || text[i].isSpace()))
            ++i;
        if (i >= n)
            break;
        const int eq = text.indexOf('=', i);
        // A ";" before the next "=" means this item has no "=": in "abc;Port=1" the ";" is at 3
        // and the "=" at 8, so item 1 is refused instead of giving the key "abc;Port".
        const int nextSemi = text.indexOf(';', i);
        // The faulty item is named by its place only: it may be a password typed without its "=".
        if (eq < 0 || (nextSemi >= 0 && nextSemi < eq))
            throw DbError(QStringLiteral("Texto de conexão inválido: falta \"=\" no item %1.").arg(pairs.size() + 1));
        const QString key = text.mid(i, eq - i).trimmed();
        int j = eq + 1;
        QString value;
        // The brace counts only directly after "="; after a space the value is read as plain text
        // and ends at the first ";".
        if (j < n && text[j] == '{') {
            const int close = text.indexOf('}', j + 1);
            if (close < 0)
                throw DbError(QStringLiteral("Texto de conexão inválido: chave \"%1\" sem \"}\".").arg(key));
            // Unlike a plain value, a braced one isn't trimmed, so its outer spaces survive.
            value = text.mid(j + 1, close - j - 1);
            j = close + 1;
            while (j < n && text[j] != ';')
                ++j;
        } else {
            const int semi = text.indexOf(';', j);
            const int end = semi < 0 ? n : semi;
            value = text.mid(j, end - j).trimmed();
            j = end;
        }
        if (key.isEmpty())
            throw DbError(QStringLiteral("Texto de conexão inválido: chave vazia."));
        pairs.append({key, value});
        // j stands on the ";" or at n, so this steps past the item or ends the loop.
        i = j + 1;
    }
    return pairs;
}

int parseNumber(const QString& key, const QString& value)
{
    bool ok = false;
    const int v = value.toInt(&ok);
    // An empty, non-numeric, negative or int-overflowing value is refused, so "Port=" is an error
    // and doesn't fall back to 0.
    if (!ok || v < 0)
        throw DbError(QStringLiteral("Texto de conexão inválido: %1 não é um número (\"%2\").").arg(key, value));
    return v;
}

} // namespace

ConnectionText ConnectionText::parse(const QString& text)
{
    ConnectionText c;
    for (const auto& [key, value] : splitPairs(text)) {
        const QString k = key.toLower();
        if (k == "driver") c.driver = value;
        else if (k == "server") c.server = value;
        else if (k == "port") c.port = parseNumber(key, value);
        else if (k == "socket") c.socket = value;
        else if (k == "database") c.database = value;
        else if (k == "user" || k == "uid") c.user = value;
        else if (k == "password" || k == "pwd") c.password = value;
        else if (k == "option") c.option = parseNumber(key, value);
        // Other ODBC keys (charset, stmt, ...) mean nothing to this driver and are ignored.
    }
    if (c.server.isEmpty() && c.socket.isEmpty())
        throw DbError(QStringLiteral("Texto de conexão inválido: falta o servidor (Server)."));
    if (c.database.isEmpty())
        throw DbError(QStringLiteral("Texto de conexão inválido: falta o banco (Database)."));
    // Only the upper bound needs a test, as parseNumber() has refused negatives.
    if (c.port > 65535)
        throw DbError(QStringLiteral("Texto de conexão inválido: porta fora do intervalo."));
    return c;
}

QString ConnectionText::redacted() const
{
    QString s = QStringLiteral("Server=%1;").arg(server);
    if (port) s += QStringLiteral("Port=%1;").arg(port);
    if (!socket.isEmpty()) s += QStringLiteral("Socket=%1;").arg(socket);
    s += QStringLiteral("Database=%1;User=%2;Password=***;Option=%3;").arg(database, user).arg(option);
    return s;
}

} // namespace faunora
