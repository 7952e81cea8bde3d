#pragma once
// dBASE and FoxPro tables made by tests: fields of kinds C (text), N (number), D (date), L (logical),
// and FoxPro's binary kinds I (whole number), Y (currency), B (double), T (date and time).
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

namespace faunora::test {

struct DbfColumn {
    QString name;
    char type = 'C';
    int length = 10;
    int decimals = 0;
    bool nullable = false; // FoxPro: the field may hold NULL (an invalid QVariant in a row)
};

// Each row's values in field order (an invalid QVariant is blank, or NULL in a nullable field; a text
// in a number or date field is written as it stands, as another program may have written it); rows
// listed in `deleted` (their indexes) carry the deletion mark. A table with a binary or a nullable field
// is written as FoxPro writes it (header 0x30, the null flags as a hidden last field), any other as
// dBASE III. The length of a binary field is its kind's. Raises std::runtime_error when the file
// cannot be written.
void writeDbf(const QString& path, const QList<DbfColumn>& columns, const QList<QVariantList>& rows,
              const QList<int>& deleted = {});

// A table of `count` records, record r holding the values `row(r)` gives (as writeDbf writes them),
// written a record at a time: for tables too large to hold as rows.
void writeDbfRecords(const QString& path, const QList<DbfColumn>& columns, int count,
                     const std::function<QVariantList(int)>& row);

// A table whose fields all have no length (those named, then more up to the most a header holds), its
// header counting `records` records of one byte each (the deletion mark alone), which follow it: a
// damaged table that would give records × fields empty values.
void writeDbfOfEmptyFields(const QString& path, const QStringList& names, int records);

// The forms of memo files: FoxPro 2 (.fpt, block numbers in text), Visual FoxPro (.fpt, binary block
// numbers in 4-byte fields), dBASE III and dBASE IV (.dbt).
enum class DbfMemoKind { FoxPro2, VisualFoxPro, DBaseIII, DBaseIV };

// A table whose 'M' columns keep their texts (Windows-1252) in a memo file beside it, named as the
// table with the kind's extension in `memoSuffix` ("fpt", "DBT", ...); a memo column's length is
// set by the kind.
void writeDbfWithMemos(const QString& path, QList<DbfColumn> columns, const QList<QVariantList>& rows,
                       DbfMemoKind kind, const QString& memoSuffix);

} // namespace faunora::test
