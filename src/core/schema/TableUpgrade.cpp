/*
 * Walks the script's tables in order, creating those the schema lacks and comparing the others in
 * the server's own printing: the script's definition is made as a temporary table, read back, and
 * set against the real table. Both shapes are read once for a table, before it is changed, so the
 * later steps work from the same picture. Columns go in before keys, since a key may name a column
 * just added, and the script's rows come after the last table. Steps run inside
 * UpgradeLog::attempt, so a statement the server refuses is logged and the next step still runs.
 */
#include "core/schema/TableUpgrade.h"

#include "core/schema/CentralScript.h"
#include "core/schema/TableShape.h"
#include "core/schema/UniqueKeyRows.h"
#include "core/schema/UpgradeLog.h"
#include "platform/DbError.h"
#include "platform/SqlSession.h"

#include <QRegularExpression>
#include <QSqlQuery>

namespace faunora {

namespace {

// The temporary table in which the server reads a script's table for us.
const QString kProbeTable = QStringLiteral("faunora_sonda");

// The tables the schema holds, found as the server compares names.
class LiveTables {
public:
    // The names are read once, so tables created later in the run are not in the list. A
    // lower_case_table_names of 0 means names differ by case; with 1 or 2 the server takes
    // `Vendas` and `vendas` for the same table, and so does find().
    explicit LiveTables(SqlSession& db)
        : m_names(db.column(QStringLiteral("SELECT TABLE_NAME FROM information_schema.TABLES"
                                           " WHERE TABLE_SCHEMA = DATABASE() AND TABLE_TYPE = 'BASE TABLE'"))),
          m_case(db.scalar(QStringLiteral("SELECT @@lower_case_table_names")).toInt() == 0 ? Qt::CaseSensitive
                                                                                            : Qt::CaseInsensitive)
    {
    }
    // The name the table has in the schema, empty when it has none.
    QString find(const QString& name) const
    {
        for (const QString& n : m_names)
            if (n.compare(name, m_case) == 0)
                return n;
        return QString();
    }

private:
    QStringList m_names;
    Qt::CaseSensitivity m_case;
};

TableShape shapeOf(SqlSession& db, const QString& table)
{
    QSqlQuery q = db.query(QStringLiteral("SHOW CREATE TABLE %1").arg(quotedName(table)));
    if (!q.next())
        throw DbError(QStringLiteral("A tabela %1 não foi encontrada.").arg(table));
    // SHOW CREATE TABLE answers with one row: the name in column 0, the statement in column 1.
    return readTableShape(q.value(1).toString());
}

// The table as the script defines it, in the server's words: made as a temporary table of this
// session, read and dropped.
TableShape wantedShape(SqlSession& db, const ScriptTable& table)
{
    const QString drop = QStringLiteral("DROP TEMPORARY TABLE IF EXISTS %1").arg(quotedName(kProbeTable));
    // A failure between the create and the last drop leaves the probe in the session, where it
    // would block the next table's probe. TEMPORARY keeps this drop from touching a permanent
    // table of that name.
    db.execute(drop);
    db.execute(createTableAs(table.createSql, kProbeTable));
    // Indexes written as statements of their own are made on the probe too, or upgradeKeys would
    // not know that the script wants them.
    for (const QString& index : table.indexSql)
        db.execute(createIndexOn(index, kProbeTable));
    TableShape shape = shapeOf(db, kProbeTable);
    db.execute(drop);
    return shape;
}

// The table and its indexes are separate attempts: a refused index leaves the table and the other
// indexes in place. On a later run the table exists, and upgradeKeys finds a primary, unique or
// plain key that is still lacking.
void createTable(SqlSession& db, const ScriptTable& table, UpgradeLog& log)
{
    log.attempt(QStringLiteral("criar a tabela %1").arg(table.name), [&] {
        db.execute(table.createSql);
        log.added(QStringLiteral("tabela %1 criada.").arg(table.name));
    });
    for (const QString& index : table.indexSql)
        log.attempt(QStringLiteral("criar um índice de %1").arg(table.name), [&] {
            db.execute(index);
            log.added(QStringLiteral("índice de %1 criado: %2.").arg(table.name, index.simplified()));
        });
}

// The columns the table lacks, in one statement, each where the script places it.
void addColumns(SqlSession& db, const QString& table, const TableShape& wanted, const TableShape& current, UpgradeLog& log)
{
    QStringList clauses;
    // These point into wanted.columns, which the caller keeps unchanged until the call ends.
    QList<const ColumnShape*> added;
    QString previous;
    for (const ColumnShape& column : wanted.columns) {
        if (!current.column(column.name)) {
            const QString place = previous.isEmpty() ? QStringLiteral("FIRST") : QStringLiteral("AFTER ") + quotedName(previous);
            clauses << QStringLiteral("ADD COLUMN %1 %2 %3").arg(quotedName(column.name), column.definition, place);
            added << &column;
        }
        // Moves on for present and missing columns alike, so a clause may follow a column added by
        // the clause before it. With a, b, c wanted and only a present, the clauses are b AFTER a,
        // then c AFTER b, which the server applies from left to right.
        previous = column.name;
    }
    if (clauses.isEmpty())
        return;
    log.attempt(QStringLiteral("incluir as colunas que faltam em %1").arg(table), [&] {
        db.execute(QStringLiteral("ALTER TABLE %1 %2").arg(quotedName(table), clauses.join(QStringLiteral(", "))));
        for (const ColumnShape* column : std::as_const(added))
            log.added(QStringLiteral("coluna %1.%2 incluída: %3.").arg(table, column->name, column->definition));
    });
}

// A column defined otherwise: given this version's definition when that changes nothing stored, else
// named and left as it is.
void reviseColumn(SqlSession& db, const QString& table, const ColumnShape& wanted, const ColumnShape& current,
                  UpgradeLog& log)
{
    if (!columnMayTake(current.definition, wanted.definition)) {
        log.kept(QStringLiteral("coluna %1.%2 mantida como está: o banco a tem como %3; esta versão a define como %4.")
                     .arg(table, wanted.name, current.definition, wanted.definition));
        return;
    }
    log.attempt(QStringLiteral("redefinir a coluna %1.%2").arg(table, wanted.name), [&] {
        // MODIFY replaces the whole definition, and an attribute left out is lost, so the full
        // text read from the probe is given. The column is named as the database spells it.
        db.execute(QStringLiteral("ALTER TABLE %1 MODIFY COLUMN %2 %3")
                       .arg(quotedName(table), quotedName(current.name), wanted.definition));
        log.added(QStringLiteral("coluna %1.%2 redefinida: era %3; agora %4.")
                      .arg(table, wanted.name, current.definition, wanted.definition));
    });
}

// Plain text comparison is enough because both definitions were printed by the same server.
// Columns missing from `current` were addColumns' work and are skipped; columns only the database
// has are not visited.
void reviseColumns(SqlSession& db, const QString& table, const TableShape& wanted, const TableShape& current,
                   UpgradeLog& log)
{
    for (const ColumnShape& column : wanted.columns) {
        const ColumnShape* now = current.column(column.name);
        if (now && now->definition != column.definition)
            reviseColumn(db, table, column, *now, log);
    }
}

// A primary key is called unique here as well, since it also refuses duplicates.
QString keyWord(const KeyShape& key)
{
    return key.refusesDuplicates() ? QStringLiteral("chave única") : QStringLiteral("chave");
}

// The rows that keep a unique key from being made, named; the key waits for a later run.
void holdBack(const QString& table, const KeyShape& key, const QString& rows, UpgradeLog& log)
{
    log.heldBack(QStringLiteral("%1 %2 de %3 deixada para depois: linhas de %3 repetem os seus valores (%4). Corrija essas "
                                "linhas e rode o comando de novo; o resto foi feito.")
                     .arg(keyWord(key), key.name, table, rows));
}

// One key made, or made again in place of the one of its name, in one statement.
void makeKey(SqlSession& db, const QString& table, const KeyShape& key, const KeyShape* now, const KeyShape* primary,
             UpgradeLog& log)
{
    if (key.refusesDuplicates()) {
        // Looking first lets the message name the rows and spares an ALTER bound to be refused.
        // Plain keys accept repeats and skip this.
        const RowsRefusingKey refusing = rowsRefusingKey(db, table, key, primary);
        if (refusing.values > 0)
            return holdBack(table, key, refusing.description, log);
    }
    // The drop shares the ALTER with the ADD, so a refused ADD leaves the old key standing: "DROP
    // KEY `ux`, ADD UNIQUE KEY `ux` (`a`,`b`)".
    QString drop;
    if (now)
        drop = now->kind == KeyShape::Kind::Primary ? QStringLiteral("DROP PRIMARY KEY, ")
                                                     : QStringLiteral("DROP KEY %1, ").arg(quotedName(now->name));
    try {
        db.execute(QStringLiteral("ALTER TABLE %1 %2ADD %3").arg(quotedName(table), drop, key.line));
    } catch (const DbError& e) {
        // Rows may change between the check and the ALTER, so the server can still report a
        // duplicate; that counts as held back, with the server's text in place of the rows. Other
        // errors go on to attempt() and count as failed.
        if (!e.duplicateKey())
            throw;
        return holdBack(table, key, e.text().trimmed(), log);
    }
    if (now)
        log.added(QStringLiteral("%1 %2 de %3 refeita: era %4; agora %5.").arg(keyWord(key), key.name, table, now->line, key.line));
    else
        log.added(QStringLiteral("%1 %2 incluída em %3: %4.").arg(keyWord(key), key.name, table, key.line));
}

void upgradeKeys(SqlSession& db, const QString& table, const TableShape& wanted, const TableShape& current, UpgradeLog& log)
{
    for (const KeyShape& key : wanted.keys) {
        const KeyShape* now = current.key(key.name);
        // Keys are paired by name, then compared by kind and parts, not by their printed line, so
        // a difference elsewhere in the line does not rebuild the key.
        if (now && now->sameAs(key))
            continue;
        log.attempt(QStringLiteral("fazer a %1 %2 de %3").arg(keyWord(key), key.name, table),
                    [&] { makeKey(db, table, key, now, current.primaryKey(), log); });
    }
}

void upgradeTable(SqlSession& db, const ScriptTable& table, const QString& actual, UpgradeLog& log)
{
    TableShape wanted;
    TableShape current;
    bool read = false; // both shapes, or nothing is compared
    log.attempt(QStringLiteral("ler a tabela %1").arg(table.name), [&] {
        wanted = wantedShape(db, table);
        current = shapeOf(db, actual);
        read = true;
    });
    // If the second read failed, `current` would be empty and every column and key would look
    // missing.
    if (!read)
        return;
    addColumns(db, actual, wanted, current, log);
    reviseColumns(db, actual, wanted, current, log);
    upgradeKeys(db, actual, wanted, current, log);
}

// A row of the script is added only where the table's own key tells that it is missing.
void addRow(SqlSession& db, const ScriptRow& row, UpgradeLog& log)
{
    static const QRegularExpression insertInto(QStringLiteral("^INSERT\\s+INTO"), QRegularExpression::CaseInsensitiveOption);
    // STATISTICS has one row for each column of an index, so a unique key over three columns
    // counts 3; only zero matters. The primary key is included.
    const int keys = db.scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = DATABASE()"
                                              " AND TABLE_NAME = ? AND NON_UNIQUE = 0"),
                               {row.table})
                         .toInt();
    // INSERT IGNORE skips a row only when a unique key refuses it; without such a key each run
    // would add the row again.
    if (keys == 0) {
        log.kept(QStringLiteral("linha não incluída em %1, que não tem chave única que diga se ela já existe: %2.")
                     .arg(row.table, row.insertSql.simplified()));
        return;
    }
    QString insert = row.insertSql;
    // The pattern is anchored at the start, so the same words inside a value stay as they are.
    insert.replace(insertInto, QStringLiteral("INSERT IGNORE INTO"));
    if (db.execute(insert) > 0)
        log.added(QStringLiteral("linha incluída em %1: %2.").arg(row.table, row.insertSql.simplified()));
}

} // namespace

void upgradeTables(SqlSession& db, const CentralScript& script, UpgradeLog& log)
{
    const LiveTables live(db);
    for (const ScriptTable& table : script.tables) {
        const QString actual = live.find(table.name);
        if (actual.isEmpty())
            createTable(db, table, log);
        else
            upgradeTable(db, table, actual, log);
    }
    // Rows wait for the whole table loop, so the tables and unique keys that addRow relies on have
    // had their turn.
    for (const ScriptRow& row : script.rows)
        log.attempt(QStringLiteral("incluir a linha de %1").arg(row.table), [&] { addRow(db, row, log); });
}

} // namespace faunora
