#pragma once
// The booking wizard's first step: the phone typed through the mobile mask, the customers' registered
// pets and the earlier walk-ins found by it, and the breed list.
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace faunora {

// A phone typed as "(11)98765-4321": the area code, the nine-digit number and the eleven digits.
struct TypedPhone {
    QString ddd;
    QString numero;
    QString digits;
};

// Nothing while a position of the mask is still open ("_").
std::optional<TypedPhone> phoneOfMask(const QString& shown);

// One row of the client grid: a registered pet, an earlier walk-in, or "<<NOVO>>" for another pet of
// the customer found.
struct ClientRow {
    QString nome;
    QString raca;
    QString cliente;
    QString idpet = QStringLiteral("0");
    QString idcliente = QStringLiteral("0");
};

inline const QString kNewPet = QStringLiteral("<<NOVO>>");

struct ClientSearch {
    QList<ClientRow> rows;
    QString idcliente = QStringLiteral("0"); // the owner of the first pet found; "0" when none
};

// The enabled pets of the customers whose landline or mobile is the phone (by pet name), then the
// earlier walk-ins of that phone not already listed, then "<<NOVO>>" when a customer was found. Every
// search starts from no customer.
ClientSearch searchClients(const TypedPhone& phone);

// Every breed name of dogs and cats, alphabetically.
QStringList PreencheRacas();

} // namespace faunora
