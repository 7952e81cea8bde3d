#pragma once
// What this version of the program needs in the central schemas, as its own scripts say it: the
// tables of db/central (each CREATE TABLE with the indexes created apart for it, and the rows the
// script inserts) and the views the program reads (its own simple definitions, kept with the demo
// chain). The scripts travel inside the program, so an upgrade always follows the DDL it was built
// with.
#include <QList>
#include <QString>
#include <QStringList>

namespace faunora {

// An index created apart from its table ("CREATE INDEX ix ON t (a)").
struct ScriptIndex {
    QString table;
    QString sql;
};

struct ScriptTable {
    QString name;
    QString createSql;  // the CREATE TABLE as written
    QStringList indexSql; // the CREATE INDEX statements that name this table, as written
};

// A row the script inserts ("INSERT INTO nfeRecebidaVez (id) VALUES (1)").
struct ScriptRow {
    QString table;
    QString insertSql;
};

struct ScriptView {
    QString name;       // as written, "faunoradb4.vw_campanhaAutomatica"
    QString createSql;  // CREATE OR REPLACE VIEW ... AS ...
    QString selectSql;  // what follows AS
};

struct CentralScript {
    QList<ScriptTable> tables;
    QList<ScriptRow> rows;
    QList<ScriptView> views;
};

// The statements of a script by kind; what is none of these (DROP/CREATE DATABASE, USE, SET) is left
// out: an upgrade works on the schema its connection names.
CentralScript readCentralScript(const QString& script);

// The program's script of a schema, as built in: "faunoradb2" or "faunoradb4" (db/central).
CentralScript builtInCentralScript(const QString& schema);
// The program's definitions of the views it reads (db/demo/71_text_message_views.sql and
// 81_customer_sync_view.sql; not viewRappi, which names the chain's own stores).
CentralScript builtInViews();

// A CREATE TABLE (or CREATE INDEX) of the script made to create the temporary table `probe` instead.
QString createTableAs(const QString& createSql, const QString& probe);
QString createIndexOn(const QString& indexSql, const QString& probe);

} // namespace faunora
