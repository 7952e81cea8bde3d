/*
 * Compares each view with the program's definition by column names alone, and rewrites it only
 * when some are lacking. The wanted names come from a probe view built on the definition's SELECT
 * and read from information_schema like the real one. Each view is an attempt of its own, so a
 * refused one does not stop the rest.
 */
#include "core/schema/ViewUpgrade.h"

#include "core/schema/CentralScript.h"
#include "core/schema/TableShape.h"
#include "core/schema/UpgradeLog.h"
#include "platform/SqlSession.h"

#include <QSqlQuery>

namespace faunora {

namespace {

// The view in which the server reads the program's definition for us.
const QString kProbeView = QStringLiteral("faunora_sonda_visao");

struct ViewName {
    QString schema;
    QString name;
    QString quoted() const { return quotedName(schema) + u'.' + quotedName(name); }
};

// Backquotes go first, then the text splits at the first dot: "`a`.`b`" gives schema a and name b.
// A name without a dot belongs to the session's current schema.
ViewName viewName(SqlSession& db, const QString& written)
{
    QString text = written;
    text.remove(u'`');
    const qsizetype dot = text.indexOf(u'.');
    if (dot < 0)
        return {db.scalar(QStringLiteral("SELECT DATABASE()")).toString(), text};
    return {text.left(dot), text.mid(dot + 1)};
}

// The columns of a view as the server lists them; none for a view whose tables or columns are gone.
QStringList columnsOf(SqlSession& db, const ViewName& view)
{
    return db.column(QStringLiteral("SELECT COLUMN_NAME FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = ?"
                                    " AND TABLE_NAME = ? ORDER BY ORDINAL_POSITION"),
                     {view.schema, view.name});
}

QStringList wantedColumns(SqlSession& db, const ViewName& view, const QString& select)
{
    const ViewName probe{view.schema, kProbeView};
    const QString drop = QStringLiteral("DROP VIEW IF EXISTS ") + probe.quoted();
    // Unlike a temporary table, a view outlives its session, so OR REPLACE takes over a probe that
    // an interrupted run left behind.
    db.execute(QStringLiteral("CREATE OR REPLACE VIEW %1 AS %2").arg(probe.quoted(), select));
    QStringList columns;
    try {
        columns = columnsOf(db, probe);
    } catch (...) {
        // The probe must also go when the reading fails, since the server would keep it in the
        // schema.
        db.execute(drop);
        throw;
    }
    db.execute(drop);
    return columns;
}

// Case, order and extra columns do not count. An invalid view lists no columns, so all the wanted
// ones come out missing and the view is remade.
QStringList missingFrom(const QStringList& wanted, const QStringList& present)
{
    QStringList missing;
    for (const QString& column : wanted)
        if (!present.contains(column, Qt::CaseInsensitive))
            missing << column;
    return missing;
}

QString definitionOf(SqlSession& db, const ViewName& view)
{
    QSqlQuery q = db.query(QStringLiteral("SHOW CREATE VIEW ") + view.quoted());
    return q.next() ? q.value(1).toString() : QString();
}

void upgradeView(SqlSession& db, const ScriptView& view, UpgradeLog& log)
{
    const ViewName name = viewName(db, view.name);
    const QString type = db.scalar(QStringLiteral("SELECT TABLE_TYPE FROM information_schema.TABLES WHERE TABLE_SCHEMA = ?"
                                                  " AND TABLE_NAME = ?"),
                                   {name.schema, name.name})
                             .toString();
    // An empty type means that nothing has this name. Anything other than a view is left alone, as
    // its name is taken.
    if (!type.isEmpty() && type != QLatin1String("VIEW")) {
        log.kept(QStringLiteral("%1 é uma tabela, não uma visão: mantida como está.").arg(view.name));
        return;
    }
    if (type.isEmpty()) {
        db.execute(view.createSql);
        log.added(QStringLiteral("visão %1 criada pela definição do programa.").arg(view.name));
        return;
    }
    const QStringList missing = missingFrom(wantedColumns(db, name, view.selectSql), columnsOf(db, name));
    if (missing.isEmpty())
        return;
    // Read before the statement below, which replaces the definition and leaves the log line as
    // the place where the old one can be found.
    const QString before = definitionOf(db, name);
    db.execute(view.createSql);
    log.added(QStringLiteral("visão %1 refeita pela definição do programa, pois lhe faltava: %2. Definição anterior, para "
                             "comparar: %3")
                  .arg(view.name, missing.join(QStringLiteral(", ")), before));
}

} // namespace

void upgradeViews(SqlSession& db, const CentralScript& views, UpgradeLog& log)
{
    for (const ScriptView& view : views.views)
        log.attempt(QStringLiteral("conferir a visão %1").arg(view.name), [&] { upgradeView(db, view, log); });
}

} // namespace faunora
