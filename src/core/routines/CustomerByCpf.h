#pragma once
// The writes that mean "this customer or a new one" on the customers (faunoradb4.clientes), which find
// the customer by CPF whether or not the table has its unique key on cpf yet: a chain whose customers
// share a CPF keeps that key waiting after `faunora-admin upgrade-central`, and an insert that counts
// on the key would then add a row for every write of a known CPF.
//
// Where the key is there, the write is the one statement it has always been (INSERT ... ON DUPLICATE
// KEY UPDATE, or an insert the key refuses). Where it is not, the CPFs are read with a locking read
// through the cpf index in the caller's transaction: a known CPF's customer (of rows that share a CPF,
// the oldest, the lowest idcliente) takes the update by its primary key, and a new CPF is inserted.
// Two writers of one new CPF at once both hold the gap where it goes, so the server ends one of the
// two transactions as a deadlock's loser; `retryAfterDeadlock` runs it again, and it then finds the
// other's row (on a busy server the loser's new locking read can take the gap again before the winner's
// insert, and lose once more: it is run up to a few times).
#include "platform/DbError.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace faunora {

class SqlSession;

// Customer rows to write, as the parts of an INSERT ... ON DUPLICATE KEY UPDATE.
struct CustomerRows {
    QStringList columns;       // the columns each row gives, cpf among them (in any case)
    QString values;            // one row's values as the statement writes them: "?, ?, (SELECT ...), ?"
    QString update;            // what a known CPF's customer takes: "email = VALUES(email), NOME = ?"
    QVariantList updateValues; // the update's own values, bound once after the rows
    QList<QVariantList> rows;  // each row's bound values, in order
};

// Writes the rows in order, as the unique key would have them: the first row of a CPF without a
// customer inserted, every other row updating its CPF's customer. Runs in the caller's transaction.
void writeCustomersByCpf(SqlSession& db, const CustomerRows& customers);

// Inserts the one row as a new customer while no customer has its CPF; false, and nothing written,
// when one has. Runs in the caller's transaction.
bool insertNewCustomer(SqlSession& db, const CustomerRows& customer);

// The server ended the transaction as the loser of a deadlock (its error 1213) and rolled it back.
inline bool lostADeadlock(const DbError& e) { return e.serverCode() == 1213; }

// Runs `work` (a whole transaction, begun and ended within it) and, while the server ends that
// transaction as a deadlock's loser, runs it again, up to kDeadlockTries times in all.
constexpr int kDeadlockTries = 4;
template <class Work>
auto retryAfterDeadlock(Work work) -> decltype(work())
{
    for (int tried = 1;; ++tried) {
        try {
            return work();
        } catch (const DbError& e) {
            if (!lostADeadlock(e) || tried == kDeadlockTries)
                throw;
        }
    }
}

} // namespace faunora
