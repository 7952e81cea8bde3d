#pragma once
// Saving a loyalty sign-up, without a window: the customer row and the pets, both in one
// transaction, so a customer never stands without this sign-up's pets. A new customer is an insert in
// capitals made only while no customer has the CPF (its unique key decides, or where the upgrade left
// that key waiting, a locking read of the CPF: core/routines/CustomerByCpf.h): of two kiosks signing
// up one CPF at once, the second is told and writes nothing. A customer already registered when the
// sign-up began has the row of that CPF (the oldest, of rows that share it) rewritten with the texts
// as typed. Every value is bound and first checked against its
// column. And SALVA_DADOS, the sign-up written as statement text into a file.
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

namespace faunora {

class SqlSession;

// One pet as the pets step lists it: type, breed, name (trimmed, capitals) and birth date "dd/mm/yyyy".
struct PetDoCadastro {
    QString tipo, raca, nome, nascimento;
    bool operator==(const PetDoCadastro&) const = default;
};

// Step 1 as the screen shows it, masks included ("(11)987654321", "01001-000", "__/__/____").
struct FichaDoCadastro {
    QString nome;
    QString cpf; // "529.982.247-25"
    QString nascimento;
    bool masculino = false;
    QString endereco, numero, complemento, bairro, cidade, ibge, cep, uf;
    QString celular, telefone, email;
    QString codigoOng; // the charity code
    QString usuario;   // the label of the staff member identified in this run
    // The CPF entry found no customer of this CPF: the save creates the customer. False for a customer
    // whose row was there when the sign-up began: the save rewrites it.
    bool clienteNovo = true;
    // When the save began: the row's inclusion date and the pets' registration. A try of the same save
    // again (after the server dropped the answer) knows its own row by it; invalid is now.
    QDateTime momento;
};

// A date as a masked box of the sign-up shows it, "dd/mm/yyyy"; invalid when it is half typed or not
// in the calendar (a 31st of February).
QDate dataDoCadastro(const QString& ddmmaaaa);
// The eleven digits of a CPF shown with its dots and hyphen.
QString digitosDoCpf(const QString& cpf);
// Area code and number of a masked phone "(dd)nnnnnnnnn": the number's first 8 digits when its
// ninth position is blank; an empty number when the phone was left blank.
struct TelefoneDoCadastro {
    QString ddd, numero;
};
TelefoneDoCadastro telefoneDoCadastro(const QString& mascarado);

// Inserts one `pet_cadastro` row per pet, in order, for the owner's eleven CPF digits (kept as text),
// type, breed and name in capitals, registered at `momento` (now when invalid). Values that do not fit
// raise RefusedInput.
void SalvaPets(SqlSession& db, const QString& cpf, const QList<PetDoCadastro>& pets, const QDateTime& momento = {});

// Whether a customer row holds the mobile number (area code and number) or the e-mail; `excetoCpf`
// leaves that CPF's own row out (every row counts when it is empty).
bool celularJaCadastrado(SqlSession& db, const QString& ddd, const QString& numero, const QString& excetoCpf = {});
bool emailJaCadastrado(SqlSession& db, const QString& email, const QString& excetoCpf = {});

enum class ResultadoDoCadastro {
    Gravado,
    CpfAcabouDeSerCadastrado, // another sign-up created the customer after this one's CPF check
    CelularDeOutroCpf,        // another CPF took the mobile number since step 1 was checked
    EmailDeOutroCpf,          // ... or the e-mail
};

// The whole save: customer row, then the pets, in one transaction. Sign-ups at every kiosk take turns
// (a lock of the central server) from their look at the mobile number and e-mail to their commit, so
// two CPFs never end with one mobile or e-mail; the CPF itself is claimed at the database (see above).
// Anything but Gravado writes nothing (a try again of a save whose row is already in writes nothing
// either and answers Gravado). A value that does not fit its column raises RefusedInput naming the field, and
// nothing is written. A turn whose lock went with its connection before the commit raises LockLost
// (platform/NamedLock.h), and nothing is written.
ResultadoDoCadastro gravaCadastro(const FichaDoCadastro& ficha, const QList<PetDoCadastro>& pets);

// Writes "FIDELIDADE\<code>.TXT" of the program folder (the folder made when missing; Windows-1252,
// CR LF): `instrucao` as the first line, then one ZPET_CADASTRO insert per pet. False when the code is
// not a plain file name or the file cannot be written.
bool SALVA_DADOS(const QString& codigo, const QString& instrucao, const QList<PetDoCadastro>& pets);

} // namespace faunora
