#include "platform/DbfMemo.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QtEndian>

namespace faunora {

namespace {

constexpr qint64 kMemoHeader = 512;
constexpr qint64 kFoxProBlockHeader = 8;
constexpr qint64 kDBaseIvBlockHeader = 8;
// dBASE III's text is looked through for its end mark a piece at a time.
constexpr qint64 kScanPiece = 64 * 1024;
// A block's header is read with the first bytes after it, which hold most memos whole.
constexpr qint64 kFirstRead = 512;

QByteArray withoutEndMarks(QByteArray text)
{
    while (!text.isEmpty() && (text.back() == '\x1A' || text.back() == '\0'))
        text.chop(1);
    return text;
}

} // namespace

DbfMemoFile::DbfMemoFile() = default;
DbfMemoFile::~DbfMemoFile() = default;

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
    auto file = std::make_unique<QFile>(table.dir().filePath(memos.first()));
    const QString name = file->fileName();
    // Unbuffered: each memo is one read from its place, never a buffer's worth around it.
    if (!file->open(QIODevice::ReadOnly | QIODevice::Unbuffered) || !start(std::move(file), memos.first().endsWith(QLatin1String("fpt"), Qt::CaseInsensitive))) {
        *error = QStringLiteral("Arquivo de memorandos %1 danificado").arg(name);
        return false;
    }
    return true;
}

bool DbfMemoFile::load(QByteArray bytes, bool foxPro)
{
    auto buffer = std::make_unique<QBuffer>();
    buffer->setData(bytes);
    buffer->open(QIODevice::ReadOnly);
    return start(std::move(buffer), foxPro);
}

bool DbfMemoFile::start(std::unique_ptr<QIODevice> device, bool foxPro)
{
    m_device = std::move(device);
    m_size = m_device->size(); // learnt once: asking the file again for each memo costs more than the memo
    m_foxPro = foxPro;
    const QByteArray header = readAt(0, kMemoHeader);
    if (header.size() < kMemoHeader)
        return false;
    if (foxPro) {
        m_blockSize = qFromBigEndian<quint16>(header.constData() + 6);
    } else {
        const quint16 given = qFromLittleEndian<quint16>(header.constData() + 20);
        m_blockSize = given >= 64 ? given : 512; // dBASE III leaves it blank: always 512
    }
    return m_blockSize > 0;
}

qint64 DbfMemoFile::size() const { return m_size; }

QByteArray DbfMemoFile::readAt(qint64 offset, qint64 length)
{
    if (!m_device || !m_device->seek(offset))
        return {};
    return m_device->read(length);
}

// Into one buffer kept for it: a memo's first bytes are read for every memo, and kept for none.
QByteArrayView DbfMemoFile::readFirst(qint64 offset)
{
    m_first.resize(kFirstRead);
    const qint64 read = m_device && m_device->seek(offset) ? m_device->read(m_first.data(), kFirstRead) : -1;
    return QByteArrayView(m_first.constData(), qMax<qint64>(0, read));
}

std::optional<QByteArray> DbfMemoFile::memo(quint32 block, const Take& take)
{
    const qint64 offset = qint64(block) * m_blockSize;
    if (block == 0 || offset >= size())
        return std::nullopt;
    return m_foxPro ? foxProMemo(offset, take) : dBaseMemo(offset, take);
}

// A text of the length its block gives, read only once `take` accepts it and only while the file holds
// it; `first` holds the bytes read with the block's header, from `offset` on.
std::optional<QByteArray> DbfMemoFile::lengthGiven(qint64 offset, qint64 length, QByteArrayView first, const Take& take)
{
    if (length < 0 || length > size() - offset || !take(length))
        return std::nullopt;
    const QByteArray text = length <= first.size() ? first.first(length).toByteArray() : readAt(offset, length);
    if (text.size() != length)
        return std::nullopt;
    return withoutEndMarks(text);
}

std::optional<QByteArray> DbfMemoFile::foxProMemo(qint64 offset, const Take& take)
{
    const QByteArrayView header = readFirst(offset);
    if (header.size() < kFoxProBlockHeader)
        return std::nullopt;
    return lengthGiven(offset + kFoxProBlockHeader, qFromBigEndian<quint32>(header.data() + 4),
                       header.sliced(kFoxProBlockHeader), take);
}

// dBASE IV marks its blocks with FF FF 08 00 and their length (header included); dBASE III's text
// runs to its 0x1A mark.
std::optional<QByteArray> DbfMemoFile::dBaseMemo(qint64 offset, const Take& take)
{
    const QByteArrayView header = readFirst(offset);
    if (!header.startsWith(QByteArrayView("\xFF\xFF\x08\x00", 4)))
        return dBaseIIIMemo(offset, header, take);
    if (header.size() < kDBaseIvBlockHeader)
        return std::nullopt;
    const qint64 length = qFromLittleEndian<quint32>(header.data() + 4);
    if (length < kDBaseIvBlockHeader)
        return std::nullopt;
    return lengthGiven(offset + kDBaseIvBlockHeader, length - kDBaseIvBlockHeader, header.sliced(kDBaseIvBlockHeader), take);
}

// The text from `first` (the bytes read at its place) on; each piece up to the end mark is offered to
// `take` before it is kept.
std::optional<QByteArray> DbfMemoFile::dBaseIIIMemo(qint64 offset, QByteArrayView first, const Take& take)
{
    QByteArray text, piece;
    for (qint64 at = offset + first.size(); !first.isEmpty(); at += first.size()) {
        const qsizetype end = first.indexOf('\x1A');
        const qsizetype kept = end < 0 ? first.size() : end;
        if (!take(kept))
            return std::nullopt;
        text += first.first(kept);
        if (end >= 0)
            return withoutEndMarks(text);
        piece = readAt(at, kScanPiece);
        first = piece;
    }
    return std::nullopt; // cut before its end mark
}

quint32 dbfMemoBlock(QByteArrayView raw)
{
    if (raw.trimmed().isEmpty())
        return 0; // a blank field: no memo
    if (raw.size() == 4)
        return qFromLittleEndian<quint32>(raw.data());
    bool ok = false;
    const quint32 block = raw.trimmed().toUInt(&ok);
    return ok ? block : 0;
}

} // namespace faunora
