#include "platform/DbfTable.h"

#include "platform/DbfMemo.h"
#include "platform/Text1252.h"

#include <QDate>
#include <QFile>
#include <QtEndian>

#include <algorithm>

namespace faunora {

namespace {

constexpr qsizetype kHeader = 32, kDescriptor = 32;

bool refuseTable(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

QVariant valueOf(const DbfField& f, const QByteArray& raw)
{
    const QByteArray t = raw.trimmed();
    if (t.isEmpty())
        return {};
    switch (f.type) {
    case 'N':
    case 'F': {
        bool ok = false;
        const double v = t.toDouble(&ok);
        return ok ? QVariant(v) : QVariant();
    }
    case 'D': {
        const QDate d = QDate::fromString(QString::fromLatin1(t), QStringLiteral("yyyyMMdd"));
        return d.isValid() ? QVariant(d) : QVariant();
    }
    case 'L':
        if (QByteArray("YyTt").contains(t[0]))
            return true;
        if (QByteArray("NnFf").contains(t[0]))
            return false;
        return {};
    default: {
        QByteArray text = raw;
        while (!text.isEmpty() && (text.back() == ' ' || text.back() == '\0'))
            text.chop(1);
        return fromWindows1252(text);
    }
    }
}

} // namespace

int DbfTable::field(const QString& name) const
{
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool DbfTable::read(const QString& path, QString* error)
{
    m_fields.clear();
    m_records.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refuseTable(error, QStringLiteral("Não foi possível abrir a tabela %1").arg(path));
    return readData(file.readAll(), path, [&path](DbfMemoFile* memos, QString* why) { return memos->open(path, why); },
                    error);
}

bool DbfTable::readData(const QByteArray& data, const QString& path, const MemoOpener& openMemos, QString* error)
{
    m_fields.clear();
    m_records.clear();
    const QString damaged = QStringLiteral("Tabela %1 danificada").arg(path);
    if (data.size() < kHeader + 1)
        return refuseTable(error, damaged);
    const auto u16 = [&](qsizetype p) { return qFromLittleEndian<quint16>(data.constData() + p); };
    const quint32 count = qFromLittleEndian<quint32>(data.constData() + 4);
    const qsizetype headerLength = u16(8), recordLength = u16(10);
    if (headerLength > data.size() || headerLength < kHeader + 1 || recordLength < 1)
        return refuseTable(error, damaged);

    qsizetype width = 1; // the deletion mark
    for (qsizetype p = kHeader; p + kDescriptor <= headerLength && data[p] != '\x0D'; p += kDescriptor) {
        DbfField f;
        f.name = QString::fromLatin1(data.mid(p, 11)).section(QLatin1Char('\0'), 0, 0).trimmed();
        f.type = char(QChar::fromLatin1(data[p + 11]).toUpper().toLatin1());
        f.length = quint8(data[p + 16]);
        f.decimals = quint8(data[p + 17]);
        if (f.type == 'C') // text fields keep their length's high byte in the decimals byte
            f.length += f.decimals * 256;
        width += f.length;
        m_fields << f;
    }
    if (m_fields.isEmpty() || width > recordLength)
        return refuseTable(error, damaged);

    DbfMemoFile memos;
    const bool hasMemo = std::any_of(m_fields.cbegin(), m_fields.cend(), [](const DbfField& f) { return f.type == 'M'; });
    QString memoError;
    if (hasMemo && !openMemos(&memos, &memoError))
        return refuseTable(error, memoError);

    // A table cut short keeps the whole records it has.
    const qsizetype whole = (data.size() - headerLength) / recordLength;
    const qsizetype n = qMin<qsizetype>(count, whole);
    for (qsizetype r = 0; r < n; ++r) {
        const qsizetype start = headerLength + r * recordLength;
        if (data[start] == '*')
            continue;
        QVariantList values;
        qsizetype p = start + 1;
        for (const DbfField& f : m_fields) {
            const QByteArray raw = data.mid(p, f.length);
            if (f.type != 'M') {
                values << valueOf(f, raw);
            } else if (const quint32 block = dbfMemoBlock(raw); block == 0) {
                values << QVariant();
            } else if (const std::optional<QByteArray> text = memos.memo(block)) {
                values << (text->isEmpty() ? QVariant() : QVariant(fromWindows1252(*text)));
            } else {
                return refuseTable(error, QStringLiteral("Memorando do registro %1 da tabela %2 danificado").arg(r + 1).arg(path));
            }
            p += f.length;
        }
        m_records << values;
    }
    return true;
}

} // namespace faunora
