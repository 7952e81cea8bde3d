#pragma once
// Benchmarks keep their large tables in a schema of their own beside the test schema: the test
// connection text with its database replaced.
#include <QRegularExpression>
#include <QString>

namespace faunora::test {

inline QString benchConnection(const QString& test, const QString& schema)
{
    QString text = test;
    text.replace(QRegularExpression(QStringLiteral("Database=[^;]*"), QRegularExpression::CaseInsensitiveOption),
                 QStringLiteral("Database=") + schema);
    return text;
}

} // namespace faunora::test
