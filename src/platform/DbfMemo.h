#pragma once
// The memo file beside a dBASE table: FoxPro's .FPT (blocks of the size its header gives, each with its
// type and length) and dBASE's .DBT (blocks of 512 bytes ended by 0x1A, or, in dBASE IV, blocks with
// their own length). Every block's place and length are checked against the file. The file is never
// read whole: each memo is read from its place, its length offered to the caller before it is read.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QIODevice;

namespace faunora {

class DbfMemoFile {
public:
    DbfMemoFile();
    ~DbfMemoFile();

    // The memo file of the table at `tablePath` (same folder and name, extension .fpt or .dbt in any
    // letter case); false with the reason in *error when there is none or it cannot be read.
    bool open(const QString& tablePath, QString* error);
    // The same from the memo file's bytes; `foxPro` for the .fpt form.
    bool load(QByteArray bytes, bool foxPro);

    // Asked before each piece of a memo's text is read, with its length in bytes; false stops the read.
    using Take = std::function<bool(qint64 bytes)>;
    // The text of the memo that starts at `block` (Windows-1252 bytes, its end marks removed);
    // nullopt when the block lies outside the file, its length runs past it, or `take` refused a piece.
    std::optional<QByteArray> memo(quint32 block, const Take& take);
    // The memo file's size in bytes.
    qint64 size() const;

private:
    bool start(std::unique_ptr<QIODevice> device, bool foxPro);
    QByteArray readAt(qint64 offset, qint64 length);
    QByteArrayView readFirst(qint64 offset);
    std::optional<QByteArray> lengthGiven(qint64 offset, qint64 length, QByteArrayView first, const Take& take);
    std::optional<QByteArray> foxProMemo(qint64 offset, const Take& take);
    std::optional<QByteArray> dBaseMemo(qint64 offset, const Take& take);
    std::optional<QByteArray> dBaseIIIMemo(qint64 offset, QByteArrayView first, const Take& take);

    std::unique_ptr<QIODevice> m_device;
    qint64 m_size = 0;
    QByteArray m_first; // the first bytes of the memo being read
    bool m_foxPro = false;
    int m_blockSize = 512;
};

// A memo field's block number as the record writes it: four binary bytes (Visual FoxPro) or digits
// in text (dBASE, FoxPro 2); 0 when the record has no memo.
quint32 dbfMemoBlock(QByteArrayView raw);

} // namespace faunora
