#pragma once
// A table's columns and keys as the server writes them (SHOW CREATE TABLE), so that what a script
// defines and what a database holds are compared in the server's own words.
#include <QList>
#include <QString>
#include <QStringList>

namespace faunora {

struct ColumnShape {
    QString name;
    QString definition; // what follows the name: "varchar(20) NOT NULL DEFAULT ''"
};

struct KeyShape {
    enum class Kind { Primary, Unique, Plain };
    Kind kind = Kind::Plain;
    QString name;        // "PRIMARY" for the primary key
    QStringList columns; // the key's columns in order, as written
    QStringList parts;   // each part compared: the column without regard to case, its prefix, its order
    QString line;        // "UNIQUE KEY `ux` (`a`,`b`)": what follows ADD in an ALTER TABLE

    bool refusesDuplicates() const { return kind != Kind::Plain; }
    bool sameAs(const KeyShape& other) const { return kind == other.kind && parts == other.parts; }
};

struct TableShape {
    QList<ColumnShape> columns;
    QList<KeyShape> keys; // primary, unique and plain keys; others (full-text, constraints) left out

    const ColumnShape* column(const QString& name) const;
    const KeyShape* key(const QString& name) const;
    const KeyShape* primaryKey() const { return key(QStringLiteral("PRIMARY")); }
};

// The shape a SHOW CREATE TABLE text gives.
TableShape readTableShape(const QString& showCreateTable);

// A name between backquotes, as a statement names a table, column or key.
QString quotedName(const QString& name);

// Whether a column defined as `current` may be given the definition `wanted` with nothing stored in
// it changed and nothing it takes refused: a longer VARCHAR, NULL allowed where it was not, another
// default (or ON UPDATE) value, the rest of the definition being the same. Another type, a generated
// column's expression or NOT NULL where NULL was allowed is no such change.
bool columnMayTake(const QString& current, const QString& wanted);

} // namespace faunora
