#pragma once
// dBASE tables made by tests: fields of kinds C (text), N (number), D (date), L (logical).
#include <QList>
#include <QString>
#include <QVariant>

namespace faunora::test {

struct DbfColumn {
    QString name;
    char type = 'C';
    int length = 10;
    int decimals = 0;
};

// Each row's values in field order (an invalid QVariant is blank); rows listed in `deleted` (their
// indexes) carry the deletion mark. Raises std::runtime_error when the file cannot be written.
void writeDbf(const QString& path, const QList<DbfColumn>& columns, const QList<QVariantList>& rows,
              const QList<int>& deleted = {});

} // namespace faunora::test
