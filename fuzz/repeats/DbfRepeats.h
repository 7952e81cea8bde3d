#pragma once
// Small dBASE and FoxPro tables, each repeating one element the reader reads (fields, records, deleted
// records, long texts, numbers kept as text, memo blocks, long memos, records after the counted ones)
// as often as it takes to pass the table's budget or to fill it, for the tests of its bounds; some are
// read for a few of their fields, whose values alone the budget counts.
#include "platform/DbfTable.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtEndian>

#include <functional>

namespace faunora::repeats {

// A field of a generated table, named F1, F2, ... in order.
struct RepeatField {
    char type = 'C';
    int length = 1;
};

// What the reader must make of a generated table.
enum class DbfOutcome { Read, Damaged, TooLarge, MemoDamaged };

struct DbfFiles {
    QByteArray table;
    QByteArray memo; // the memo file beside the table; none when empty
    const char* memoSuffix = "fpt"; // FoxPro's form, or "dbt" for dBASE's
};

// One generated table, made only when asked for (some hold tens of megabytes).
struct DbfRepeat {
    QString what;
    std::function<DbfFiles()> make;
    DbfOutcome outcome = DbfOutcome::Read;
    qint64 records = 0;    // the records a table read gives
    int damagedRecord = 0; // the record whose memo a damaged memo file refuses
    QStringList keep = {}; // the fields read; all when empty
};

// A table of `fields` whose header counts `counted` records, followed by `records` copies of
// `record` (its deletion mark included) and `after` (the end mark, padding).
inline QByteArray repeatedTable(const QList<RepeatField>& fields, quint32 counted, qint64 records, const QByteArray& record,
                                const QByteArray& after = QByteArray("\x1A"))
{
    qint64 recordLength = 1;
    for (const RepeatField& f : fields)
        recordLength += f.length;
    const qint64 headerLength = 32 + 32 * fields.size() + 1;
    QByteArray t(32, '\0');
    t[0] = 0x30;
    qToLittleEndian<quint32>(counted, t.data() + 4);
    qToLittleEndian<quint16>(quint16(headerLength), t.data() + 8);
    qToLittleEndian<quint16>(quint16(recordLength), t.data() + 10);
    for (qsizetype i = 0; i < fields.size(); ++i) {
        QByteArray d(32, '\0');
        const QByteArray name = "F" + QByteArray::number(i + 1);
        d.replace(0, name.size(), name);
        d[11] = fields[i].type;
        d[16] = char(fields[i].length & 0xFF);
        d[17] = char(fields[i].type == 'C' ? fields[i].length >> 8 : 0);
        t += d;
    }
    t += '\x0D';
    t.reserve(t.size() + records * record.size() + after.size());
    for (qint64 r = 0; r < records; ++r)
        t += record;
    return t + after;
}

// A table of `records` records, each counted, of one field of the kind and length filled with `fill`.
inline QByteArray oneFieldTable(qint64 records, RepeatField field, char fill)
{
    return repeatedTable({field}, quint32(records), records, ' ' + QByteArray(field.length, fill));
}

// A FoxPro memo file of blocks of `blockSize` bytes after its 512-byte header.
inline QByteArray memoHeader(int blockSize, quint32 nextBlock)
{
    QByteArray m(512, '\0');
    qToBigEndian<quint32>(nextBlock, m.data());
    qToBigEndian<quint16>(quint16(blockSize), m.data() + 6);
    return m;
}

// One memo block: its type (text), the length it gives and the text, padded to the block size.
inline QByteArray memoBlock(qint64 givenLength, const QByteArray& text, int blockSize)
{
    QByteArray b(8, '\0');
    qToBigEndian<quint32>(1, b.data());
    qToBigEndian<quint32>(quint32(givenLength), b.data() + 4);
    b += text;
    return b + QByteArray((blockSize - b.size() % blockSize) % blockSize, '\0');
}

// A dBASE III table of one memo field (its block number in ten digits) whose records name `blocks`.
inline QByteArray dBaseMemoTable(const QList<quint32>& blocks)
{
    QByteArray records;
    for (const quint32 block : blocks)
        records += ' ' + QByteArray::number(block).rightJustified(10, ' ');
    return repeatedTable({{'M', 10}}, quint32(blocks.size()), 1, records);
}

// A Visual FoxPro table of one memo field (a binary block number) whose records name `blocks`, then
// `digits` fields of one digit.
inline QByteArray memoTable(const QList<quint32>& blocks, int digits = 0)
{
    QByteArray records;
    for (const quint32 block : blocks) {
        QByteArray r(" \0\0\0\0", 5);
        qToLittleEndian<quint32>(block, r.data() + 1);
        records += r + QByteArray(digits, '7');
    }
    return repeatedTable(QList<RepeatField>{{'M', 4}} + QList<RepeatField>(digits, {'N', 1}), quint32(blocks.size()), 1,
                         records.isEmpty() ? QByteArray() : records);
}

inline QList<DbfRepeat> dbfRepeats()
{
    QList<DbfRepeat> cases;
    const auto add = [&cases](QString what, std::function<QByteArray()> table, DbfOutcome outcome, qint64 records = 0,
                              std::function<QByteArray()> memo = {}) {
        cases.append({std::move(what), [table, memo] { return DbfFiles{table(), memo ? memo() : QByteArray()}; }, outcome, records});
    };
    constexpr int kMostFields = (0xFFFF - 33) / 32; // as many as a header holds
    // Records that fill the budget: of the most fields, each a text of one byte (a value and its
    // storage); of one such field; of one field of a number or of a memo all records share.
    constexpr qint64 kWide = kDbfValueLimit / (2 * kMostFields + 1), kNarrow = kDbfValueLimit / 3, kNumbers = kDbfValueLimit / 2;
    const auto most = [](qint64 records) {
        return repeatedTable(QList<RepeatField>(kMostFields, {'C', 1}), quint32(records), records, ' ' + QByteArray(kMostFields, 'A'));
    };

    // Fields of no length: records of one byte that would each hold every field.
    add("fields of no length", [] { return repeatedTable(QList<RepeatField>(kMostFields, {'C', 0}), 40000, 40000, " "); },
        DbfOutcome::Damaged);
    // Fields: as many as a header holds, one byte each, in as many records as the budget takes and one more.
    add("the most fields, the budget filled", [most] { return most(kWide); }, DbfOutcome::Read, kWide);
    add("the most fields, past the budget", [most] { return most(kWide + 1); }, DbfOutcome::TooLarge);
    // Records: one field of one byte.
    add("records of one byte's text, the budget filled", [] { return oneFieldTable(kNarrow, {'C', 1}, 'A'); }, DbfOutcome::Read, kNarrow);
    add("records of one byte's text, past the budget", [] { return oneFieldTable(kNarrow + 1, {'C', 1}, 'A'); }, DbfOutcome::TooLarge);
    add("records of one digit, the budget filled", [] { return oneFieldTable(kNumbers, {'N', 1}, '7'); }, DbfOutcome::Read, kNumbers);
    add("records of one digit, past the budget", [] { return oneFieldTable(kNumbers + 1, {'N', 1}, '7'); }, DbfOutcome::TooLarge);
    // Many fields present, few read: only the values read count. The most fields, in more records
    // than the budget holds values of them all, read for one; sixteen digits a record, read for the
    // last, in as many records as the budget takes of it and one more.
    constexpr qint64 kAllPast = kDbfValueLimit / (kMostFields + 1) + 1;
    add("the most fields, one read", [most] { return most(kAllPast); }, DbfOutcome::Read, kAllPast);
    cases.last().keep = QStringList{QStringLiteral("F%1").arg(kMostFields)};
    const auto digits = [](qint64 records) {
        return repeatedTable(QList<RepeatField>(16, {'N', 1}), quint32(records), records, ' ' + QByteArray(16, '7'));
    };
    add("sixteen digits, one read, the budget filled", [digits] { return digits(kNumbers); }, DbfOutcome::Read, kNumbers);
    cases.last().keep = QStringList{QStringLiteral("f16")};
    add("sixteen digits, one read, past the budget", [digits] { return digits(kNumbers + 1); }, DbfOutcome::TooLarge);
    cases.last().keep = QStringList{QStringLiteral("f16")};
    // Deleted records are read past, never built.
    add("deleted records", [] { return repeatedTable({{'C', 1}}, 16000000, 16000000, "*A"); }, DbfOutcome::Read, 0);
    // Long texts: the longest text field, and numbers kept as text, in as many records as the text
    // budget takes and one more.
    add("the longest texts, past the budget", [] { return oneFieldTable(kDbfTextLimit / 0xFFFE + 1, {'C', 0xFFFE}, 'A'); },
        DbfOutcome::TooLarge);
    add("numbers kept as text, past the budget", [] {
        constexpr qint64 records = kDbfTextLimit / (250 * 255) + 1;
        return repeatedTable(QList<RepeatField>(250, {'N', 255}), quint32(records), records, ' ' + QByteArray(250 * 255, 'x'));
    }, DbfOutcome::TooLarge);
    // Records after the counted ones: none counted of a million that follow, or seven followed by padding.
    add("a million records the header leaves out", [] { return repeatedTable({{'C', 1}}, 0, 1000000, " A"); }, DbfOutcome::Damaged);
    add("seven records and a megabyte of padding", [] { return repeatedTable({{'C', 1}}, 7, 7, " A", QByteArray(1 << 20, '\x1A')); },
        DbfOutcome::Read, 7);

    // Memo blocks: each record names a memo of its own.
    constexpr int kBlock = 64, kMemos = 200000;
    const auto ownBlocks = [] {
        QList<quint32> blocks;
        for (int i = 0; i < kMemos; ++i)
            blocks << quint32(8 + i);
        return blocks;
    };
    add("a memo for each record", [ownBlocks] { return memoTable(ownBlocks()); }, DbfOutcome::Read, kMemos, [] {
        QByteArray memos = memoHeader(kBlock, 8 + kMemos);
        for (int i = 0; i < kMemos; ++i)
            memos += memoBlock(40, QByteArray(40, 'm'), kBlock);
        return memos;
    });
    // One long memo that every record names: read once.
    add("one long memo named by every record", [] { return memoTable(QList<quint32>(kNumbers - 1, 8)); }, DbfOutcome::Read, kNumbers - 1,
        [] { return memoHeader(kBlock, 0) + memoBlock(1 << 24, QByteArray(1 << 24, 'm'), kBlock); });
    // A memo longer than the text budget.
    add("a memo past the text budget", [] { return memoTable({8}); }, DbfOutcome::TooLarge, 0,
        [] { return memoHeader(kBlock, 0) + memoBlock(kDbfTextLimit + 1, QByteArray(kDbfTextLimit + 1, 'm'), kBlock); });
    // dBASE III memos, each in its block of 512 bytes ended by its mark; and one whose mark never comes.
    constexpr int kDBaseMemos = 20000;
    cases.append({"a dBASE III memo for each record", [] {
        QByteArray memos(512, '\0');
        QList<quint32> blocks;
        for (int i = 0; i < kDBaseMemos; ++i) {
            memos += (QByteArray(40, 'm') + "\x1A\x1A").leftJustified(512, '\0');
            blocks << quint32(1 + i);
        }
        return DbfFiles{dBaseMemoTable(blocks), memos, "dbt"};
    }, DbfOutcome::Read, kDBaseMemos});
    cases.append({"a dBASE III memo without its end mark", [] {
        return DbfFiles{dBaseMemoTable({1}), QByteArray(512, '\0') + QByteArray(1 << 24, 'm'), "dbt"};
    }, DbfOutcome::MemoDamaged, 0, 1});
    // Blocks inside one another, each opening a memo that runs to the end of the file.
    // The first memo is read whole; the second, inside it, would pass the file.
    const auto nested = [] {
        QByteArray memos = memoHeader(kBlock, 0);
        const qint64 end = 512 + qint64(kBlock) * kMemos;
        for (int b = 0; b < kMemos; ++b)
            memos += memoBlock(end - memos.size() - 8, QByteArray(kBlock - 8, 'm'), kBlock).left(kBlock);
        return memos;
    };
    add("memo blocks inside one another", [ownBlocks] { return memoTable(ownBlocks()); }, DbfOutcome::MemoDamaged, 0, nested);
    cases.last().damagedRecord = 2; // the first memo is read whole; the second, inside it, would pass the file
    // The same blocks beside a digit read alone: the memo file is never looked into.
    add("memo blocks inside one another, the memo not read", [ownBlocks] { return memoTable(ownBlocks(), 1); },
        DbfOutcome::Read, kMemos, nested);
    cases.last().keep = QStringList{QStringLiteral("F2")};
    return cases;
}

} // namespace faunora::repeats
