/*
 * Keeps the clinic's pets, owners and weights, with each function that touches the file opening it
 * for itself. Typed weights pass through typedWeight to be compared, but appendWeight stores the
 * text itself.
 */
#include "clinic/ClinicRecords.h"

#include "clinic/ClinicFiles.h"
#include "platform/Clock.h"
#include "platform/LocalDb.h"
#include "platform/VbFormat.h"

#include <QSqlQuery>

namespace faunora {

// The file gives the code (the highest plus 1) inside the insert, so two computers adding at once
// get two codes.
int insertNewPet(int clientCode)
{
    LocalDb db(kClinicRecords);
    return db.lastInsertId(QStringLiteral("INSERT INTO CADASTRO_PET (CL_CODIGO) VALUES (?)"), {clientCode}).toInt();
}

void deletePet(int petCode, int clientCode)
{
    LocalDb db(kClinicRecords);
    // The name is tested inside the DELETE, leaving no gap in which another computer could save
    // the pet between a check and the removal. When no row fits, nothing is deleted and the caller
    // isn't told.
    db.execute(QStringLiteral("DELETE FROM CADASTRO_PET WHERE PET_CODIGO = ? AND CL_CODIGO = ? AND PET_NOME IS NULL"),
               {petCode, clientCode});
}

std::optional<int> firstClientCode()
{
    LocalDb db(kClinicRecords);
    const QVariant code = db.scalar(QStringLiteral("SELECT CL_CODIGO FROM CADASTRO_CLIENTE ORDER BY rowid LIMIT 1"));
    if (!code.isValid())
        return std::nullopt;
    return code.toInt();
}

std::optional<double> typedWeight(const QString& text)
{
    double value = 0;
    // Blank text is turned away before parsing, so a cleared field means no weight rather than a
    // number.
    if (text.trimmed().isEmpty() || !parseNumberBR(text, &value))
        return std::nullopt;
    return value;
}

bool weightChanged(const std::optional<double>& baseline, const QString& typed)
{
    const std::optional<double> weight = typedWeight(typed);
    // With a baseline of 4.5, "4,50" is no change and "4,6" is one; text that is no number never
    // counts as a change.
    return weight && (!baseline || *baseline != *weight);
}

void appendWeight(int petCode, const QString& typed)
{
    LocalDb db(kClinicRecords);
    // Nothing is checked here and each call adds a row, so weightChanged has to be asked
    // beforehand.
    db.execute(QStringLiteral("INSERT INTO CADASTRO_PESO (PET_CODIGO, PET_PESO, DATA) VALUES (?, ?, ?)"),
               {petCode, typed, Hoje().toString(Qt::ISODate)});
}

std::optional<PetHeader> petHeader(int petCode)
{
    LocalDb db(kClinicRecords);
    // The LEFT JOIN still finds a pet whose owner's row is missing; the owner's fields then come
    // back empty.
    QSqlQuery q = db.query(QStringLiteral("SELECT p.PET_CODIGO, p.PET_NOME, p.PET_RACA, p.PET_PESO, c.CL_NOME, c.CL_CPF, c.CL_RG "
                                          "FROM CADASTRO_PET p LEFT JOIN CADASTRO_CLIENTE c ON c.CL_CODIGO = p.CL_CODIGO "
                                          "WHERE p.PET_CODIGO = ?"),
                           {petCode});
    if (!q.next())
        return std::nullopt;
    return PetHeader{q.value(0).toInt(),    q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                     q.value(4).toString(), q.value(5).toString(), q.value(6).toString()};
}

bool isTypedDate(const QString& text) { return parseDateBR(text).isValid(); }

} // namespace faunora
