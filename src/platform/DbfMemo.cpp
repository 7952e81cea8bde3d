#include "platform/DbfMemo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QtEndian>

namespace faunora {

namespace {

constexpr qint64 kFoxProBlockHeader = 8;
constexpr qint64 kDBaseIvBlockHeader = 8;

QByteArray withoutEndMarks(QByteArray text)
{
    while (!text.isEmpty() && (text.back() == '\x1A' || text.back() == '\0'))
        text.chop(1);
    return text;
}

} // namespace

bool DbfMemoFile::open(const QString& tablePath, QString* error)
{
    const QFileInfo table(tablePath);
    const QStringList memos = table.dir().entryList(QDir::Files).filter(QRegularExpression(
        QStringLiteral("^%1\\.(fpt|dbt)$").arg(QRegularExpression::escape(table.completeBaseName())),
        QRegularExpression::CaseInsensitiveOption));
    if (memos.isEmpty()) {
        *error = QStringLiteral("O arquivo de memorandos (.fpt ou .dbt) da tabela %1 não foi encontrado").arg(tablePath);
        return false;
    }
    QFile file(table.dir().filePath(memos.first()));
    if (!file.open(QIODevice::ReadOnly) ||
        !load(file.readAll(), memos.first().endsWith(QLatin1String("fpt"), Qt::CaseInsensitive))) {
        *error = QStringLiteral("Arquivo de memorandos %1 danificado").arg(file.fileName());
        return false;
    }
    return true;
}

bool DbfMemoFile::load(QByteArray bytes, bool foxPro)
{
    m_data = std::move(bytes);
    m_foxPro = foxPro;
    if (m_data.size() < 512)
        return false;
    if (foxPro) {
        m_blockSize = qFromBigEndian<quint16>(m_data.constData() + 6);
    } else {
        const quint16 given = qFromLittleEndian<quint16>(m_data.constData() + 20);
        m_blockSize = given >= 64 ? given : 512; // dBASE III leaves it blank: always 512
    }
    return m_blockSize > 0;
}

std::optional<QByteArray> DbfMemoFile::memo(quint32 block) const
{
    const qint64 offset = qint64(block) * m_blockSize;
    if (block == 0 || offset >= m_data.size())
        return std::nullopt;
    return m_foxPro ? foxProMemo(offset) : dBaseMemo(offset);
}

std::optional<QByteArray> DbfMemoFile::foxProMemo(qint64 offset) const
{
    if (offset + kFoxProBlockHeader > m_data.size())
        return std::nullopt;
    const qint64 length = qFromBigEndian<quint32>(m_data.constData() + offset + 4);
    if (length > m_data.size() - offset - kFoxProBlockHeader)
        return std::nullopt;
    return withoutEndMarks(m_data.mid(offset + kFoxProBlockHeader, length));
}

// dBASE IV marks its blocks with FF FF 08 00 and their length (header included); dBASE III's text
// runs to its 0x1A mark.
std::optional<QByteArray> DbfMemoFile::dBaseMemo(qint64 offset) const
{
    if (m_data.mid(offset, 4) == QByteArray("\xFF\xFF\x08\x00", 4)) {
        if (offset + kDBaseIvBlockHeader > m_data.size())
            return std::nullopt;
        const qint64 length = qFromLittleEndian<quint32>(m_data.constData() + offset + 4);
        if (length < kDBaseIvBlockHeader || length > m_data.size() - offset)
            return std::nullopt;
        return withoutEndMarks(m_data.mid(offset + kDBaseIvBlockHeader, length - kDBaseIvBlockHeader));
    }
    const qsizetype end = m_data.indexOf('\x1A', offset);
    if (end < 0)
        return std::nullopt; // cut before its end mark
    return withoutEndMarks(m_data.mid(offset, end - offset));
}

quint32 dbfMemoBlock(const QByteArray& raw)
{
    if (raw.trimmed().isEmpty())
        return 0; // a blank field: no memo
    if (raw.size() == 4)
        return qFromLittleEndian<quint32>(raw.constData());
    bool ok = false;
    const quint32 block = raw.trimmed().toUInt(&ok);
    return ok ? block : 0;
}

} // namespace faunora
