/*
 * Checks values against the limits of their table's columns and turns the first misfit into a
 * message for the user. fieldMisfit returns that message, and checkFields raises it as
 * RefusedInput, so it has to run before the caller's writes. typedNumber is a separate step that
 * turns typed text into a number's text without looking at a column.
 */
#include "core/routines/FieldCheck.h"

#include "core/routines/DecimalText.h"
#include "core/screens/RefusedInput.h"
#include "platform/ColumnLimits.h"

#include <stdexcept>

namespace faunora {

namespace {

QString misfitText(Misfit m, const QString& name, const ColumnLimit& limit)
{
    switch (m) {
    case Misfit::TooHigh: return QStringLiteral("%1: valor acima do limite").arg(name);
    case Misfit::TooLow: return QStringLiteral("%1: valor abaixo do limite").arg(name);
    case Misfit::NotANumber: return QStringLiteral("%1: não é um número").arg(name);
    case Misfit::TooLong: return QStringLiteral("%1: texto acima do limite de %2 caracteres").arg(name).arg(limit.maxChars);
    case Misfit::None: break;
    }
    return QString();
}

} // namespace

QString fieldMisfit(SqlSession& db, const QString& table, const QList<FieldValue>& fields)
{
    const QHash<QString, ColumnLimit> limits = columnLimits(db, table);
    for (const FieldValue& f : fields) {
        const auto limit = limits.constFind(f.column.toLower());
        // A wrong column name is a programming error, so it raises logic_error, not the
        // RefusedInput meant for bad values.
        if (limit == limits.constEnd())
            throw std::logic_error(QStringLiteral("%1 não tem a coluna %2").arg(table, f.column).toStdString());
        if (const Misfit m = misfit(*limit, f.value); m != Misfit::None)
            return misfitText(m, f.name, *limit);
    }
    return QString();
}

void checkFields(SqlSession& db, const QString& table, const QList<FieldValue>& fields)
{
    const QString why = fieldMisfit(db, table, fields);
    if (!why.isEmpty())
        throw RefusedInput(why);
}

QVariant typedNumber(const QVariant& value, const QString& name, const QVariant& empty)
{
    // A number 0 is a value, not an empty box: only blank text takes `empty`.
    if (!holdsNumber(value) && value.toString().trimmed().isEmpty())
        return empty;
    const std::optional<DecimalText> number = readNumberBR(value);
    if (!number)
        throw RefusedInput(QStringLiteral("%1: não é um número").arg(name));
    return number->text;
}

} // namespace faunora
