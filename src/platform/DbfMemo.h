#pragma once
// The memo file beside a dBASE table: FoxPro's .FPT (blocks of the size its header gives, each with its
// type and length) and dBASE's .DBT (blocks of 512 bytes ended by 0x1A, or, in dBASE IV, blocks with
// their own length). Every block's place and length are checked against the file.
#include <QByteArray>
#include <QString>

#include <optional>

namespace faunora {

class DbfMemoFile {
public:
    // The memo file of the table at `tablePath` (same folder and name, extension .fpt or .dbt in any
    // letter case); false with the reason in *error when there is none or it cannot be read.
    bool open(const QString& tablePath, QString* error);
    // The same from the memo file's bytes; `foxPro` for the .fpt form.
    bool load(QByteArray bytes, bool foxPro);

    // The text of the memo that starts at `block` (Windows-1252 bytes, its end marks removed);
    // nullopt when the block lies outside the file or its length runs past it.
    std::optional<QByteArray> memo(quint32 block) const;
    // The memo file's size in bytes.
    qint64 size() const { return m_data.size(); }

private:
    std::optional<QByteArray> foxProMemo(qint64 offset) const;
    std::optional<QByteArray> dBaseMemo(qint64 offset) const;

    QByteArray m_data;
    bool m_foxPro = false;
    int m_blockSize = 512;
};

// A memo field's block number as the record writes it: four binary bytes (Visual FoxPro) or digits
// in text (dBASE, FoxPro 2); 0 when the record has no memo.
quint32 dbfMemoBlock(const QByteArray& raw);

} // namespace faunora
