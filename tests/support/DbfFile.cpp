#include "support/DbfFile.h"

#include <QDate>
#include <QFile>
#include <QtEndian>

#include <stdexcept>

namespace faunora::test {

namespace {

QByteArray cell(const DbfColumn& c, const QVariant& v)
{
    QByteArray text;
    if (v.isValid()) {
        if (c.type == 'D')
            text = v.toDate().toString("yyyyMMdd").toLatin1();
        else if (c.type == 'N')
            text = QByteArray::number(v.toDouble(), 'f', c.decimals).rightJustified(c.length, ' ');
        else if (c.type == 'L')
            text = v.toBool() ? "T" : "F";
        else
            text = v.toString().toLatin1();
    }
    return text.leftJustified(c.length, ' ', true);
}

} // namespace

void writeDbf(const QString& path, const QList<DbfColumn>& columns, const QList<QVariantList>& rows,
              const QList<int>& deleted)
{
    int recordLength = 1;
    for (const DbfColumn& c : columns)
        recordLength += c.length;
    const int headerLength = 32 + 32 * int(columns.size()) + 1;
    QByteArray out(32, '\0');
    out[0] = 0x03;
    out[1] = 124;
    out[2] = 3;
    out[3] = 13;
    qToLittleEndian<quint32>(quint32(rows.size()), out.data() + 4);
    qToLittleEndian<quint16>(quint16(headerLength), out.data() + 8);
    qToLittleEndian<quint16>(quint16(recordLength), out.data() + 10);
    for (const DbfColumn& c : columns) {
        QByteArray d(32, '\0');
        const QByteArray name = c.name.toLatin1().left(10);
        d.replace(0, name.size(), name);
        d[11] = c.type;
        d[16] = char(c.length);
        d[17] = char(c.decimals);
        out += d;
    }
    out += '\x0D';
    for (int r = 0; r < rows.size(); ++r) {
        out += deleted.contains(r) ? '*' : ' ';
        for (int i = 0; i < columns.size(); ++i)
            out += cell(columns[i], rows[r].value(i));
    }
    out += '\x1A';
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(out) != out.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

} // namespace faunora::test
