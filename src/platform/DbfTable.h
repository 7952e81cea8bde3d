#pragma once
// Reading dBASE and FoxPro (.dbf) tables of other systems: the header and field list checked against
// the file before use (a header that claims more records than the file holds is a damaged table, never
// a shorter one), deleted records skipped, values typed by their field kind (FoxPro's binary kinds
// included); memo fields read from the table's memo file (.fpt or .dbt, platform/DbfMemo.h). The table
// is read as a stream, a record at a time, within one budget per table (see kDbfValueLimit); only the
// fields the caller keeps are read into values, so a wide table read for a few of its fields costs
// what those fields hold.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

class QIODevice;

namespace faunora {

class DbfMemoFile;

// What one table may give, counted as it is read, before the values are built: its values (a record
// read counts one for each field kept and one for itself; a text that is not empty, one more for its
// own storage) and its characters of the texts kept (texts, numbers kept as text, memos). Fields not
// kept cost nothing: their bytes are passed over, never decoded. A table past either is refused as too
// large. The worst table within them takes about 250 MB; a product table read for the dozen fields a
// routine needs fits a quarter of a million records, whatever other fields it has.
inline constexpr qint64 kDbfValueLimit = 5000000;
inline constexpr qint64 kDbfTextLimit = 32000000;

struct DbfField {
    QString name;
    // C text, N/F number, D date, L logical, M memo; FoxPro's binary kinds I (whole number), Y
    // (currency), B (double) and T (date and time); anything else read as text.
    char type = 'C';
    int length = 0;
    int decimals = 0;
};

class DbfTable {
public:
    // Reads the whole table; on failure returns false with the reason in *error (the file's name,
    // never its content): "Tabela <path> danificada" for a header that does not fit the file (its
    // records past the file's end, a header or record length past the file, fields longer than the
    // record, a field of no length, whole records after the counted ones), "Tabela <path> grande
    // demais: ..." for one past the budget. The notes() of a table read are written to the run log.
    // `keep` names the fields to read (any case; names the table lacks are passed over, so a caller
    // asks field() for those it needs); empty reads them all. A memo field not kept is never looked
    // up in the memo file, and a table whose kept fields hold no memo needs none.
    bool read(const QString& path, QString* error = nullptr, const QStringList& keep = {});
    // The same over the table's bytes, without the run log; `openMemos` opens its memo file when it
    // has memo fields kept (false with the reason when it cannot). `path` names the table in messages.
    using MemoOpener = std::function<bool(DbfMemoFile* memos, QString* error)>;
    bool readData(const QByteArray& data, const QString& path, const MemoOpener& openMemos, QString* error = nullptr,
                  const QStringList& keep = {});

    // The fields kept, in file order; FoxPro's hidden system fields (the null flags) are not listed.
    const QList<DbfField>& fields() const { return m_fields; }
    // Index of the field so named (any case), or -1.
    int field(const QString& name) const;
    // The records that are not deleted, in file order, one value per field of fields(). A text is a
    // QString (Windows-1252, trailing blanks removed; a blank text is the empty text), a number a
    // double (an int for kind I), a date a QDate, a date and time a QDateTime, a logical a bool, a memo
    // its text (QString). An invalid QVariant is a NULL (FoxPro's null flag), a blank number, date or
    // logical, or a memo field without a memo. A table with memo fields kept whose memo file is missing
    // or damaged is refused.
    const QList<QVariantList>& records() const { return m_records; }
    // The values read as no value because their bytes are not of their kind (a date field holding
    // "20231301"), one line per field kept naming the table, the field, how many records and the first
    // of them (record numbers count from 1 in file order, deleted records included).
    const QStringList& notes() const { return m_notes; }

private:
    void clear();
    bool readFrom(QIODevice& device, const QString& path, const MemoOpener& openMemos, QString* error, const QStringList& keep);

    QList<DbfField> m_fields;
    QList<QVariantList> m_records;
    QStringList m_notes;
};

} // namespace faunora
