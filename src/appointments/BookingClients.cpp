/*
 * Finds the registered pets and earlier walk-ins that belong to a typed phone. searchClients runs
 * the registered pets first and the walk-ins second, both adding to one result. The order matters:
 * the second step skips pets already listed and uses the customer number the first one set.
 */
#include "appointments/BookingClients.h"

#include "core/ProcessContext.h"
#include "core/routines/Checks.h"

#include <QSqlQuery>

namespace faunora {

namespace {

void BuscaClientePorCelular(SqlSession& db, const TypedPhone& phone, ClientSearch* found)
{
    QSqlQuery q = db.query(
        QStringLiteral("SELECT DISTINCT clientes.nome, pet_cadastro.raca, pet_cadastro.nome, pet_cadastro.idpet_cadastro,"
                       " clientes.idcliente FROM clientes, pet_cadastro WHERE pet_cadastro.enabled = 1"
                       " AND pet_cadastro.cpf_cliente = clientes.cpf AND ((ddd = ? AND telefone = ?)"
                       " OR (ddd_celular = ? AND celular = ?)) ORDER BY pet_cadastro.nome"),
        {phone.ddd, phone.numero, phone.ddd, phone.numero});
    while (q.next()) {
        // The first row decides the customer. If two customers share the phone, each row keeps its
        // own number, but walk-ins and "<<NOVO>>" get this one.
        if (found->rows.isEmpty())
            found->idcliente = q.value(4).toString();
        found->rows << ClientRow{q.value(2).toString(), q.value(1).toString(), q.value(0).toString(),
                                 q.value(3).toString(), q.value(4).toString()};
    }
}

bool listed(const QList<ClientRow>& rows, const QString& nome, const QString& raca)
{
    // The comparison is case-sensitive, so "Rex" and "REX" count as different pets.
    for (const ClientRow& r : rows)
        if (r.nome + r.raca == nome + raca)
            return true;
    return false;
}

void BuscaPetsAvulsos(SqlSession& db, const TypedPhone& phone, ClientSearch* found)
{
    // Appointments hold the phone as one text, hence the full digits here instead of area code and
    // number. Grouping gives one row per pet name and breed however often it came, with the
    // alphabetically first contact.
    QSqlQuery q = db.query(QStringLiteral("SELECT MIN(a.cliente), a.nome, r.raca FROM agendamentos a, pet_racas r"
                                          " WHERE a.idracas = r.idraca AND a.idpet_Cadastro = 0 AND (a.fone = ? OR a.Fone2 = ?)"
                                          " GROUP BY a.nome, r.raca ORDER BY a.nome"),
                           {phone.digits, phone.digits});
    while (q.next()) {
        const QString nome = q.value(1).toString();
        const QString raca = q.value(2).toString();
        if (!listed(found->rows, nome, raca))
            found->rows << ClientRow{nome, raca, q.value(0).toString(), QStringLiteral("0"), found->idcliente};
    }
    if (found->idcliente != QLatin1String("0"))
        found->rows << ClientRow{kNewPet, kNewPet, kNewPet, QStringLiteral("0"), found->idcliente};
}

} // namespace

std::optional<TypedPhone> phoneOfMask(const QString& shown)
{
    // The fixed positions below need the full 14 characters: area code at 1 to 2, number at 4 to 8
    // and 10 to 13. "(11)98765-4321" gives "11", "987654321" and "11987654321".
    if (shown.size() != 14 || shown.contains(QLatin1Char('_')))
        return std::nullopt;
    TypedPhone phone;
    phone.ddd = shown.mid(1, 2);
    phone.numero = shown.mid(4, 5) + shown.mid(10, 4);
    phone.digits = QString(shown).remove(QLatin1Char('(')).remove(QLatin1Char(')')).remove(QLatin1Char('-'));
    return phone;
}

ClientSearch searchClients(const TypedPhone& phone)
{
    ClientSearch found;
    CentralDb db = dbClientes();
    BuscaClientePorCelular(db, phone, &found);
    BuscaPetsAvulsos(db, phone, &found);
    return found;
}

QStringList PreencheRacas() { return racasDeCaesEGatos(); }

} // namespace faunora
