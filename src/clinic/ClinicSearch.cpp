/*
 * Loads every joined pet and client row in one sorted query, then answers typed searches from that
 * list in memory. The list's order decides which match comes first, so rows loaded for one mode
 * should be searched with that same mode. A chosen row is finally reduced to its two codes.
 */
#include "clinic/ClinicSearch.h"

#include "clinic/ClinicFiles.h"
#include "platform/LocalDb.h"

#include <QSqlQuery>

namespace faunora {

QVector<SearchRow> searchRows(SearchMode mode)
{
    // The rowid settles ties, so pets with equal names keep a steady order; phone mode shares the
    // client-name order.
    const QString order = mode == SearchMode::PetName
        ? QStringLiteral("p.PET_NOME, p.rowid")
        : QStringLiteral("c.CL_NOME, c.CL_CODIGO, p.rowid");
    LocalDb db(kClinicRecords);
    QSqlQuery q = db.query(QStringLiteral("SELECT p.CL_CODIGO, p.PET_CODIGO, p.PET_NOME, p.PET_RACA, c.CL_NOME, "
                                          "c.CL_FONE1, c.CL_FONE2, c.CL_FONE3 "
                                          "FROM CADASTRO_PET p JOIN CADASTRO_CLIENTE c ON p.CL_CODIGO = c.CL_CODIGO "
                                          "ORDER BY ")
                           + order);
    QVector<SearchRow> rows;
    while (q.next()) {
        // Columns are read by position: the SELECT list and the fields of SearchRow must stay in
        // the same order.
        rows.append({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toString(), q.value(3).toString(),
                     q.value(4).toString(), q.value(5).toString(), q.value(6).toString(), q.value(7).toString()});
    }
    return rows;
}

namespace {
bool matches(const SearchRow& row, SearchMode mode, const QString& typed)
{
    auto starts = [&typed](const QString& value) { return value.startsWith(typed, Qt::CaseInsensitive); };
    switch (mode) {
    case SearchMode::ClientName:
        return starts(row.clientName);
    case SearchMode::PetName:
        return starts(row.petName);
    case SearchMode::Phone:
    default:
        return starts(row.phone1) || starts(row.phone2) || starts(row.phone3);
    }
}
} // namespace

int findSearchRow(const QVector<SearchRow>& rows, SearchMode mode, const QString& typed, int current)
{
    for (int i = 0; i < rows.size(); ++i)
        if (matches(rows[i], mode, typed))
            return i;
    return current;
}

SearchChoice searchChoice(const SearchRow& row, SearchMode mode, bool byDoubleClick)
{
    // For client 12 with pet 40, Enter in phone mode gives {12, 0}, a double-click {12, 40}.
    const bool withPet = byDoubleClick || mode == SearchMode::PetName;
    return {row.clientCode, withPet ? row.petCode : 0};
}

} // namespace faunora
