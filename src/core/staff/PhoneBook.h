#pragma once
// The store's phone book (ListaTelefonica of the staff file): contacts listed by name, found by part
// of the name, stored in upper case.
#include <QString>
#include <QStringList>
#include <memory>

namespace faunora {

class RecordSet;

struct PhoneContact {
    QString nome, empresa, fone1, fone2, fone3, email;
};

// The columns of a contact, in the order of the window's boxes and grid.
const QStringList& phoneBookColumns();

// The contacts whose name contains `search` (any case, taken literally), by name; all when empty.
std::unique_ptr<RecordSet> openPhoneBook(const QString& search = QString());

// Writes the contact in upper case: a new row when `id` is negative, else the row with that ID.
// Returns the row's ID, or 0 when the row was deleted meanwhile (nothing is written then).
qint64 savePhoneContact(qint64 id, const PhoneContact& contact);

} // namespace faunora
