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

// Adds the contact, in upper case; returns its ID.
qint64 addPhoneContact(const PhoneContact& contact);
// Writes the contact, in upper case, over the current row of `shown`: the record set the window
// showed it from (a copy taken when its change began), so that the row is written only while it
// still holds what the window showed. The file gives a deleted newest contact's ID to the next one
// added, so the ID alone may name another contact by now. RowChanged, with nothing written, when the
// row was changed or deleted on another computer meanwhile.
void changePhoneContact(RecordSet& shown, const PhoneContact& contact);
// Whether the file holds a contact of that ID.
bool phoneContactExists(qint64 id);

} // namespace faunora
