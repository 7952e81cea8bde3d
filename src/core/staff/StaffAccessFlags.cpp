/*
 * Loads, creates and saves a member's row of on/off flags in ACESSOS, relying on column position:
 * column 0 is the member code and column n is flag n. Creating a row and changing flags each run
 * in a transaction that also covers the GravaLog call, and leaving without commit undoes the
 * write.
 */
#include "core/staff/StaffAccessFlags.h"
#include "core/staff/StaffFile.h"

#include "core/staff/GravaLog.h"
#include "platform/LocalDb.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

namespace faunora {

namespace {

const QString kForm = QStringLiteral("Func_Acessos - Controle de Acesso");

// The flag columns by position, as the file has them.
QStringList flagColumns(LocalDb& db)
{
    // LIMIT 0 returns no rows but still describes the columns. The names are quoted below so that
    // any spelling works inside the UPDATE.
    const QSqlRecord rec = db.query(QStringLiteral("SELECT * FROM ACESSOS LIMIT 0")).record();
    QStringList columns;
    for (int n = 1; n <= kAccessFlagCount && n < rec.count(); ++n)
        columns << QLatin1Char('"') + rec.fieldName(n) + QLatin1Char('"');
    return columns;
}

// Flags 3 and 17 give "3, 17"; an empty list gives "-", so the log text has no blank gap.
QString numbers(const QList<int>& list)
{
    QStringList out;
    for (int n : list)
        out << QString::number(n);
    return out.isEmpty() ? QStringLiteral("-") : out.join(QStringLiteral(", "));
}

} // namespace

QString flagsText(const AccessFlags& flags)
{
    QString text;
    for (int n = 1; n <= kAccessFlagCount; ++n)
        text += flags[n] ? QLatin1Char('1') : QLatin1Char('0');
    return text;
}

AccessFlags openAccessFlags(int codFunc, const QString& memberLabel)
{
    AccessFlags flags{};
    LocalDb db(kStaffFile);
    QSqlQuery row = db.query(QStringLiteral("SELECT * FROM ACESSOS WHERE COD_FUNC = ?"), {codFunc});
    if (row.next()) {
        for (int n = 1; n <= kAccessFlagCount; ++n)
            flags[n] = row.value(n).toInt() != 0; // a missing value counts as off
        return flags;
    }
    // Another computer may open the same new member at this moment: the row is made once, and logged
    // by whoever made it.
    Transaction t(db);
    // The count is 1 only when this call inserted the row; an ignored insert gives 0 and logs
    // nothing.
    if (db.execute(QStringLiteral("INSERT OR IGNORE INTO ACESSOS (COD_FUNC) VALUES (?)"), {codFunc}) == 1)
        GravaLog(QStringLiteral("ACESSOS CRIADOS PARA %1: TODOS DESLIGADOS").arg(memberLabel), kForm);
    t.commit();
    return flags;
}

bool saveAccessFlags(int codFunc, const QString& memberLabel, const AccessFlags& before, const AccessFlags& after)
{
    LocalDb db(kStaffFile);
    QStringList sets;
    QVariantList values;
    for (const QString& column : flagColumns(db))
        sets << column + QStringLiteral(" = ?");
    for (int n = 1; n <= kAccessFlagCount; ++n)
        values << int(after[n]);
    // The code goes last because its placeholder is in the WHERE clause, after those of the flags.
    values << codFunc;
    QList<int> granted, withdrawn;
    // Going from 0110 to 0011 in the first four flags grants 4 and withdraws 2; flag 3 is on in
    // both and appears in neither list.
    for (int n = 1; n <= kAccessFlagCount; ++n) {
        if (after[n] && !before[n])
            granted << n;
        if (!after[n] && before[n])
            withdrawn << n;
    }
    Transaction t(db);
    if (db.execute(QStringLiteral("UPDATE ACESSOS SET %1 WHERE COD_FUNC = ?").arg(sets.join(QStringLiteral(", "))),
                   values) == 0)
        return false;
    // Saving unchanged flags still runs the UPDATE but adds no log line.
    if (!granted.isEmpty() || !withdrawn.isEmpty())
        GravaLog(QStringLiteral("ACESSOS DE %1 ALTERADOS. LIBERADOS: %2. RETIRADOS: %3. ANTES: %4. DEPOIS: %5")
                     .arg(memberLabel, numbers(granted), numbers(withdrawn), flagsText(before), flagsText(after)),
                 kForm);
    t.commit();
    return true;
}

} // namespace faunora
