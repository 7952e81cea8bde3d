#pragma once
// Shared by the grooming-package tests: package visits and bills written straight into the local
// files, and their rows read back.
#include "platform/LocalDb.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QVariantMap>

namespace faunora::test {

inline qint64 insertLocalRow(const QString& file, const QString& table, const QVariantMap& columns)
{
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i)
        marks << "?";
    LocalDb db(file);
    db.execute(QString("INSERT INTO %1 (%2) VALUES (%3)").arg(table, columns.keys().join(", "), marks.join(", ")),
               columns.values());
    return db.scalar("SELECT last_insert_rowid()").toLongLong();
}

// A booking of the grooming book (a package visit when `chave` is a key), booked on `marcado`.
inline qint64 addBooking(int loja, const QString& dia, int indice, const QString& chave = " ",
                         const QString& pacote = "N", const QString& marcado = QString())
{
    return insertLocalRow("AGENDA_TOSA", "AGENDA",
                          {{"LOJA", loja}, {"DATA", dia}, {"INDICE", indice}, {"STATUS", 0}, {"NOME", "TOBY"},
                           {"BUSCAR_ENDERECO", chave}, {"PACOTE", pacote},
                           {"DATA_MARCADO", marcado.isEmpty() ? QVariant() : QVariant(marcado)}});
}

// A package bill as the package form writes it (or, with other marks, a clinic charge).
inline qint64 addBill(const QString& chave, const QString& dia, bool pago = false,
                      const QString& nome = "_PACOTE - REX - BEAGLE - 14:22:10", int pet = -1,
                      const QString& codigo = "9CV9")
{
    return insertLocalRow("HISTORICO_CLINICO", "VACINAS",
                          {{"PET_CODIGO", pet}, {"CLIENTE_NOME", nome}, {"CLIENTE_CPF", ""}, {"VAC_DATA", dia},
                           {"VAC_HORA", "14:22:10"}, {"VAC_CODIGO", codigo},
                           {"VAC_DESCRICAO", "PACOTE BANHO/TOSA/TRANSP"}, {"VAC_QTD", 1}, {"VAC_TOTAL", 180.0},
                           {"VAC_FATURADO_USUARIO", chave}, {"VAC_PAGO", int(pago)}});
}

// A package bill a counter took for payment under the mark of its run (platform/LiveRun.h), its
// money not yet recorded.
inline qint64 addBillTakenBy(const QString& mark, const QString& chave, const QString& dia)
{
    const qint64 code = addBill(chave, dia, true);
    LocalDb("HISTORICO_CLINICO").execute("UPDATE VACINAS SET VAC_RECEBENDO = ? WHERE CODIGO = ?", {mark, code});
    return code;
}

inline QVariantMap localRow(const QString& file, const QString& sql, const QVariantList& params = {})
{
    LocalDb db(file);
    QSqlQuery q = db.query(sql, params);
    QVariantMap row;
    if (!q.next())
        return row;
    for (int i = 0; i < q.record().count(); ++i)
        row.insert(q.record().fieldName(i), q.value(i));
    return row;
}

inline int countLocal(const QString& file, const QString& sql, const QVariantList& params = {})
{
    return LocalDb(file).scalar(sql, params).toInt();
}

} // namespace faunora::test
