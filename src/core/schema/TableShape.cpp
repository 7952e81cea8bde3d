/*
 * Turns the text of SHOW CREATE TABLE into columns and keys, and decides whether a column's
 * definition may be changed to another. Reading goes line by line: the first characters tell a
 * column from a key, and small scanners that respect quotes and parentheses take names and key
 * parts out of the line. The decision splits both definitions into words, drops or evens out the
 * differences it allows, and asks that the rest be equal.
 */
#include "core/schema/TableShape.h"

#include <QRegularExpression>

namespace faunora {

namespace {

// The name that begins `text` between backquotes (a doubled backquote is one), and where it ends.
QString leadingName(const QString& text, qsizetype& end)
{
    // `text` must start with the backquote, which is skipped unread. For "`a``b` int" the name is
    // a`b and `end` is 6, just past the closing backquote.
    QString name;
    qsizetype i = 1;
    for (; i < text.size(); ++i) {
        if (text[i] == u'`') {
            if (i + 1 < text.size() && text[i + 1] == u'`') {
                name += u'`';
                ++i;
                continue;
            }
            break;
        }
        name += text[i];
    }
    end = i + 1;
    return name;
}

// The parts between the parentheses that follow `from`, split at the commas outside parentheses and
// quotes.
QStringList partsAfter(const QString& text, qsizetype from)
{
    const qsizetype open = text.indexOf(u'(', from);
    QStringList parts;
    if (open < 0)
        return parts;
    QString current;
    int depth = 0;
    QChar quote;
    for (qsizetype i = open + 1; i < text.size(); ++i) {
        const QChar c = text[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'`' || c == u'\'') {
            quote = c;
        } else if (c == u'(') {
            // For "(`a`,`b`(10))" the inner parenthesis raises depth to 1, so its closing one only
            // lowers it to 0 and stays in the part; the next one finds 0 and ends the list. The
            // parts are "`a`" and "`b`(10)".
            ++depth;
        } else if (c == u')' && depth-- == 0) {
            break;
        } else if (c == u',' && depth == 0) {
            parts << current.trimmed();
            current.clear();
            continue;
        }
        current += c;
    }
    parts << current.trimmed();
    return parts;
}

// `nameAt` is the offset in `line` of the name's opening backquote or, for a primary key, of the
// parenthesis, as it has no name of its own.
KeyShape readKey(KeyShape::Kind kind, const QString& line, qsizetype nameAt)
{
    KeyShape key;
    key.kind = kind;
    key.line = line;
    qsizetype partsAt = nameAt;
    if (kind == KeyShape::Kind::Primary) {
        key.name = QStringLiteral("PRIMARY");
    } else {
        qsizetype end = 0;
        key.name = leadingName(line.mid(nameAt), end);
        // `end` counts from `nameAt`, not from the start of the line. Searching past the name
        // keeps a parenthesis inside it from being taken for the list's.
        partsAt += end;
    }
    for (const QString& part : partsAfter(line, partsAt)) {
        qsizetype after = 0;
        // The column drops what follows its name, while the part keeps it in lower case:
        // "`Nome`(10)" gives the column Nome and the part "`nome`(10)".
        key.columns << leadingName(part, after);
        key.parts << part.toLower();
    }
    return key;
}

void readLine(const QString& text, TableShape& shape)
{
    // The comma between lines is no part of a definition; left on, it would make the last word
    // differ from the same word elsewhere. Lines with other beginnings, such as CONSTRAINT, add
    // nothing to the shape.
    QString line = text.trimmed();
    if (line.endsWith(u','))
        line.chop(1);
    if (line.startsWith(u'`')) {
        qsizetype end = 0;
        const QString name = leadingName(line, end);
        shape.columns.append({name, line.mid(end).trimmed()});
    } else if (line.startsWith(QLatin1String("PRIMARY KEY "))) {
        shape.keys.append(readKey(KeyShape::Kind::Primary, line, 12));
    } else if (line.startsWith(QLatin1String("UNIQUE KEY `"))) {
        shape.keys.append(readKey(KeyShape::Kind::Unique, line, 11));
    } else if (line.startsWith(QLatin1String("KEY `"))) {
        shape.keys.append(readKey(KeyShape::Kind::Plain, line, 4));
    }
}

// The words of a column's definition; a quoted text, or a part in parentheses with the word it
// follows ("varchar(20)", "current_timestamp()"), is one word.
QStringList definitionWords(const QString& definition)
{
    QStringList words;
    QString word;
    QChar quote;
    int depth = 0;
    for (const QChar c : definition) {
        // Blanks inside quotes do not split, so "varchar(20) DEFAULT 'a b'" gives three words. A
        // doubled quote closes and reopens at once and stays in the same word.
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'\'' || c == u'`') {
            quote = c;
        } else if (c == u'(') {
            ++depth;
        } else if (c == u')') {
            --depth;
        } else if (c.isSpace() && depth == 0) {
            if (!word.isEmpty())
                words << word;
            word.clear();
            continue;
        }
        word += c;
    }
    if (!word.isEmpty())
        words << word;
    return words;
}

// The words without the default value and the ON UPDATE value: what a change of them leaves stored.
QStringList withoutDefaults(QStringList words)
{
    // After a removal `i` stays, since the next word has moved into its place. "datetime DEFAULT
    // current_timestamp() ON UPDATE current_timestamp()" leaves only "datetime". A quoted
    // 'DEFAULT' keeps its quotes and so is not taken for the keyword.
    for (qsizetype i = 0; i < words.size();) {
        if (words[i] == QLatin1String("DEFAULT") && i + 1 < words.size())
            words.remove(i, 2);
        else if (words[i] == QLatin1String("ON") && i + 2 < words.size() && words[i + 1] == QLatin1String("UPDATE"))
            words.remove(i, 3);
        else
            ++i;
    }
    return words;
}

qsizetype indexOfNotNull(const QStringList& words)
{
    for (qsizetype i = 0; i + 1 < words.size(); ++i)
        if (words[i] == QLatin1String("NOT") && words[i + 1] == QLatin1String("NULL"))
            return i;
    return -1;
}

} // namespace

const ColumnShape* TableShape::column(const QString& name) const
{
    // The pointer returned leads into `columns`, so it holds only while this shape lives and the
    // list is unchanged.
    for (const ColumnShape& c : columns)
        if (c.name.compare(name, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

const KeyShape* TableShape::key(const QString& name) const
{
    for (const KeyShape& k : keys)
        if (k.name.compare(name, Qt::CaseInsensitive) == 0)
            return &k;
    return nullptr;
}

TableShape readTableShape(const QString& showCreateTable)
{
    TableShape shape;
    const QStringList lines = showCreateTable.split(u'\n');
    // The first line opens the table and the last closes it with its options.
    for (qsizetype i = 1; i + 1 < lines.size(); ++i)
        readLine(lines[i], shape);
    return shape;
}

// The inverse of leadingName: a`b becomes "`a``b`".
QString quotedName(const QString& name) { return u'`' + QString(name).replace(u'`', QLatin1String("``")) + u'`'; }

// Allows a change of default or ON UPDATE value, a longer varchar and the loss of NOT NULL, alone
// or together. "varchar(20) NOT NULL" may become "varchar(40) DEFAULT NULL", but not the other way
// round, as that would shorten the column and forbid nulls.
bool columnMayTake(const QString& current, const QString& wanted)
{
    static const QRegularExpression varchar(QStringLiteral("^varchar\\((\\d+)\\)$"));
    QStringList now = withoutDefaults(definitionWords(current));
    const QStringList willBe = withoutDefaults(definitionWords(wanted));
    if (now.isEmpty() || willBe.isEmpty())
        return false;
    const auto was = varchar.match(now.first());
    const auto longer = varchar.match(willBe.first());
    // Taking over the longer type makes the first words equal for the comparison below; a shorter
    // one is left different and so refused.
    if (was.hasMatch() && longer.hasMatch() && longer.captured(1).toInt() > was.captured(1).toInt())
        now.first() = willBe.first();
    const qsizetype notNull = indexOfNotNull(now);
    if (notNull >= 0 && indexOfNotNull(willBe) < 0)
        now.remove(notNull, 2);
    // The full texts are compared first, so identical definitions give false while a change of
    // default alone gives true.
    return current != wanted && now == willBe;
}

} // namespace faunora
