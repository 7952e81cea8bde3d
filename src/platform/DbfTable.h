#pragma once
// Reading dBASE (.dbf) tables of other systems: the header and field list checked against the
// file before use, deleted records skipped, values typed by their field kind; memo fields read from
// the table's memo file (.fpt or .dbt, platform/DbfMemo.h).
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

namespace faunora {

class DbfMemoFile;

struct DbfField {
    QString name;
    char type = 'C'; // C text, N/F number, D date, L logical, M memo, anything else read as text
    int length = 0;
    int decimals = 0;
};

class DbfTable {
public:
    // Reads the whole table; on failure returns false with the reason in *error (the file's name,
    // never its content).
    bool read(const QString& path, QString* error = nullptr);
    // The same over the table's bytes; `openMemos` opens its memo file when it has memo fields
    // (false with the reason when it cannot). `path` names the table in messages.
    using MemoOpener = std::function<bool(DbfMemoFile* memos, QString* error)>;
    bool readData(const QByteArray& data, const QString& path, const MemoOpener& openMemos, QString* error = nullptr);

    const QList<DbfField>& fields() const { return m_fields; }
    // Index of the field so named (any case), or -1.
    int field(const QString& name) const;
    // The records that are not deleted, in file order. A value is an invalid QVariant when blank,
    // a QString (Windows-1252, trailing blanks removed) for text, a double for a number, a QDate for
    // a date and a bool for a logical field; a memo field holds its memo's text (QString). A table
    // with memo fields whose memo file is missing or damaged is refused.
    const QList<QVariantList>& records() const { return m_records; }

private:
    QList<DbfField> m_fields;
    QList<QVariantList> m_records;
};

} // namespace faunora
