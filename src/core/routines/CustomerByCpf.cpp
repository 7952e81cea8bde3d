#include "core/routines/CustomerByCpf.h"

#include "platform/SqlSession.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>

namespace faunora {

namespace {

// Whether the customers have a unique key on cpf alone.
bool cpfIsUnique(SqlSession& db)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT INDEX_NAME FROM information_schema.STATISTICS"
                                    " WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = 'clientes' AND NON_UNIQUE = 0"
                                    " GROUP BY INDEX_NAME HAVING COUNT(*) = 1 AND MAX(COLUMN_NAME) = 'cpf'"
                                    " AND MAX(SUB_PART) IS NULL) k"))
               .toInt()
        > 0;
}

QString insertOf(const QStringList& columns, const QString& values, qsizetype rows)
{
    return QStringLiteral("INSERT INTO clientes (%1) VALUES %2")
        .arg(columns.join(QStringLiteral(", ")), placeholders(rows, u'(' + values + u')'));
}

// Each row's CPF, as text.
QStringList cpfsOf(const CustomerRows& c)
{
    qsizetype column = -1;
    for (qsizetype i = 0; i < c.columns.size() && column < 0; ++i)
        if (c.columns[i].compare(QLatin1String("cpf"), Qt::CaseInsensitive) == 0)
            column = i;
    Q_ASSERT(column >= 0);
    QStringList cpfs;
    for (const QVariantList& row : c.rows)
        cpfs << row.value(column).toString();
    return cpfs;
}

// The customer each CPF names, compared as the column compares them: of rows that share it, the
// lowest idcliente. The rows read, and the place of each CPF without any, stay locked until the
// transaction ends. A CPF without a customer is left out.
QHash<QString, qint64> customersOf(SqlSession& db, QStringList cpfs)
{
    cpfs.removeDuplicates();
    QHash<QString, qint64> found;
    if (cpfs.isEmpty())
        return found;
    QStringList equal;
    QVariantList each;
    for (const QString& cpf : std::as_const(cpfs)) {
        equal << QStringLiteral("cpf = ?");
        each << cpf;
    }
    // Each CPF compared in the answer, then the IN list, which reads through the index.
    QSqlQuery q = db.query(QStringLiteral("SELECT idcliente, %1 FROM clientes WHERE cpf IN (%2) ORDER BY idcliente FOR UPDATE")
                               .arg(equal.join(QStringLiteral(", ")), placeholders(cpfs.size())),
                           each + each);
    while (q.next())
        for (qsizetype i = 0; i < cpfs.size(); ++i)
            if (q.value(int(i) + 1).toInt() == 1 && !found.contains(cpfs[i]))
                found.insert(cpfs[i], q.value(0).toLongLong());
    return found;
}

// The digits of a CPF: texts the column takes as one CPF have the same digits, so rows of different
// digits are never one customer.
QString digitsOf(const QString& cpf)
{
    QString digits;
    for (QChar c : cpf)
        if (c.digitValue() >= 0)
            digits += QChar(u'0' + c.digitValue());
    return digits;
}

// Of the rows waiting, the first of each CPF's digits.
QList<qsizetype> firstOfEachCpf(const QStringList& cpfs, const QList<qsizetype>& waiting)
{
    QSet<QString> seen;
    QList<qsizetype> firsts;
    for (qsizetype i : waiting)
        if (!seen.contains(digitsOf(cpfs[i]))) {
            seen.insert(digitsOf(cpfs[i]));
            firsts << i;
        }
    return firsts;
}

void insertRows(SqlSession& db, const CustomerRows& c, const QList<qsizetype>& which)
{
    QVariantList params;
    for (qsizetype i : which)
        params << c.rows[i];
    db.execute(insertOf(c.columns, c.values, which.size()), params);
}

// The CPFs without a customer: the first row of each inserted, then the CPFs looked up again, since the
// column may take two texts as one CPF ("1" and "1 "), until each row has its customer. Returns the
// rows inserted; `found` gains the new customers.
QList<qsizetype> insertNewCpfs(SqlSession& db, const CustomerRows& c, const QStringList& cpfs, QHash<QString, qint64>& found)
{
    QList<qsizetype> inserted, waiting;
    for (qsizetype i = 0; i < cpfs.size(); ++i)
        if (!found.contains(cpfs[i]))
            waiting << i;
    while (!waiting.isEmpty()) {
        const QList<qsizetype> firsts = firstOfEachCpf(cpfs, waiting);
        insertRows(db, c, firsts);
        inserted << firsts;
        QStringList left;
        waiting.removeIf([&](qsizetype i) { return firsts.contains(i); });
        for (qsizetype i : std::as_const(waiting))
            left << cpfs[i];
        found.insert(customersOf(db, left));
        waiting.removeIf([&](qsizetype i) { return found.contains(cpfs[i]); });
    }
    return inserted;
}

// The rows of known customers, each on its customer's primary key.
void updateByKey(SqlSession& db, const CustomerRows& c, const QStringList& cpfs, const QHash<QString, qint64>& found,
                 const QList<qsizetype>& inserted)
{
    QVariantList params;
    qsizetype rows = 0;
    for (qsizetype i = 0; i < cpfs.size(); ++i)
        if (!inserted.contains(i)) {
            params << found.value(cpfs[i]) << c.rows[i];
            ++rows;
        }
    if (rows > 0)
        db.execute(insertOf(QStringList{QStringLiteral("idcliente")} + c.columns, QStringLiteral("?, ") + c.values, rows)
                       + QStringLiteral(" ON DUPLICATE KEY UPDATE ") + c.update,
                   params + c.updateValues);
}

} // namespace

void writeCustomersByCpf(SqlSession& db, const CustomerRows& c)
{
    if (c.rows.isEmpty())
        return;
    if (cpfIsUnique(db)) {
        QVariantList params;
        for (const QVariantList& row : c.rows)
            params << row;
        db.execute(insertOf(c.columns, c.values, c.rows.size()) + QStringLiteral(" ON DUPLICATE KEY UPDATE ") + c.update,
                   params + c.updateValues);
        return;
    }
    const QStringList cpfs = cpfsOf(c);
    QHash<QString, qint64> found = customersOf(db, cpfs);
    const QList<qsizetype> inserted = insertNewCpfs(db, c, cpfs, found);
    updateByKey(db, c, cpfs, found, inserted);
}

bool insertNewCustomer(SqlSession& db, const CustomerRows& c)
{
    Q_ASSERT(c.rows.size() == 1);
    if (!cpfIsUnique(db) && !customersOf(db, cpfsOf(c)).isEmpty())
        return false;
    try {
        db.execute(insertOf(c.columns, c.values, 1), c.rows.first());
    } catch (const DbError& e) {
        if (!e.duplicateKey())
            throw;
        return false;
    }
    return true;
}

} // namespace faunora
