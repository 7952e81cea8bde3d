#include "platform/Workbook.h"

#include "platform/VbFormat.h"

#include <QFile>

#include <algorithm>

namespace faunora {

namespace {

bool looksLikeZip(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) && f.read(4) == QByteArray("PK\x03\x04", 4);
}

QString quoted(const QString& s) { return QLatin1Char('"') + s + QLatin1Char('"'); }

} // namespace

WorkbookSheet::WorkbookSheet(QString name, QList<QVariantList> grid) : m_name(std::move(name)), m_grid(std::move(grid))
{
    while (!m_grid.isEmpty() && std::all_of(m_grid.last().cbegin(), m_grid.last().cend(),
                                            [](const QVariant& v) { return !v.isValid(); }))
        m_grid.removeLast();
    if (!m_grid.isEmpty())
        for (int c = 0; c < m_grid.first().size(); ++c)
            m_columns << text(-1, c).trimmed();
}

int WorkbookSheet::columnCount() const
{
    qsizetype widest = 0;
    for (const QVariantList& row : m_grid)
        widest = qMax(widest, row.size());
    return int(widest);
}

int WorkbookSheet::column(const QString& name) const
{
    const QString wanted = name.trimmed();
    for (int c = 0; c < m_columns.size(); ++c)
        if (m_columns.at(c).compare(wanted, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

int WorkbookSheet::requireColumn(const QString& name) const { return requireColumns({name}).first(); }

QList<int> WorkbookSheet::requireColumns(const QStringList& names) const
{
    QList<int> found;
    QStringList missing;
    for (const QString& n : names) {
        found << column(n);
        if (found.last() < 0)
            missing << quoted(n.trimmed());
    }
    if (missing.size() == 1)
        throw WorkbookError(QStringLiteral("A coluna %1 não foi encontrada na planilha %2.").arg(missing.first(), quoted(m_name)));
    if (!missing.isEmpty())
        throw WorkbookError(QStringLiteral("As colunas %1 não foram encontradas na planilha %2.")
                                .arg(missing.join(QStringLiteral(", ")), quoted(m_name)));
    return found;
}

QVariant WorkbookSheet::value(int row, int column) const
{
    const qsizetype r = qsizetype(row) + 1;
    if (r < 0 || r >= m_grid.size() || column < 0 || column >= m_grid.at(r).size())
        return {};
    return m_grid.at(r).at(column);
}

QString WorkbookSheet::text(int row, int column) const
{
    const QVariant v = value(row, column);
    switch (v.typeId()) {
    case QMetaType::UnknownType:
        return {};
    case QMetaType::Double:
        return CStr(v.toDouble());
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QString:
        return v.toString();
    default:
        return Format(v);
    }
}

Workbook Workbook::open(const QString& path)
{
    QList<WorkbookSheet> sheets;
    const bool read = QFile::exists(path) && (looksLikeZip(path) ? readXlsxSheets(path, &sheets) : readXlsSheets(path, &sheets));
    if (!read)
        throw WorkbookError(QStringLiteral("Não foi possível ler a planilha %1.").arg(path));
    return Workbook(path, std::move(sheets));
}

QStringList Workbook::sheetNames() const
{
    QStringList names;
    for (const WorkbookSheet& s : m_sheets)
        names << s.name();
    return names;
}

bool Workbook::hasSheet(const QString& name) const
{
    return sheetNames().contains(name, Qt::CaseInsensitive);
}

const WorkbookSheet& Workbook::sheet(const QString& name) const
{
    for (const WorkbookSheet& s : m_sheets)
        if (s.name().compare(name, Qt::CaseInsensitive) == 0)
            return s;
    throw WorkbookError(QStringLiteral("A planilha %1 não foi encontrada em %2.").arg(quoted(name), m_path));
}

bool parseCellReference(const QString& reference, int* row, int* column)
{
    qint64 c = 0, r = 0;
    int i = 0;
    const int n = int(reference.size());
    for (; i < n && reference.at(i).isLetter() && reference.at(i).unicode() < 128; ++i) {
        c = c * 26 + (reference.at(i).toUpper().unicode() - 'A' + 1);
        if (c > 16384)
            return false;
    }
    const int letters = i;
    for (; i < n && reference.at(i).isDigit() && reference.at(i).unicode() < 128; ++i) {
        r = r * 10 + (reference.at(i).unicode() - '0');
        if (r > 1048576)
            return false;
    }
    if (letters == 0 || i == letters || i != n || r == 0)
        return false;
    *row = int(r - 1);
    *column = int(c - 1);
    return true;
}

} // namespace faunora
