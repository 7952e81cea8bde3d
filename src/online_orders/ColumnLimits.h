#pragma once
// The widths of the text columns the import writes, read once from the database, so that a value too
// long for its column is refused with its name before anything of its order is written (the sessions
// refuse such a value, and a refusal halfway would be a database message in English).
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace faunora {

class SqlSession;

class ColumnLimits {
public:
    ColumnLimits() = default;
    // The text columns of these tables of the session's schema.
    ColumnLimits(SqlSession& db, const QStringList& tables);

    // Empty when the value fits (or is no text); else "<label> tem N caracteres (cabem M)".
    QString check(const QString& table, const QString& column, const QVariant& value, const QString& label) const;

private:
    QHash<QString, int> m_widths; // "table.column", lower case
};

} // namespace faunora
