#pragma once
// The records of a BIFF stream (the workbook stream inside an .xls file), BIFF5 and BIFF8: each a
// type and its data, every length checked against what is left, and the text forms the records hold,
// carried on through the CONTINUE records that follow a record too long for one. Any damage raises
// BiffDamage, so a reader never goes on with part of a record.
#include <QByteArrayView>
#include <QString>

#include <functional>
#include <optional>

namespace faunora {

struct BiffDamage {};

struct BiffRecord {
    quint16 type = 0;
    QByteArrayView data;
};

constexpr quint16 kBiffContinue = 0x003C;
// The most data a record holds: 8,224 bytes in BIFF8, 2,080 in BIFF5 (a longer text or table goes on
// in CONTINUE records). A longer record is damage.
constexpr qint64 kBiff8RecordData = 8224;
constexpr qint64 kBiff5RecordData = 2080;

class BiffRecords {
public:
    // `met` is told of each record as it is reached, CONTINUE records included, before its data is
    // looked at: a reader charges its budget there.
    explicit BiffRecords(QByteArrayView stream, qint64 at = 0, qint64 maxData = kBiff8RecordData,
                         std::function<void()> met = {});

    // The next record; BiffDamage when the stream ends before it does (a stream is read only up to
    // its last EOF record, so running out of records is damage too) or when it is longer than its
    // version allows.
    BiffRecord next();
    // Once the first BOF record has told the version.
    void setMaxData(qint64 maxData) { m_maxData = maxData; }
    // The next record when it is a CONTINUE record; nullopt otherwise (it is left unread).
    std::optional<BiffRecord> nextContinue();
    qint64 position() const { return m_at; }

private:
    QByteArrayView m_stream;
    qint64 m_at;
    qint64 m_maxData;
    std::function<void()> m_met;
};

// How 8-bit texts are held: BIFF8 keeps them as the low bytes of UTF-16; BIFF5 in the workbook's
// code page (windows-1252 unless the workbook says UTF-16, whose low bytes they then are).
enum class BiffBytes { Latin1, Windows1252 };

// Reads one record's data and, when given the records, the CONTINUE records that follow it as one
// run of bytes. Every read past the data raises BiffDamage.
class BiffReader {
public:
    explicit BiffReader(const BiffRecord& record, BiffRecords* continues = nullptr);

    quint8 u8();
    quint16 u16();
    quint32 u32();
    double f64();
    void skip(qint64 bytes);
    // Bytes left in the record (CONTINUE records not yet reached not counted).
    qint64 left() const { return m_data.size() - m_at; }
    // Whether the record and the CONTINUE records after it are all read.
    bool atEnd() { return !carryOn(); }

    // BIFF8 text with a count of `countBytes` (1 or 2) bytes, then its option flags: characters 8 or
    // 16 bits wide, formatting runs and reading aids skipped. A CONTINUE record that carries the
    // characters on starts with a byte giving their width again.
    QString unicodeText(int countBytes);
    // BIFF5 text: a count of `countBytes` bytes, then 8-bit characters in the given form.
    QString byteText(int countBytes, BiffBytes bytes);

private:
    // At the end of the record's data, moves to the next CONTINUE record; false when none follows.
    bool carryOn();
    const char* take(qint64 bytes);
    void appendCharacters(qint64 count, bool wide, QString* text);

    QByteArrayView m_data;
    qint64 m_at = 0;
    BiffRecords* m_continues;
};

} // namespace faunora
